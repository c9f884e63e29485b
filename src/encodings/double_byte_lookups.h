// The hooks of the double-byte encodings whose tables are plane tables of 16-bit values.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/tables/plane_table.h>

#include <cstdint>

namespace varnel {
namespace detail {

// A plane table keyed by dense code covers 16 bits of code; a longer code has no character.
inline bool DecodeThroughPlanes(ky_wchar unmapped, const ky_wchar* const* planes, uint32_t code,
                                ky_wchar& result) {
    return code <= 0xFFFF &&
           PlaneTableLookup(unmapped, planes, static_cast<uint16_t>(code), result);
}

// The encode tables mark a unit without a code with 0x1A, so U+001A has none either. `result`
// is left unchanged when there is no code.
inline bool EncodeThroughPlanes(const uint16_t* const* planes, ky_wchar character,
                                uint32_t& result) {
    constexpr uint16_t kNoCode = 0x1A;
    uint16_t number = 0;
    if (!PlaneTableLookup(kNoCode, planes, character, number)) return false;
    result = number;
    return true;
}

}  // namespace detail
}  // namespace varnel

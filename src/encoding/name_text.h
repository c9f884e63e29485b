// Encoding and variation names between 8 and 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

// A 16-bit name is only ever looked up through an 8-bit copy of this size, NUL included.
constexpr std::size_t kNarrowNameCapacity = 1023;

// `name` decoded as ASCII into `out`, NUL-terminated (a byte above 0x7F becomes U+FFFD).
void WidenName(const char* name, std::vector<ky_wchar>& out);

// Copies `name` to `out` if every unit is below 0x7F and the copy fits, NUL included.
bool NarrowName(const ky_wchar* name, char (&out)[kNarrowNameCapacity]);
// The same for the `length` units at `name`, none of which may be zero.
bool NarrowName(const ky_wchar* name, uint32_t length, char (&out)[kNarrowNameCapacity]);

}  // namespace detail
}  // namespace varnel

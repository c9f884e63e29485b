// Shift_JIS: JIS X 0201 Roman and katakana as single bytes (0x5C is the yen sign, 0x7E the
// overline), JIS X 0208 in two bytes; U+007E is also written as 0x7E.
#include <varnel/encoding/encoding_names.h>
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/tables/plane_table.h>

#include "encodings/double_byte_coders.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFD;
constexpr uint16_t kNoCode = 0x1A;

}  // namespace

ShiftJISEncoding::ShiftJISEncoding()
    : TableDrivenEncoding(TextEncodingID::ShiftJIS(), detail::kShiftJISGrammar,
                          BaseEncodingNamingOf(TextEncodingID::ShiftJIS()).names,
                          BaseEncodingNamingOf(TextEncodingID::ShiftJIS()).mimeName,
                          BaseEncodingNamingOf(TextEncodingID::ShiftJIS()).codePage) {}

bool ShiftJISEncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF && PlaneTableLookup(kUnmapped, detail::kShiftJISDecodePlanes,
                                              static_cast<uint16_t>(code), result);
}

bool ShiftJISEncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    uint16_t number = 0;
    if (!PlaneTableLookup(kNoCode, detail::kShiftJISEncodePlanes, character, number)) return false;
    result = number;
    return true;
}

ExternalDecoder* ShiftJISEncoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<ShiftJISEncoding>(*this);
}

ExternalEncoder* ShiftJISEncoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<ShiftJISEncoding>(*this);
}

ExternalEncoding& ExternalEncoding::ShiftJIS() {
    static ShiftJISEncoding encoding;
    return encoding;
}

}  // namespace varnel

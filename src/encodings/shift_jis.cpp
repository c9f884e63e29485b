// Shift_JIS: JIS X 0201 Roman and katakana as single bytes (0x5C is the yen sign, 0x7E the
// overline), JIS X 0208 in two bytes; U+007E is also written as 0x7E.
#include <varnel/encodings/double_byte_encodings.h>

#include "encodings/double_byte_coders.h"
#include "encodings/double_byte_lookups.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFD;

}  // namespace

ShiftJISEncoding::ShiftJISEncoding()
    : DoubleByteEncoding(TextEncodingID::ShiftJIS(), detail::kShiftJISGrammar) {}

bool ShiftJISEncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return detail::DecodeThroughPlanes(kUnmapped, detail::kShiftJISDecodePlanes, code, result);
}

bool ShiftJISEncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return detail::EncodeThroughPlanes(detail::kShiftJISEncodePlanes, character, result);
}

template class DoubleByteEncoding<ShiftJISEncoding>;

ExternalEncoding& ExternalEncoding::ShiftJIS() {
    static ShiftJISEncoding encoding;
    return encoding;
}

}  // namespace varnel

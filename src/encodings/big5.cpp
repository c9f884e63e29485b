// Big5: the symbols, the two levels of hanzi and the kana and Cyrillic row of its published
// mapping.
#include <varnel/encodings/double_byte_encodings.h>

#include "encodings/double_byte_coders.h"
#include "encodings/double_byte_lookups.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFD;

}  // namespace

Big5Encoding::Big5Encoding() : DoubleByteEncoding(TextEncodingID::Big5(), detail::kBig5Grammar) {}

bool Big5Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return detail::DecodeThroughPlanes(kUnmapped, detail::kBig5DecodePlanes, code, result);
}

bool Big5Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return detail::EncodeThroughPlanes(detail::kBig5EncodePlanes, character, result);
}

template class DoubleByteEncoding<Big5Encoding>;

ExternalEncoding& ExternalEncoding::Big5() {
    static Big5Encoding encoding;
    return encoding;
}

}  // namespace varnel

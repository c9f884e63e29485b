// GB 2312-80 in EUC form. 0xA1AC and 0xA1CE both read as U+2225, which is written as 0xA1CE.
#include <varnel/encodings/double_byte_encodings.h>

#include "encodings/double_byte_coders.h"
#include "encodings/double_byte_lookups.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFD;

}  // namespace

GB2312Encoding::GB2312Encoding()
    : DoubleByteEncoding(TextEncodingID::GB2312(), detail::kGB2312Grammar) {}

bool GB2312Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return detail::DecodeThroughPlanes(kUnmapped, detail::kGB2312DecodePlanes, code, result);
}

bool GB2312Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return detail::EncodeThroughPlanes(detail::kGB2312EncodePlanes, character, result);
}

template class DoubleByteEncoding<GB2312Encoding>;

ExternalEncoding& ExternalEncoding::GB2312() {
    static GB2312Encoding encoding;
    return encoding;
}

}  // namespace varnel

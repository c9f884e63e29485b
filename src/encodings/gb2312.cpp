// GB 2312-80 in EUC form. 0xA1AC and 0xA1CE both read as U+2225, which is written as 0xA1CE.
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

GB2312Encoding::GB2312Encoding()
    : TableDrivenEncoding(TextEncodingID::GB2312(), detail::kGB2312Grammar,
                          BaseEncodingNamingOf(TextEncodingID::GB2312()).names,
                          BaseEncodingNamingOf(TextEncodingID::GB2312()).mimeName,
                          BaseEncodingNamingOf(TextEncodingID::GB2312()).codePage) {}

bool GB2312Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF && PlaneTableLookup(kUnmapped, detail::kGB2312DecodePlanes,
                                              static_cast<uint16_t>(code), result);
}

bool GB2312Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    uint16_t number = 0;
    if (!PlaneTableLookup(kNoCode, detail::kGB2312EncodePlanes, character, number)) return false;
    result = number;
    return true;
}

ExternalDecoder* GB2312Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<GB2312Encoding>(*this);
}

ExternalEncoder* GB2312Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<GB2312Encoding>(*this);
}

ExternalEncoding& ExternalEncoding::GB2312() {
    static GB2312Encoding encoding;
    return encoding;
}

}  // namespace varnel

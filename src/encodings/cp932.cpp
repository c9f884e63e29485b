// Code page 932 without its user-defined area; a character with several codes is written with the
// lowest, and nothing is written by a best fit.
#include <varnel/encoding/encoding_names.h>
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/tables/plane_table.h>
#include <varnel/tables/range_table.h>

#include "encodings/double_byte_coders.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFF;
constexpr uint16_t kNoCode = 0x1A;

}  // namespace

CP932Encoding::CP932Encoding()
    : TableDrivenEncoding(TextEncodingID::CP932(), detail::kCP932Grammar,
                          BaseEncodingNamingOf(TextEncodingID::CP932()).names,
                          BaseEncodingNamingOf(TextEncodingID::CP932()).mimeName,
                          BaseEncodingNamingOf(TextEncodingID::CP932()).codePage) {}

bool CP932Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF &&
           RangeTableLookup(kUnmapped, 0, detail::kCP932DecodeLength, detail::kCP932DecodeTable,
                            static_cast<uint16_t>(code), result);
}

bool CP932Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    uint16_t number = 0;
    if (!PlaneTableLookup(kNoCode, detail::kCP932EncodePlanes, character, number)) return false;
    result = number;
    return true;
}

ExternalDecoder* CP932Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<CP932Encoding>(*this);
}

ExternalEncoder* CP932Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<CP932Encoding>(*this);
}

ExternalEncoding& ExternalEncoding::CP932() {
    static CP932Encoding encoding;
    return encoding;
}

}  // namespace varnel

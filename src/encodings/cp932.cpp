// Code page 932 without its user-defined area; a character with several codes is written with the
// lowest, and nothing is written by a best fit.
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/tables/range_table.h>

#include "encodings/double_byte_coders.h"
#include "encodings/double_byte_lookups.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFF;

}  // namespace

CP932Encoding::CP932Encoding()
    : DoubleByteEncoding(TextEncodingID::CP932(), detail::kCP932Grammar) {}

bool CP932Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF &&
           RangeTableLookup(kUnmapped, 0, detail::kCP932DecodeLength, detail::kCP932DecodeTable,
                            static_cast<uint16_t>(code), result);
}

bool CP932Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return detail::EncodeThroughPlanes(detail::kCP932EncodePlanes, character, result);
}

template class DoubleByteEncoding<CP932Encoding>;

ExternalEncoding& ExternalEncoding::CP932() {
    static CP932Encoding encoding;
    return encoding;
}

}  // namespace varnel

// Big5: the symbols, the two levels of hanzi and the kana and Cyrillic row of its published
// mapping.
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

Big5Encoding::Big5Encoding()
    : TableDrivenEncoding(TextEncodingID::Big5(), detail::kBig5Grammar,
                          BaseEncodingNamingOf(TextEncodingID::Big5()).names,
                          BaseEncodingNamingOf(TextEncodingID::Big5()).mimeName,
                          BaseEncodingNamingOf(TextEncodingID::Big5()).codePage) {}

bool Big5Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF && PlaneTableLookup(kUnmapped, detail::kBig5DecodePlanes,
                                              static_cast<uint16_t>(code), result);
}

bool Big5Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    uint16_t number = 0;
    if (!PlaneTableLookup(kNoCode, detail::kBig5EncodePlanes, character, number)) return false;
    result = number;
    return true;
}

ExternalDecoder* Big5Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<Big5Encoding>(*this);
}

ExternalEncoder* Big5Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<Big5Encoding>(*this);
}

ExternalEncoding& ExternalEncoding::Big5() {
    static Big5Encoding encoding;
    return encoding;
}

}  // namespace varnel

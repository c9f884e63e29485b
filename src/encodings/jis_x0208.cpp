// Bare JIS X 0208: every code is a pair of bytes 0x21-0x7E; line ends and every other byte are
// illegal.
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

ISO87JISX0208Encoding::ISO87JISX0208Encoding()
    : TableDrivenEncoding(TextEncodingID::ISO87JISX0208(), detail::kISO87JISX0208Grammar,
                          BaseEncodingNamingOf(TextEncodingID::ISO87JISX0208()).names,
                          BaseEncodingNamingOf(TextEncodingID::ISO87JISX0208()).mimeName,
                          BaseEncodingNamingOf(TextEncodingID::ISO87JISX0208()).codePage) {}

bool ISO87JISX0208Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF && PlaneTableLookup(kUnmapped, detail::kISO87JISX0208DecodePlanes,
                                              static_cast<uint16_t>(code), result);
}

bool ISO87JISX0208Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    uint16_t number = 0;
    if (!PlaneTableLookup(kNoCode, detail::kISO87JISX0208EncodePlanes, character, number))
        return false;
    result = number;
    return true;
}

ExternalDecoder* ISO87JISX0208Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<ISO87JISX0208Encoding>(*this);
}

ExternalEncoder* ISO87JISX0208Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<ISO87JISX0208Encoding>(*this);
}

ExternalEncoding& ExternalEncoding::ISO87JISX0208() {
    static ISO87JISX0208Encoding encoding;
    return encoding;
}

}  // namespace varnel

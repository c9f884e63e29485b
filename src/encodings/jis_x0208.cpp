// Bare JIS X 0208: every code is a pair of bytes 0x21-0x7E; line ends and every other byte are
// illegal.
#include <varnel/encodings/double_byte_encodings.h>

#include "encodings/double_byte_coders.h"
#include "encodings/double_byte_lookups.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFD;

}  // namespace

ISO87JISX0208Encoding::ISO87JISX0208Encoding()
    : DoubleByteEncoding(TextEncodingID::ISO87JISX0208(), detail::kISO87JISX0208Grammar) {}

bool ISO87JISX0208Encoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return detail::DecodeThroughPlanes(kUnmapped, detail::kISO87JISX0208DecodePlanes, code, result);
}

bool ISO87JISX0208Encoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return detail::EncodeThroughPlanes(detail::kISO87JISX0208EncodePlanes, character, result);
}

template class DoubleByteEncoding<ISO87JISX0208Encoding>;

ExternalEncoding& ExternalEncoding::ISO87JISX0208() {
    static ISO87JISX0208Encoding encoding;
    return encoding;
}

}  // namespace varnel

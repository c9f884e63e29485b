// CNS 11643-1986 in EUC form. Plane 1 is read both as two bytes and after 0x8E 0xA1 and written
// as two bytes; its full-width forms are the full-width Unicode forms.
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/tables/plane_table.h>

#include "encodings/double_byte_coders.h"
#include "encodings/double_byte_lookups.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFF;
constexpr uint32_t kNoCode = 0x1A;

}  // namespace

CNS11643_1986_EUCEncoding::CNS11643_1986_EUCEncoding()
    : DoubleByteEncoding(TextEncodingID::CNS11643_1986_EUC(), detail::kCNS11643_1986_EUCGrammar) {}

bool CNS11643_1986_EUCEncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return detail::DecodeThroughPlanes(kUnmapped, detail::kCNS11643_1986_EUCDecodePlanes, code,
                                       result);
}

bool CNS11643_1986_EUCEncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return PlaneTableLookup(kNoCode, detail::kCNS11643_1986_EUCEncodePlanes, character, result);
}

template class DoubleByteEncoding<CNS11643_1986_EUCEncoding>;

ExternalEncoding& ExternalEncoding::CNS11643_1986_EUC() {
    static CNS11643_1986_EUCEncoding encoding;
    return encoding;
}

}  // namespace varnel

// CNS 11643-1992 in EUC form, planes 1 to 7. Plane 1's full-width forms read as ASCII, and a
// character with several codes is written with the first of: the two-byte codes, the four-byte
// codes by plane, the single bytes; so printable ASCII that plane 1 holds is written in two bytes.
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/tables/array_table.h>
#include <varnel/tables/plane_table.h>

#include "encodings/double_byte_coders.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFF;
constexpr uint32_t kNoCode = 0x1A;

}  // namespace

CNS11643EUCEncoding::CNS11643EUCEncoding()
    : DoubleByteEncoding(TextEncodingID::CNS11643EUC(), detail::kCNS11643EUCGrammar) {}

bool CNS11643EUCEncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return ArrayTableLookup(kUnmapped, detail::kCNS11643EUCDecodeLength,
                            detail::kCNS11643EUCDecodeTable, code, result);
}

bool CNS11643EUCEncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return PlaneTableLookup(kNoCode, detail::kCNS11643EUCEncodePlanes, character, result);
}

template class DoubleByteEncoding<CNS11643EUCEncoding>;

ExternalEncoding& ExternalEncoding::CNS11643EUC() {
    static CNS11643EUCEncoding encoding;
    return encoding;
}

}  // namespace varnel

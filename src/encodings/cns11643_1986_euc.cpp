// CNS 11643-1986 in EUC form. Plane 1 is read both as two bytes and after 0x8E 0xA1 and written
// as two bytes; its full-width forms are the full-width Unicode forms.
#include <varnel/encoding/encoding_names.h>
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/tables/plane_table.h>

#include "encodings/double_byte_coders.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kUnmapped = 0xFFFF;
constexpr uint32_t kNoCode = 0x1A;

}  // namespace

CNS11643_1986_EUCEncoding::CNS11643_1986_EUCEncoding()
    : TableDrivenEncoding(TextEncodingID::CNS11643_1986_EUC(), detail::kCNS11643_1986_EUCGrammar,
                          BaseEncodingNamingOf(TextEncodingID::CNS11643_1986_EUC()).names,
                          BaseEncodingNamingOf(TextEncodingID::CNS11643_1986_EUC()).mimeName,
                          BaseEncodingNamingOf(TextEncodingID::CNS11643_1986_EUC()).codePage) {}

bool CNS11643_1986_EUCEncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF && PlaneTableLookup(kUnmapped, detail::kCNS11643_1986_EUCDecodePlanes,
                                              static_cast<uint16_t>(code), result);
}

bool CNS11643_1986_EUCEncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return PlaneTableLookup(kNoCode, detail::kCNS11643_1986_EUCEncodePlanes, character, result);
}

ExternalDecoder* CNS11643_1986_EUCEncoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<CNS11643_1986_EUCEncoding>(*this);
}

ExternalEncoder* CNS11643_1986_EUCEncoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<CNS11643_1986_EUCEncoding>(*this);
}

ExternalEncoding& ExternalEncoding::CNS11643_1986_EUC() {
    static CNS11643_1986_EUCEncoding encoding;
    return encoding;
}

}  // namespace varnel

// EUC-KR: ASCII and KS C 5601-1987 (symbols, 2,350 Hangul syllables, 4,888 hanja).
#include <varnel/encodings/double_byte_encodings.h>

#include "encodings/double_byte_coders.h"
#include "encodings/double_byte_lookups.h"
#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

// Handed to the decode lookup only; the encode lookup takes no such marker.
constexpr ky_wchar kUnmapped = 0xFFFD;

}  // namespace

EUCKREncoding::EUCKREncoding()
    : DoubleByteEncoding(TextEncodingID::EUCKR(), detail::kEUCKRGrammar) {}

bool EUCKREncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return detail::DecodeThroughPlanes(kUnmapped, detail::kEUCKRDecodePlanes, code, result);
}

bool EUCKREncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return detail::EncodeThroughPlanes(detail::kEUCKREncodePlanes, character, result);
}

// Emits the base template's member definitions for this type in this translation unit, so that
// others can link to them without seeing the template bodies.
template class DoubleByteEncoding<EUCKREncoding>;

ExternalEncoding& ExternalEncoding::EUCKR() {
    // Built on the first call, once even when threads race, and shared by every caller through the
    // returned reference.
    static EUCKREncoding encoding;
    return encoding;
}

}  // namespace varnel

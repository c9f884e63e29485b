// EUC-KR: ASCII and KS C 5601-1987 (symbols, 2,350 Hangul syllables, 4,888 hanja).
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

EUCKREncoding::EUCKREncoding()
    : TableDrivenEncoding(TextEncodingID::EUCKR(), detail::kEUCKRGrammar,
                          BaseEncodingNamingOf(TextEncodingID::EUCKR()).names,
                          BaseEncodingNamingOf(TextEncodingID::EUCKR()).mimeName,
                          BaseEncodingNamingOf(TextEncodingID::EUCKR()).codePage) {}

bool EUCKREncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return code <= 0xFFFF && PlaneTableLookup(kUnmapped, detail::kEUCKRDecodePlanes,
                                              static_cast<uint16_t>(code), result);
}

bool EUCKREncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    uint16_t number = 0;
    if (!PlaneTableLookup(kNoCode, detail::kEUCKREncodePlanes, character, number)) return false;
    result = number;
    return true;
}

ExternalDecoder* EUCKREncoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<EUCKREncoding>(*this);
}

ExternalEncoder* EUCKREncoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<EUCKREncoding>(*this);
}

ExternalEncoding& ExternalEncoding::EUCKR() {
    static EUCKREncoding encoding;
    return encoding;
}

}  // namespace varnel

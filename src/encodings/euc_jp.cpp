// EUC-JP: JIS X 0201 Roman as single bytes (0x5C is the yen sign, 0x7E the overline), JIS X 0208,
// halfwidth katakana after 0x8E and JIS X 0212 after 0x8F.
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

EUCPkdFmtJapaneseEncoding::EUCPkdFmtJapaneseEncoding()
    : DoubleByteEncoding(TextEncodingID::EUCPkdFmtJapanese(), detail::kEUCPkdFmtJapaneseGrammar) {}

bool EUCPkdFmtJapaneseEncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    return ArrayTableLookup(kUnmapped, detail::kEUCPkdFmtJapaneseDecodeLength,
                            detail::kEUCPkdFmtJapaneseDecodeTable, code, result);
}

bool EUCPkdFmtJapaneseEncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return PlaneTableLookup(kNoCode, detail::kEUCPkdFmtJapaneseEncodePlanes, character, result);
}

template class DoubleByteEncoding<EUCPkdFmtJapaneseEncoding>;

ExternalEncoding& ExternalEncoding::EUCPkdFmtJapanese() {
    static EUCPkdFmtJapaneseEncoding encoding;
    return encoding;
}

}  // namespace varnel

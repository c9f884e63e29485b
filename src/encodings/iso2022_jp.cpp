// ISO-2022-JP: ASCII, JIS X 0201 Roman and JIS X 0208 behind escape sequences.
#include <varnel/encodings/iso2022_encodings.h>

namespace varnel {
namespace {

constexpr uint32_t kASCII = 0;
constexpr uint32_t kRoman = 1;
constexpr uint32_t kKanji = 3;

}  // namespace

ISO2022JPEncoding::ISO2022JPEncoding() : EscapeSwitchedEncoding(TextEncodingID::ISO2022JP()) {}

uint32_t ISO2022JPEncoding::SegmentFor(ky_wchar unit, uint32_t current) const {
    if (unit == 0x00A5 || unit == 0x203E) return kRoman;
    // JIS X 0201 Roman has the yen sign and the overline where ASCII has these two.
    if (unit == 0x005C || unit == 0x007E || unit == 0x007F) return kASCII;
    if (unit > 0x007F) return kKanji;
    return current == kRoman ? kRoman : kASCII;
}

// Built on first use rather than with the encoding, so that the encodings it names are not
// pulled ahead of their place in the attach order.
const Designation* ISO2022JPEncoding::Designations() const {
    static const Designation designations[] = {
        {{0x1B, 0x28, 0x42}, &dynamic_cast<const CodecEncoding&>(ExternalEncoding::ASCII())},
        {{0x1B, 0x28, 0x4A},
         &dynamic_cast<const CodecEncoding&>(ExternalEncoding::HalfWidthKatakana())},
        {{0x1B, 0x24, 0x40},
         &dynamic_cast<const CodecEncoding&>(ExternalEncoding::ISO87JISX0208())},
        {{0x1B, 0x24, 0x42},
         &dynamic_cast<const CodecEncoding&>(ExternalEncoding::ISO87JISX0208())},
    };
    return designations;
}

ExternalEncoding& ExternalEncoding::ISO2022JP() {
    static ISO2022JPEncoding encoding;
    return encoding;
}

}  // namespace varnel

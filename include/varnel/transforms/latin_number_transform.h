// Kanji numbers to ASCII digits: 三百五 becomes 305, 一万二千 12000, 二〇〇五 2005; the decimal
// digits of other scripts (fullwidth, Arabic-Indic, Indic, Thai, Lao, Tibetan, superscripts and
// subscripts) become ASCII digits. Everything else passes unchanged.
//
// Both notations of Japanese text are read: the multiplicative one with 十, 百, 千 and the big
// units 万, 億, 兆, 京, and the positional one in which kanji digits and 〇 stand for Arabic
// digits. A big unit writes its group at once and the lower positions are filled with zeros when
// the number ends, so 一億 gives 100000000 and 三万五 gives 30005; a bare multiplier or big unit
// counts as one of it (百 is 100, 3万 is 310000: the ASCII 3 is not part of the kanji number).
//
// A group between two big units holds at most 9999. A multiplier that would take it to 10000 or
// more (千千千千千千千千千千, or 九千九千) does not belong to the number read so far: that number
// is written out, and the multiplier starts the next one, so every kanji of the text is
// represented in the output and the arithmetic stays bounded.
//
// A test that rejects a unit ends the number exactly like any other character.
#pragma once

#include <varnel/transforms/unicode_transform.h>

#include <cstdint>

namespace varnel {

class ToLatinNumberTransform final : public UnicodeTransform {
  public:
    ToLatinNumberTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                           const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToLatinNumberTransform(const ToLatinNumberTransform&) = default;
    ~ToLatinNumberTransform() override = default;

    // The most units one input unit can produce: a number completed after 京 owes 16 zeros,
    // and the character that ends it follows.
    static constexpr int32_t kLongestStep = 17;

  protected:
    bool FillBuffer() override;

    // The value 1-9 of a kanji digit read and not yet combined; 0 when none.
    int32_t pendingDigit = 0;
    // The value read since the last big unit: 0-9999.
    int32_t groupValue = 0;
    // How many digit positions must still be written right of the last digit written.
    int32_t owedDigits = 0;

  private:
    ky_wchar* Step(ky_wchar unit, ky_wchar* out);
    // Completes a pending number, then copies units from `p` up to the first one a number
    // could use, the end of the window or of the buffer; advances `p` past them.
    ky_wchar* CopyPlainRun(const ky_wchar*& p, const ky_wchar* available, ky_wchar* out,
                           const ky_wchar* end);
    void OutputDigit(ky_wchar*& out, int32_t place, int32_t divisor);
    void CompleteKanjiNumber(ky_wchar*& out);
    void WriteGroup(ky_wchar*& out, int32_t exponent);
    void Multiply(ky_wchar*& out, int32_t multiplier);
};

}  // namespace varnel

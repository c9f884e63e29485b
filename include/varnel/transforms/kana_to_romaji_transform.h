// Kana, hiragana or katakana, written in Latin letters, in the Kunrei system (si, zi, ti, tu, hu)
// or the Hepburn system (shi, ji, chi, tsu, fu). Contracted syllables (きゃ kya, しゃ sha or sya),
// small vowels (ふぁ fa in Hepburn), the doubling mark (がっこう gakkou, まっちゃ maccha) and the
// prolonged sound mark (カー kaa) are handled with a few units of look-behind kept in the object,
// so the result does not depend on how the upstream splits the text. ん before a vowel gives n
// with nothing between (んあ na).
//
// A doubling mark that cannot be applied (at the end of the text, before a character that is not
// kana) is written back as katakana ッ, whichever kana it was. Halfwidth katakana and the sound
// marks U+3099-U+309C pass unchanged: put ToFullwidthTransform or ToHiraganaTransform first to
// romanise halfwidth text. A character the test rejects passes unchanged and first releases any
// held letter.
#pragma once

#include <varnel/transforms/unicode_transform.h>

namespace varnel {

class KanaToRomajiTransform : public UnicodeTransform {
  public:
    // `hepburn` chooses the Hepburn system, false the Kunrei system.
    KanaToRomajiTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                          const CharacterTest& selection, bool hepburn);
    KanaToRomajiTransform(const KanaToRomajiTransform&) = default;
    ~KanaToRomajiTransform() override = default;

    // The most units one step writes (a held letter, a doubled consonant and a syllable), and
    // two to spare.
    static constexpr int32_t kRoomPerStep = 6;

  protected:
    bool FillBuffer() override;

    // The romaji of U+30A0-U+30FF in the chosen system, null where a code has none.
    const char* const* syllableTable;
    // U+30C3 while a doubling mark waits for the syllable it doubles; 0 otherwise.
    ky_wchar sokuonPending = 0;
    // The last letter of the latest syllable, held back because a small kana or ー may replace
    // or repeat it; 0 when none.
    ky_wchar heldLetter = 0;
    // 'h' or 'j' after a syllable whose romaji already shows palatalisation (shi, chi, ji), so
    // that a small ya, yu or yo adds no 'y'; 0 otherwise.
    ky_wchar palatalMark = 0;

  private:
    ky_wchar* Step(ky_wchar unit, ky_wchar* out);
    ky_wchar* Finish(ky_wchar* out);
};

class KanaToKunreiRomajiTransform final : public KanaToRomajiTransform {
  public:
    KanaToKunreiRomajiTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                                const CharacterTest& selection)
        : KanaToRomajiTransform(upstream, unitsEncoding, selection, false) {}
    KanaToKunreiRomajiTransform(const KanaToKunreiRomajiTransform&) = default;
    ~KanaToKunreiRomajiTransform() override = default;
};

class KanaToHebonRomajiTransform final : public KanaToRomajiTransform {
  public:
    KanaToHebonRomajiTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                               const CharacterTest& selection)
        : KanaToRomajiTransform(upstream, unitsEncoding, selection, true) {}
    KanaToHebonRomajiTransform(const KanaToHebonRomajiTransform&) = default;
    ~KanaToHebonRomajiTransform() override = default;
};

}  // namespace varnel

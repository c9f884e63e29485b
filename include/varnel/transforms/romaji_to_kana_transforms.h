// Japanese written in Latin letters to hiragana or katakana, in the manner of a keyboard input
// method: kya becomes きゃ, kitte きって, shinbun and shimbun しんぶん, Tokyo ときょ. Letters are
// read in either case and written, where they form no syllable, exactly as they came: hello
// gives へllお, she and tsa pass unchanged, and so does everything that is not a letter. A lone
// n before a letter other than a vowel or y, and at the end of the text, is ん (kan, nn, n'ya).
// The katakana transform writes ー for a vowel repeated after a syllable that ends in it (kaa
// gives カー) and spells fa, vi and the like with small vowels (ファ, ヴィ).
//
// Only units below U+007F that the test accepts are read as letters; any other unit ends an
// unfinished syllable like a space. A syllable in progress is kept between refills, so the
// text comes out the same however the upstream splits it.
//
// j absorbs any number of y before its vowel (jya, jyyya are じゃ). The letters kept for one
// syllable are at most kPendingLetters: a longer run of y after j cannot be told from typing
// noise, and is written out unchanged, ending the syllable, when one more letter would not fit.
#pragma once

#include <varnel/transforms/unicode_transform.h>

#include <cstdint>

namespace varnel {

namespace detail {
class RomajiMachine;
}

class RomajiToKanaTransform : public UnicodeTransform {
  public:
    static constexpr int32_t kPendingLetters = 8;
    // The most units one input unit writes: the pending letters, the unit and room to spare.
    static constexpr int32_t kRoomPerStep = kPendingLetters + 4;

    RomajiToKanaTransform(const RomajiToKanaTransform&) = default;
    ~RomajiToKanaTransform() override = default;

  protected:
    RomajiToKanaTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                          const CharacterTest& selection, const detail::RomajiMachine& machine);

    bool FillBuffer() override;

    // The machine state: the start, a prefix read so far (doubled or not), or, for katakana,
    // the vowel of the syllable just written.
    uint16_t state = 0;
    // The letters of the unfinished syllable exactly as they came from the upstream.
    ky_wchar pendingLetters[kPendingLetters] = {};
    int32_t pendingCount = 0;

  private:
    ky_wchar* Step(ky_wchar unit, ky_wchar* out);
    ky_wchar* WritePending(ky_wchar* out);

    const detail::RomajiMachine* machine_;
};

class RomajiToHiraganaTransform final : public RomajiToKanaTransform {
  public:
    RomajiToHiraganaTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                              const CharacterTest& selection);
    RomajiToHiraganaTransform(const RomajiToHiraganaTransform&) = default;
    ~RomajiToHiraganaTransform() override = default;
};

class RomajiToKatakanaTransform final : public RomajiToKanaTransform {
  public:
    RomajiToKatakanaTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                              const CharacterTest& selection);
    RomajiToKatakanaTransform(const RomajiToKatakanaTransform&) = default;
    ~RomajiToKatakanaTransform() override = default;
};

}  // namespace varnel

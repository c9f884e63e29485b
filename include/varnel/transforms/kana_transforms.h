// Hiragana and katakana: the kana of the same sound, by the fixed distance of the two blocks.
#pragma once

#include <varnel/transforms/simple_transform.h>

#include <cstdint>

namespace varnel {

// Hiragana U+3041-U+3094 and the iteration marks U+309D-U+309E to katakana.
class ToKatakanaTransform final : public SimpleTransform {
  public:
    ToKatakanaTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                        const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToKatakanaTransform(const ToKatakanaTransform&) = default;
    ~ToKatakanaTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

// Katakana to hiragana: halfwidth katakana go through their fullwidth forms first; the small
// ka and ke become the full-size hiragana; the prolonged sound mark stays katakana.
class ToHiraganaTransform final : public SimpleTransform {
  public:
    ToHiraganaTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                        const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToHiraganaTransform(const ToHiraganaTransform&) = default;
    ~ToHiraganaTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

}  // namespace varnel

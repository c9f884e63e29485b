// Simplified and traditional Chinese: one ideograph for another, from the variants that Unihan
// records, for the unified ideographs of Unicode 2.0. A character whose counterpart depends on
// the word is left alone (干 stands for both 乾 and 幹); where several simplified characters
// share one traditional form, the traditional one simplifies to a single one of them.
#pragma once

#include <varnel/transforms/simple_transform.h>

#include <cstdint>

namespace varnel {

// Traditional ideographs to their simplified forms.
class ToSimplifiedChineseTransform final : public SimpleTransform {
  public:
    ToSimplifiedChineseTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                                 const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToSimplifiedChineseTransform(const ToSimplifiedChineseTransform&) = default;
    ~ToSimplifiedChineseTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

// Simplified ideographs to their traditional forms.
class ToTraditionalChineseTransform final : public SimpleTransform {
  public:
    ToTraditionalChineseTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                                  const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToTraditionalChineseTransform(const ToTraditionalChineseTransform&) = default;
    ~ToTraditionalChineseTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

}  // namespace varnel

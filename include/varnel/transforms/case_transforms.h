// Upper and lower case: the simple one-to-one case mappings of Unicode 2.0 (no special
// casing: ß stays ß, final sigma has no uppercase of its own).
#pragma once

#include <varnel/transforms/simple_transform.h>

#include <cstdint>

namespace varnel {

// Lowercase letters (and the titlecase digraphs) to their uppercase forms.
class ToUppercaseTransform final : public SimpleTransform {
  public:
    ToUppercaseTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                         const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToUppercaseTransform(const ToUppercaseTransform&) = default;
    ~ToUppercaseTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

// Uppercase letters (and the titlecase digraphs) to their lowercase forms.
class ToLowercaseTransform final : public SimpleTransform {
  public:
    ToLowercaseTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                         const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToLowercaseTransform(const ToLowercaseTransform&) = default;
    ~ToLowercaseTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

}  // namespace varnel

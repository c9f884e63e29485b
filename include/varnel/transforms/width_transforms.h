// Full and half width: the wide and narrow compatibility forms of Unicode 2.0 as pairs. The
// two mappings are each other's inverse; characters without a counterpart (the voiced kana,
// the spacing sound marks) pass unchanged, and nothing is split or joined.
#pragma once

#include <varnel/transforms/simple_transform.h>

#include <cstdint>

namespace varnel {

// Halfwidth or narrow forms to their fullwidth or wide forms; the halfwidth sound marks become
// the combining marks, so U+FF76 U+FF9E gives U+30AB U+3099 (composition then gives U+30AC).
class ToFullwidthTransform final : public SimpleTransform {
  public:
    ToFullwidthTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                         const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToFullwidthTransform(const ToFullwidthTransform&) = default;
    ~ToFullwidthTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

// Fullwidth or wide forms to their halfwidth or narrow forms.
class ToHalfwidthTransform final : public SimpleTransform {
  public:
    ToHalfwidthTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                         const CharacterTest& selection)
        : SimpleTransform(upstream, unitsEncoding, selection) {}
    ToHalfwidthTransform(const ToHalfwidthTransform&) = default;
    ~ToHalfwidthTransform() override = default;

    // The same mapping on one code; codes above U+FFFF are returned unchanged.
    static uint32_t Transform(uint32_t code);

  protected:
    void TransformChar(ky_wchar& unit) const override;
    bool FillBuffer() override;
};

}  // namespace varnel

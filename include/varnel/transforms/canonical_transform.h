// ToCanonicalTransform: replaces the presentation and compatibility forms of U+FB00-U+FFEF
// (ligatures, Arabic contextual forms, Hebrew presentation forms, vertical and small forms,
// fullwidth and halfwidth forms) by the one or two nominal characters they stand for. Forms
// of three or more characters (U+FB03 ffi, the three-letter Arabic ligatures) stay as they are;
// the halfwidth sound marks become the spacing sound marks U+309B and U+309C.
#pragma once

#include <varnel/transforms/unicode_transform.h>

namespace varnel {

class ToCanonicalTransform final : public UnicodeTransform {
  public:
    ToCanonicalTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                         const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToCanonicalTransform(const ToCanonicalTransform&) = default;
    ~ToCanonicalTransform() override = default;

  protected:
    bool FillBuffer() override;
};

}  // namespace varnel

// Spacing accents and combining marks, one for the other.
//
// ToCombiningMarkTransform turns a spacing accent (U+00A8, U+00B4, U+309B, ...) into the
// combining mark it stands for, so that it sits on the character before it: U+0061 U+00B4 gives
// U+0061 U+0301. After a space the space is kept and a second one carries the mark (U+0020
// U+00B4 gives U+0020 U+0020 U+0301), so no space of the text is lost.
//
// ToSpacingMarkTransform goes the other way: U+0065 U+0301 gives U+0065 U+00B4, and a mark on
// a space takes the space's place (U+0020 U+0301 gives U+00B4). A space is held back until the
// next unit shows whether a mark follows; one held at the end of the data is written then.
//
// The two are inverses for text without combining marks, except that the koronis U+1FBD comes
// back as the psili U+1FBF, which is the same mark.
#pragma once

#include <varnel/transforms/unicode_transform.h>

namespace varnel {

class ToCombiningMarkTransform final : public UnicodeTransform {
  public:
    ToCombiningMarkTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                             const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToCombiningMarkTransform(const ToCombiningMarkTransform&) = default;
    ~ToCombiningMarkTransform() override = default;

  protected:
    bool FillBuffer() override;

    // The last unit written was a space.
    bool afterSpace = false;
};

class ToSpacingMarkTransform final : public UnicodeTransform {
  public:
    ToSpacingMarkTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                           const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToSpacingMarkTransform(const ToSpacingMarkTransform&) = default;
    ~ToSpacingMarkTransform() override = default;

  protected:
    bool FillBuffer() override;

    // A space has been read and held back, not yet written.
    bool afterSpace = false;
};

}  // namespace varnel

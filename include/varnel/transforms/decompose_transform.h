// DecomposeTransform: splits each precomposed character into its base and one mark, by the
// two-character canonical decompositions of Unicode 2.0, one level deep (U+01D5 gives U+00DC
// U+0304; decomposing again gives U+0055 U+0308 U+0304). Hangul syllables stay whole.
#pragma once

#include <varnel/transforms/unicode_transform.h>

namespace varnel {

class DecomposeTransform final : public UnicodeTransform {
  public:
    DecomposeTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                       const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    DecomposeTransform(const DecomposeTransform&) = default;
    ~DecomposeTransform() override = default;

  protected:
    bool FillBuffer() override;
};

}  // namespace varnel

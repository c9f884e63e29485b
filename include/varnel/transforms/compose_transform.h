// ComposeTransform: joins a base and the mark after it into the precomposed character, the
// inverse of DecomposeTransform. Marks are not reordered and a composed character is not
// composed again, so a base followed by two marks takes the first one only. The test is asked
// about the base. One unit is held back between refills and released at the end of the data.
//
// A digit and a following full stop stay two characters: in Unicode 2.0 the digits with full
// stop (U+2488-U+2490) decompose canonically to them, and composing every "1." of a text into
// U+2488 would change ordinary text.
#pragma once

#include <varnel/transforms/unicode_transform.h>

namespace varnel {

class ComposeTransform final : public UnicodeTransform {
  public:
    ComposeTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                     const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ComposeTransform(const ComposeTransform&) = default;
    ~ComposeTransform() override = default;

  protected:
    bool FillBuffer() override;

    // A unit read and not yet written.
    ky_wchar pending = 0;
    bool hasPending = false;
};

}  // namespace varnel

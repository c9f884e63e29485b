// Selecting characters by a test: SelectTransform keeps the characters its test accepts,
// FilterTransform removes them. With the named tests they extract or strip whole classes (all
// marks, all Hangul, all controls). A refill that drops everything it read reads on, so an
// empty window means the end of the data.
#pragma once

#include <varnel/transforms/unicode_transform.h>

namespace varnel {

class SelectTransform final : public UnicodeTransform {
  public:
    SelectTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                    const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    SelectTransform(const SelectTransform&) = default;
    ~SelectTransform() override = default;

  protected:
    bool FillBuffer() override;
};

class FilterTransform final : public UnicodeTransform {
  public:
    FilterTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                    const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    FilterTransform(const FilterTransform&) = default;
    ~FilterTransform() override = default;

  protected:
    bool FillBuffer() override;
};

}  // namespace varnel

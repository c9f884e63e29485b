// Line ends made uniform: CR, LF, the pair CR LF, U+2028 LINE SEPARATOR and U+2029 PARAGRAPH
// SEPARATOR are each one line end, and each transform writes every line end as its own fixed
// sequence. CR LF is one line end even when the CR ends one upstream range and the LF starts
// the next; LF CR, CR CR and U+2028 LF are two. Every line end is converted: the test is kept
// but not asked.
#pragma once

#include <varnel/transforms/unicode_transform.h>

namespace varnel {

// Writes each line end as U+000D U+000A.
class ToCRLFTransform final : public UnicodeTransform {
  public:
    ToCRLFTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                    const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToCRLFTransform(const ToCRLFTransform&) = default;
    ~ToCRLFTransform() override = default;

  protected:
    bool FillBuffer() override;

    // The last unit read, so that an LF after a CR is known as the end of the same line.
    ky_wchar previous = 0;
};

// Writes each line end as U+000D.
class ToCRTransform final : public UnicodeTransform {
  public:
    ToCRTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                  const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToCRTransform(const ToCRTransform&) = default;
    ~ToCRTransform() override = default;

  protected:
    bool FillBuffer() override;

    // The last unit read, so that an LF after a CR is known as the end of the same line.
    ky_wchar previous = 0;
};

// Writes each line end as U+000A.
class ToLFTransform final : public UnicodeTransform {
  public:
    ToLFTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                  const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToLFTransform(const ToLFTransform&) = default;
    ~ToLFTransform() override = default;

  protected:
    bool FillBuffer() override;

    // The last unit read, so that an LF after a CR is known as the end of the same line.
    ky_wchar previous = 0;
};

// Writes each line end as U+2029.
class ToParagraphSeparatorTransform final : public UnicodeTransform {
  public:
    ToParagraphSeparatorTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                                  const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToParagraphSeparatorTransform(const ToParagraphSeparatorTransform&) = default;
    ~ToParagraphSeparatorTransform() override = default;

  protected:
    bool FillBuffer() override;

    // The last unit read, so that an LF after a CR is known as the end of the same line.
    ky_wchar previous = 0;
};

// Writes each line end as U+2028.
class ToLineSeparatorTransform final : public UnicodeTransform {
  public:
    ToLineSeparatorTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                             const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    ToLineSeparatorTransform(const ToLineSeparatorTransform&) = default;
    ~ToLineSeparatorTransform() override = default;

  protected:
    bool FillBuffer() override;

    // The last unit read, so that an LF after a CR is known as the end of the same line.
    ky_wchar previous = 0;
};

}  // namespace varnel

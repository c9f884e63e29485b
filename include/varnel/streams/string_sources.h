// Sources over a private copy of a string: the copy is published as the one and only range,
// so the caller's string or memory may change or go away at once.
#pragma once

#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>
#include <varnel/strings/ky_string.h>
#include <varnel/strings/ky_wstring.h>

namespace varnel {

class StringCharSource final : public virtual CharSource {
  public:
    // Shares the representation of `s` until one of the two strings changes.
    explicit StringCharSource(const ky_string& s);
    // Copies the bytes; a null `end` means up to the first zero byte (not delivered).
    StringCharSource(const unsigned char* begin, const unsigned char* end = nullptr);
    StringCharSource(const char* begin, const char* end = nullptr);

    // A copy holds the other's unread units (from where it stands to its end), published
    // from their start, and has the current default behavior.
    StringCharSource(const StringCharSource& other);
    // Takes a copy of the other's unread units; keeps its own behavior.
    StringCharSource& operator=(const StringCharSource& other);

  protected:
    bool FillBuffer() override { return false; }

  private:
    void Publish();

    ky_string text_;
};

class StringChar16Source final : public virtual Char16Source {
  public:
    explicit StringChar16Source(const ky_wstring& s);
    // Copies the units; a null `end` means up to the first zero unit (not delivered).
    StringChar16Source(const ky_wchar* begin, const ky_wchar* end = nullptr);

    StringChar16Source(const StringChar16Source& other);
    StringChar16Source& operator=(const StringChar16Source& other);

  protected:
    bool FillBuffer() override { return false; }

  private:
    void Publish();

    ky_wstring text_;
};

}  // namespace varnel

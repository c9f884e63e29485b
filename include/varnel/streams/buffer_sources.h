// Sources over memory that the caller lends: the whole buffer is published as the one and
// only range, without a copy. The caller's memory must outlive the source.
#pragma once

#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>

namespace varnel {

class BufferCharSource final : public virtual CharSource {
  public:
    // A null `end` ends the range at the first zero byte after `begin` (not delivered).
    BufferCharSource(const unsigned char* begin, const unsigned char* end = nullptr);
    BufferCharSource(const char* begin, const char* end = nullptr);

    // The copy has the other's behavior and an empty range: it is at end of data at once.
    BufferCharSource(const BufferCharSource& other);
    // Takes the other's behavior and its current range.
    BufferCharSource& operator=(const BufferCharSource& other);

  protected:
    bool FillBuffer() override { return false; }
};

class BufferChar16Source final : public virtual Char16Source {
  public:
    // A null `end` ends the range at the first zero unit after `begin` (not delivered).
    BufferChar16Source(const ky_wchar* begin, const ky_wchar* end = nullptr);

    // Unlike the 8-bit class, a copy reads on from where the other stands (both then read
    // the same caller memory) and has the current default behavior.
    BufferChar16Source(const BufferChar16Source& other);
    // Takes the other's current range and keeps its own behavior.
    BufferChar16Source& operator=(const BufferChar16Source& other);

  protected:
    bool FillBuffer() override { return false; }
};

}  // namespace varnel

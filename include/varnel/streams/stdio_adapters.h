// Character-at-a-time and line-at-a-time reading of a source, in the manner of stdio.
//
// An adapter is a thin view on a source that the caller owns and keeps alive: it holds the
// source's address and one pushed-back value, and reads through GetBuffer and DoneWith, so
// direct reads from the source continue exactly after the last unit the adapter consumed.
// A pushed-back value is seen only through the adapter.
#pragma once

#include <cstdint>
#include <cstdio>

#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>

namespace varnel {

class StdioSource final {
  public:
    static constexpr int32_t kEOF = -1;

    explicit StdioSource(CharSource& source) : source_(&source) {}

    // The pushed-back value if there is one (as it was given), else the next unit (0-255),
    // or -1 at the end of the data.
    int32_t fgetc();
    int32_t getc_() { return fgetc(); }
    // Pushes `value` back and returns it; fails with -1 if a value is already pushed back.
    // Pushing back -1 leaves nothing pushed back.
    int32_t ungetc(int32_t value);
    // One line including its line feed, at most n - 1 units and a zero. Null if n < 2 or if
    // nothing was read before the end of the data.
    char* fgets(char* buffer, int32_t n);
    unsigned char* fgets(unsigned char* buffer, int32_t n);
    // One line without its line feed, at most n - 1 units and a zero; n = -1 means no limit
    // (the caller guarantees the room). A line feed right after the stored units is consumed
    // even when the buffer is full, so a line that exactly fits is read whole. An empty line
    // gives an empty string. Null if n is 0 or below -1, or at the end of the data.
    char* gets(char* buffer, int32_t n);
    unsigned char* gets(unsigned char* buffer, int32_t n);
    // 1 when nothing is pushed back and the source has no more data, else 0. May make the
    // source read ahead; consumes nothing.
    int32_t feof_();

  private:
    CharSource* source_;
    int32_t pushback_ = kEOF;
};

class Stdio16Source final {
  public:
    static constexpr int32_t kEOF = -1;

    explicit Stdio16Source(Char16Source& source) : source_(&source) {}

    // The pushed-back value if there is one, else the next unit (0-65535), or -1.
    int32_t fgetc();
    int32_t getc_() { return fgetc(); }
    int32_t ungetc(int32_t value);
    ky_wchar* fgets(ky_wchar* buffer, int32_t n);
    ky_wchar* gets(ky_wchar* buffer, int32_t n);
    int32_t feof_();

  private:
    Char16Source* source_;
    int32_t pushback_ = kEOF;
};

// Prepares a stdio stream for byte-exact use by the file source and sinks. This platform's
// stdio never translates line ends, so there is nothing to switch: returns true for any
// stream (false only for a null one).
bool PutFileIntoBinaryMode(std::FILE* file);

}  // namespace varnel

// The side of a converting stream that a problem handler talks to: it lets the handler put
// replacement text into the stream at the point where the problem was met.
#pragma once

#include <varnel/foundation/types.h>

namespace varnel {

// Implemented by the streams that turn bytes into 16-bit units. A null `end` means up to the
// first zero unit.
class ProblemSolver_8_to_16 {
  public:
    // Bytes converted at the problem position, after any inserted output.
    virtual void InsertInput(const unsigned char* begin, const unsigned char* end) = 0;
    // Units emitted at the problem position, before any further converted output.
    virtual void InsertOutput(const ky_wchar* begin, const ky_wchar* end) = 0;

  protected:
    ProblemSolver_8_to_16() = default;
    ProblemSolver_8_to_16(const ProblemSolver_8_to_16&) = default;
    ProblemSolver_8_to_16& operator=(const ProblemSolver_8_to_16&) = default;
    // Never deleted through this interface: the stream owns itself.
    ~ProblemSolver_8_to_16() = default;
};

// Implemented by the streams that turn 16-bit units into bytes.
class ProblemSolver_16_to_8 {
  public:
    virtual void InsertInput(const ky_wchar* begin, const ky_wchar* end) = 0;
    virtual void InsertOutput(const unsigned char* begin, const unsigned char* end) = 0;

  protected:
    ProblemSolver_16_to_8() = default;
    ProblemSolver_16_to_8(const ProblemSolver_16_to_8&) = default;
    ProblemSolver_16_to_8& operator=(const ProblemSolver_16_to_8&) = default;
    ~ProblemSolver_16_to_8() = default;
};

}  // namespace varnel

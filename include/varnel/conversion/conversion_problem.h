// Records that describe one conversion problem to a behavior. They are built on the stack of
// the converting stream for one handler call; every pointer in them refers to memory of the
// stream or its input and is valid only during that call.
#pragma once

#include <varnel/conversion/problem_solver.h>
#include <varnel/foundation/types.h>

namespace varnel {

class ExternalEncoding;
class InternalEncoding;

class ConversionProblem {
  public:
    ConversionProblem& operator=(const ConversionProblem&) = default;

  protected:
    ConversionProblem() = default;
    ConversionProblem(const ConversionProblem&) = default;
    ~ConversionProblem() = default;
};

// A problem met while decoding bytes of an external encoding into 16-bit units.
class ExternalToInternalConversionProblem : public ConversionProblem {
  public:
    ExternalToInternalConversionProblem(const ExternalEncoding& inputEncoding,
                                        const InternalEncoding& outputEncoding,
                                        ProblemSolver_8_to_16& solver,
                                        const unsigned char* inputStart,
                                        const unsigned char* problemPtr,
                                        const unsigned char* inputEnd, const ky_wchar* outputStart,
                                        const ky_wchar* outputEnd)
        : inputEncoding_(&inputEncoding),
          outputEncoding_(&outputEncoding),
          solver_(&solver),
          inputStart_(inputStart),
          problemPtr_(problemPtr),
          inputEnd_(inputEnd),
          outputStart_(outputStart),
          outputEnd_(outputEnd) {}

    const ExternalEncoding& InputEncoding() const { return *inputEncoding_; }
    const InternalEncoding& OutputEncoding() const { return *outputEncoding_; }
    // The input range the stream was converting. For a problem reported by the decoder's
    // Finish, after the input ended, it is the decoder's copy of the bytes that the end cut
    // off (InputStart to ProblemPtr, which is also InputEnd), or all three are null when the
    // decoder keeps no copy.
    const unsigned char* InputStart() const { return inputStart_; }
    // Just past the offending bytes: where conversion resumes.
    const unsigned char* ProblemPtr() const { return problemPtr_; }
    const unsigned char* InputEnd() const { return inputEnd_; }
    // What the stream has produced into its current output buffer so far.
    const ky_wchar* OutputStart() const { return outputStart_; }
    const ky_wchar* OutputEnd() const { return outputEnd_; }

    void InsertInput(const unsigned char* begin, const unsigned char* end) const {
        solver_->InsertInput(begin, end);
    }
    void InsertInput(const char* begin, const char* end = nullptr) const {
        solver_->InsertInput(reinterpret_cast<const unsigned char*>(begin),
                             reinterpret_cast<const unsigned char*>(end));
    }
    void InsertOutput(const ky_wchar* begin, const ky_wchar* end) const {
        solver_->InsertOutput(begin, end);
    }

  private:
    const ExternalEncoding* inputEncoding_;
    const InternalEncoding* outputEncoding_;
    ProblemSolver_8_to_16* solver_;
    const unsigned char* inputStart_;
    const unsigned char* problemPtr_;
    const unsigned char* inputEnd_;
    const ky_wchar* outputStart_;
    const ky_wchar* outputEnd_;
};

// Bytes that are not well formed in the input encoding.
class IllegalByteRange final : public ExternalToInternalConversionProblem {
  public:
    using ExternalToInternalConversionProblem::ExternalToInternalConversionProblem;
};

// A well-formed code that has no character in the output encoding.
class NoCharacterDefinedForCodepoint final : public ExternalToInternalConversionProblem {
  public:
    using ExternalToInternalConversionProblem::ExternalToInternalConversionProblem;
};

// A problem met while encoding 16-bit units into bytes of an external encoding.
class InternalToExternalConversionProblem : public ConversionProblem {
  public:
    InternalToExternalConversionProblem(const InternalEncoding& inputEncoding,
                                        const ExternalEncoding& outputEncoding,
                                        ProblemSolver_16_to_8& solver, const ky_wchar* inputStart,
                                        const ky_wchar* problemPtr, const ky_wchar* inputEnd,
                                        const unsigned char* outputStart,
                                        const unsigned char* outputEnd)
        : inputEncoding_(&inputEncoding),
          outputEncoding_(&outputEncoding),
          solver_(&solver),
          inputStart_(inputStart),
          problemPtr_(problemPtr),
          inputEnd_(inputEnd),
          outputStart_(outputStart),
          outputEnd_(outputEnd) {}

    const InternalEncoding& InputEncoding() const { return *inputEncoding_; }
    const ExternalEncoding& OutputEncoding() const { return *outputEncoding_; }
    const ky_wchar* InputStart() const { return inputStart_; }
    const ky_wchar* ProblemPtr() const { return problemPtr_; }
    const ky_wchar* InputEnd() const { return inputEnd_; }
    const unsigned char* OutputStart() const { return outputStart_; }
    const unsigned char* OutputEnd() const { return outputEnd_; }

    void InsertInput(const ky_wchar* begin, const ky_wchar* end) const {
        solver_->InsertInput(begin, end);
    }
    void InsertOutput(const unsigned char* begin, const unsigned char* end) const {
        solver_->InsertOutput(begin, end);
    }
    void InsertOutput(const char* begin, const char* end = nullptr) const {
        solver_->InsertOutput(reinterpret_cast<const unsigned char*>(begin),
                              reinterpret_cast<const unsigned char*>(end));
    }

  private:
    const InternalEncoding* inputEncoding_;
    const ExternalEncoding* outputEncoding_;
    ProblemSolver_16_to_8* solver_;
    const ky_wchar* inputStart_;
    const ky_wchar* problemPtr_;
    const ky_wchar* inputEnd_;
    const unsigned char* outputStart_;
    const unsigned char* outputEnd_;
};

// A character that the output encoding cannot represent.
class CharacterNotInRepertoire final : public InternalToExternalConversionProblem {
  public:
    using InternalToExternalConversionProblem::InternalToExternalConversionProblem;
};

}  // namespace varnel

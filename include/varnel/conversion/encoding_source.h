// The source that encodes 16-bit units, pulled from another source, into the bytes of an
// external encoding.
#pragma once

#include <cstddef>

#include <varnel/conversion/in_place_cache.h>
#include <varnel/conversion/pending_range.h>
#include <varnel/conversion/problem_solver.h>
#include <varnel/foundation/types.h>
#include <varnel/streams/char_source.h>

namespace varnel {

class Char16Source;
class ExternalEncoder;
class ExternalEncoding;
class InternalEncoding;

// Each refill runs the encoder (with no byte budget) once per input range into a 1024-byte
// buffer and publishes the buffer. A unit the encoder cannot write goes to the behavior as a
// CharacterNotInRepertoire record naming this stream as solver; what the handler inserts comes
// out at the problem position, inserted output first, then inserted input encoded. Problems
// inside inserted input are not reported: the offending units are dropped.
// Inserted output is written in the encoder's initial state: the encoder's way back to it
// (ExternalEncoder::ReturnToInitialState) comes out first, and is kept even when a later
// insertion of the same handler call replaces the inserted bytes.
//
// If a handler throws, the bytes encoded before the problem are kept for the next GetBuffer
// and the offending unit stays consumed, so reading can go on after the exception.
class EncodingSource final : public CharSource, public ProblemSolver_16_to_8 {
  public:
    static constexpr int kBufferBytes = 1024;

    // Owns `encoder` (deleted with the stream) and hands it this stream's behavior, the
    // default in force now. `input` is not owned and must outlive the stream.
    EncodingSource(Char16Source& input, const InternalEncoding& internal, ExternalEncoder* encoder,
                   const ExternalEncoding& external);
    ~EncodingSource() override;

    EncodingSource(const EncodingSource&) = delete;
    EncodingSource& operator=(const EncodingSource&) = delete;

    // Replaces any pending inserted input (output) with a copy; a null `end` stops at the
    // first zero unit. Within one handler call only the last insertion of each kind counts.
    void InsertInput(const ky_wchar* begin, const ky_wchar* end) override;
    void InsertOutput(const unsigned char* begin, const unsigned char* end) override;

    // The encoder's behavior, then the stream's.
    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

    // Back to a new text: the coder's initial state, nothing pending or published.
    void Reset() override;

  protected:
    bool FillBuffer() override;

  private:
    bool EncodePendingInput(unsigned char*& out, unsigned char* outEnd);
    void Report(const ky_wchar* start, const ky_wchar* reached, const ky_wchar* end,
                unsigned char* out);
    void Substitute(const unsigned char* begin, const unsigned char* end);
    bool Publish(unsigned char* out);

    Char16Source& input_;
    const InternalEncoding& internal_;
    ExternalEncoder* encoder_;
    const ExternalEncoding& external_;
    detail::PendingRange<ky_wchar> pendingInput_;
    detail::PendingRange<unsigned char> pendingOutput_;
    // How many bytes at the front of pendingOutput_ return the encoder to its initial state
    // for an insertion of the current handler call: a later insertion keeps them.
    std::size_t pendingShiftBytes_ = 0;
    detail::InPlaceCache inPlace_;
    unsigned char buffer_[kBufferBytes];
};

}  // namespace varnel

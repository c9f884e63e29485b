// The source that decodes the bytes of an external encoding, pulled from another source, into
// 16-bit units.
#pragma once

#include <varnel/conversion/in_place_cache.h>
#include <varnel/conversion/pending_range.h>
#include <varnel/conversion/problem_solver.h>
#include <varnel/encoding/encoding_reporter.h>
#include <varnel/foundation/types.h>

namespace varnel {

class CharSource;
class ExternalDecoder;
class ExternalEncoding;
class InternalEncoding;

// Each refill runs the decoder once per input range into a 512-unit buffer and publishes the
// buffer. A problem the decoder reports goes to the behavior as an IllegalByteRange or a
// NoCharacterDefinedForCodepoint record naming this stream as solver; what the handler inserts
// comes out at the problem position, inserted output first, then inserted input decoded.
// Problems inside inserted input are not reported: the offending bytes are dropped. That
// includes a sequence that inserted input leaves unfinished and the next real byte breaks, or
// the end of the input cuts off; inserted bytes that the next real bytes complete decode as one
// character.
//
// If a handler throws, the units decoded before the problem are kept for the next GetBuffer
// and the offending bytes stay consumed, so reading can go on after the exception.
class DecodingSource final : public EncodingReporter, public ProblemSolver_8_to_16 {
  public:
    static constexpr int kBufferUnits = 512;

    // Owns `decoder` (deleted with the stream) and hands it this stream's behavior, the
    // default in force now. `input` is not owned and must outlive the stream.
    DecodingSource(CharSource& input, const ExternalEncoding& external, ExternalDecoder* decoder,
                   const InternalEncoding& internal);
    ~DecodingSource() override;

    DecodingSource(const DecodingSource&) = delete;
    DecodingSource& operator=(const DecodingSource&) = delete;

    const ExternalEncoding& DetectedEncoding() const override { return external_; }

    // Replaces any pending inserted input (output) with a copy; a null `end` stops at the
    // first zero unit. Within one handler call only the last insertion of each kind counts.
    void InsertInput(const unsigned char* begin, const unsigned char* end) override;
    void InsertOutput(const ky_wchar* begin, const ky_wchar* end) override;

    // The decoder's behavior, then the stream's.
    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

    // Back to a new text: the coder's initial state, nothing pending or published.
    void Reset() override;

  protected:
    bool FillBuffer() override;

  private:
    // Decodes pending inserted input without reporting problems. False when the buffer filled.
    bool DecodePendingInput(ky_wchar*& out, ky_wchar* outEnd);
    // Hands the problem the decoder just reported to the behavior.
    void Report(int32_t result, const unsigned char* start, const unsigned char* reached,
                const unsigned char* end, ky_wchar* out);
    // Gives the built-in behavior's answer to a problem without building its record.
    void Replace(ky_wchar*& out, ky_wchar* outEnd);
    bool Publish(ky_wchar* out);

    CharSource& input_;
    const ExternalEncoding& external_;
    ExternalDecoder* decoder_;
    const InternalEncoding& internal_;
    detail::PendingRange<unsigned char> pendingInput_;
    detail::PendingRange<ky_wchar> pendingOutput_;
    // Set once inserted input has been decoded, until the decoder takes a real byte: what the
    // decoder holds meanwhile came from inserted input.
    // Whether problems may be answered in place: see conversion/built_in_behavior.h.
    detail::InPlaceCache inPlace_;
    bool holdsInsertedInput_ = false;
    ky_wchar buffer_[kBufferUnits];
};

}  // namespace varnel

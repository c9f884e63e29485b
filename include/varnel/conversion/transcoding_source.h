// The source that converts 16-bit units of one internal encoding, pulled from another
// source, into units of another.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>

namespace varnel {

class InternalEncoding;
class InternalTranscoder;

// Each refill runs the transcoder over one input range into a 512-unit buffer and publishes
// what came out before it asks its input for more, so an exception thrown by the input's
// refill (a behavior refusing a problem upstream) loses nothing converted here. Transcoders
// report no problems, so there is nothing to insert: the stream offers no solver.
class TranscodingSource final : public Char16Source {
  public:
    static constexpr int kBufferUnits = 512;

    // Owns `transcoder` and hands it this stream's behavior, the default in force now.
    // `input` is not owned and must outlive the stream.
    TranscodingSource(Char16Source& input, const InternalEncoding& from,
                      InternalTranscoder* transcoder, const InternalEncoding& to);
    ~TranscodingSource() override;

    TranscodingSource(const TranscodingSource&) = delete;
    TranscodingSource& operator=(const TranscodingSource&) = delete;

    const InternalEncoding& SourceEncoding() const { return from_; }
    const InternalEncoding& TargetEncoding() const { return to_; }

    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

    // Back to a new text: the coder's initial state, nothing pending or published.
    void Reset() override;

  protected:
    bool FillBuffer() override;

  private:
    Char16Source& input_;
    const InternalEncoding& from_;
    InternalTranscoder* transcoder_;
    const InternalEncoding& to_;
    ky_wchar buffer_[kBufferUnits];
};

}  // namespace varnel

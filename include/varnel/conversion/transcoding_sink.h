// The sink that takes 16-bit units of one internal encoding and writes them, converted into
// units of another, into another sink.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/streams/char16_sink.h>

namespace varnel {

class InternalEncoding;
class InternalTranscoder;

// Each range is converted into a local 512-unit buffer and every filled part goes on to the
// output sink at once. The destructor finishes the transcoder into the output sink.
class TranscodingSink final : public Char16Sink {
  public:
    static constexpr int kBufferUnits = 512;

    // Owns `transcoder` and hands it this sink's behavior, the default in force now. `output`
    // is not owned and must outlive the sink.
    TranscodingSink(Char16Sink& output, const InternalEncoding& from,
                    InternalTranscoder* transcoder, const InternalEncoding& to);
    ~TranscodingSink() override;

    TranscodingSink(const TranscodingSink&) = delete;
    TranscodingSink& operator=(const TranscodingSink&) = delete;

    const InternalEncoding& SourceEncoding() const { return from_; }
    const InternalEncoding& TargetEncoding() const { return to_; }

    // Passed on to the output sink; the transcoder is not finished.
    void Flush() override;
    // Finishes the transcoder into the output sink.
    void Finish() override;

    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    // A null `end` stops at the first zero unit.
    void PutBuffer(const ky_wchar* begin, const ky_wchar* end) override;

  private:
    Char16Sink& output_;
    const InternalEncoding& from_;
    InternalTranscoder* transcoder_;
    const InternalEncoding& to_;
};

}  // namespace varnel

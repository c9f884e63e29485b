// The detecting streams of the auto-detect encodings.
#pragma once

#include <varnel/detect/encoding_detector_set.h>
#include <varnel/encoding/encoding_reporter.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>
#include <varnel/streams/proxy_sources.h>

namespace varnel {

class AutoDetectEncoding;
class BufferCharSource;
class ConcatenatedCharSource;

// Reads and examines its input until a candidate leads (or the input ends), then decodes the
// examined bytes and the rest of the input with the chosen encoding.
class AutoDetectDecodingSource final : public Char16ProxySource, public EncodingReporter {
  public:
    AutoDetectDecodingSource(const AutoDetectEncoding& encoding, CharSource& input,
                             VarnelAllocator& allocator);
    ~AutoDetectDecodingSource() override;

    // Decides first when undecided, so a caller can learn the encoding before reading text.
    const ExternalEncoding& DetectedEncoding() const override;
    // The detection as data; decides first when undecided.
    DetectionResult Detection() const;
    // Forgets the decision: the next text is detected afresh.
    void Reset() override;

  protected:
    bool FillBuffer() override;

  private:
    void Decide();
    void DeleteDecoding();

    EncodingDetectorSet detectors_;
    CharSource& input_;
    VarnelAllocator& allocator_;
    bool decided_ = false;
    BufferCharSource* examined_ = nullptr;
    DetectionResult result_;
};

// Holds what it is given until a candidate leads, then hands it and everything after to the
// chosen encoding's decoding sink over the output.
class AutoDetectDecodingSink final : public CharSink {
  public:
    AutoDetectDecodingSink(const AutoDetectEncoding& encoding, Char16Sink& output,
                           VarnelAllocator& allocator);
    ~AutoDetectDecodingSink() override;

    void Flush() override;
    // Decides when undecided, then finishes the decoding sink.
    void Finish() override;
    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

    // The chosen encoding, or null while undecided.
    const ExternalEncoding* DetectedEncoding() const { return chosen_; }

  protected:
    void PutBuffer(const unsigned char* begin, const unsigned char* end) override;

  private:
    void DecideAtEnd();
    void StartDecoding(const ExternalEncoding& chosen);

    EncodingDetectorSet detectors_;
    Char16Sink& output_;
    VarnelAllocator& allocator_;
    const ExternalEncoding* chosen_ = nullptr;
    CharSink* decoder_ = nullptr;
};

}  // namespace varnel

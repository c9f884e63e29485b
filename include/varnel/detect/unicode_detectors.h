// The detectors of the Unicode byte encodings: UTF-8, UTF-7 and UCS-2 with a byte-order mark.
#pragma once

#include <varnel/detect/external_encoding_detector.h>

namespace varnel {

// A byte that is not the continuation a sequence expects, or a continuation where none is
// expected, costs 1; a stray continuation makes the next nine bytes count as continuations.
// A sequence cut off by the end costs 1.
class UTF8Detector final : public ExternalEncodingDetector {
  public:
    explicit UTF8Detector(const ExternalEncoding& forEncoding)
        : ExternalEncodingDetector(forEncoding, 0) {}
    void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                      const unsigned char* end) override;
    void EndOfInput(const unsigned char* bufferStart, const unsigned char* end) override;

  private:
    uint32_t expected_ = 0;
};

// The lowest score until the input starts with FF FE or FE FF, then 1.
class ByteOrderMarkDetector final : public ExternalEncodingDetector {
  public:
    explicit ByteOrderMarkDetector(const ExternalEncoding& forEncoding);
    void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                      const unsigned char* end) override;

  private:
    bool done_ = false;
};

// Runs the UTF-7 decoder's rules without output: each failure costs 1. Nothing is rewarded; a
// run still open at the end costs nothing.
class UTF7Detector final : public ExternalEncodingDetector {
  public:
    explicit UTF7Detector(const ExternalEncoding& forEncoding)
        : ExternalEncodingDetector(forEncoding, 0) {}
    void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                      const unsigned char* end) override;

  private:
    bool inBase64_ = false;
    bool justShifted_ = false;
    bool unitProduced_ = false;
    uint32_t bits_ = 0;
    uint32_t bitCount_ = 0;
};

}  // namespace varnel

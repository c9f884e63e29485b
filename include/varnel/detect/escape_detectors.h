// The detectors of the 7-bit stateful encodings: ISO-2022-JP, ISO-2022-KR and HZ.
#pragma once

#include <varnel/detect/external_encoding_detector.h>

namespace varnel {

// Each ESC ( J, ESC $ @ or ESC $ B: +1; each new byte with the high bit set: -1. An escape
// split across arrivals is counted once.
class ISO2022JPDetector final : public ExternalEncodingDetector {
  public:
    explicit ISO2022JPDetector(const ExternalEncoding& forEncoding)
        : ExternalEncodingDetector(forEncoding, 0) {}
    void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                      const unsigned char* end) override;
};

// Each header ESC $ ) C: +1; each new byte with the high bit set: -1.
class ISO2022KRDetector final : public ExternalEncodingDetector {
  public:
    explicit ISO2022KRDetector(const ExternalEncoding& forEncoding)
        : ExternalEncodingDetector(forEncoding, 0) {}
    void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                      const unsigned char* end) override;
};

// Starts at -1, so that plain ASCII does not pick HZ; "~{" and "~}" +1 each; a byte HZ
// cannot hold, or a lone byte in GB mode, -1.
class HZDetector final : public ExternalEncodingDetector {
  public:
    explicit HZDetector(const ExternalEncoding& forEncoding)
        : ExternalEncodingDetector(forEncoding, -1) {}
    void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                      const unsigned char* end) override;

  private:
    uint16_t state_ = 0;
};

}  // namespace varnel

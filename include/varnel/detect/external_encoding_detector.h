// The base of the detectors: each speaks for one candidate encoding and keeps a score of how
// well the bytes seen so far fit it.
#pragma once

#include <cstdint>

#include <varnel/foundation/allocator.h>

namespace varnel {

class ExternalEncoding;

class ExternalEncodingDetector : public VarnelPlaceable {
  public:
    virtual ~ExternalEncodingDetector();

    // [bufferStart, end) holds every byte examined so far; those from `firstNew` on are new.
    virtual void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                              const unsigned char* end) = 0;
    // Called once when no more bytes will come.
    virtual void EndOfInput(const unsigned char* bufferStart, const unsigned char* end);

    const ExternalEncoding& GetEncoding() const { return *encoding; }
    // Higher is better.
    int32_t GetScore() const { return score; }
    // Consulted only between candidates whose scores are equal at the end of the input.
    int32_t GetTieBreaker() const { return tieBreaker; }

  protected:
    ExternalEncodingDetector(const ExternalEncoding& forEncoding, int32_t initialScore,
                             int32_t initialTieBreaker = 0)
        : encoding(&forEncoding), score(initialScore), tieBreaker(initialTieBreaker) {}
    ExternalEncodingDetector(const ExternalEncodingDetector&) = delete;
    ExternalEncodingDetector& operator=(const ExternalEncodingDetector&) = delete;

    const ExternalEncoding* encoding;
    int32_t score;
    int32_t tieBreaker;
};

}  // namespace varnel

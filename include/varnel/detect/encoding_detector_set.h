// The detectors of one detecting stream, one per candidate, and the bytes they have examined.
#pragma once

#include <cstdint>
#include <vector>

#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>

namespace varnel {

class AutoDetectEncoding;
class ExternalEncoding;
class ExternalEncodingDetector;

// One candidate's standing, as the messages print it.
struct CandidateScore {
    const ExternalEncoding* encoding;
    int32_t score;
    int32_t tieBreaker;
};

// What a detection found.
struct DetectionResult {
    const ExternalEncoding* encoding = nullptr;
    // True when one candidate led after some arrival, or after the tie-breakers at the end;
    // false when the end of the input left a tie that the candidate order settled.
    bool decided = false;
    uint64_t bytesExamined = 0;
    // In candidate order.
    std::vector<CandidateScore> candidates;
};

// The first arrival after which one candidate's score is strictly the highest decides, so a
// decision can depend on how the input is cut into arrivals. The examined bytes are kept, in a
// buffer that grows geometrically (linear time, memory proportional to the bytes examined),
// until the decision, so that the chosen decoder can read them.
//
// Messages ("Chose encoding ...", "Assuming encoding ...") go to standard error when the
// behavior's DisplayAutoDetectMessages is set.
class EncodingDetectorSet final : public VarnelActor {
  public:
    // Every candidate must make a detector. The behavior is `behaviorFrom`'s (the stream the
    // detecting stream was made over), or the current default for null.
    EncodingDetectorSet(const AutoDetectEncoding& encoding, VarnelAllocator& allocator,
                        const VarnelActor* behaviorFrom = nullptr);
    ~EncodingDetectorSet();
    EncodingDetectorSet(const EncodingDetectorSet&) = delete;
    EncodingDetectorSet& operator=(const EncodingDetectorSet&) = delete;

    // Adds [first, end) to the examined bytes and shows them to every detector; the chosen
    // encoding once one candidate leads, else null. After a decision, returns it at once.
    const ExternalEncoding* Examine(const unsigned char* first, const unsigned char* end);
    // The end of the input: always decides.
    const ExternalEncoding& DecideAtEnd();
    // [first, end) as the whole input, examined where it lies: one arrival, then the end if
    // that did not decide. Nothing is copied, so the set keeps no bytes for a decoder; for a
    // set that has examined nothing yet.
    const ExternalEncoding& DecideWhole(const unsigned char* first, const unsigned char* end);

    bool Decided() const { return decided_; }
    const ExternalEncoding& Chosen() const { return *chosen_; }
    const unsigned char* Bytes() const { return bytes_.data(); }
    std::size_t CountBytes() const { return bytes_.size(); }
    // Releases the examined bytes once the chosen decoder has read them.
    void ReleaseBytes();
    // Forgets the bytes, the scores and the decision, for a new text.
    void Restart();
    DetectionResult Result() const;

  private:
    void MakeDetectors();
    void DeleteDetectors();
    void PrintMessages(const char* verb, bool withTieBreakers) const;
    const ExternalEncoding* Judge(const unsigned char* start, const unsigned char* firstNew,
                                  const unsigned char* end);
    const ExternalEncoding& Settle(const unsigned char* start, const unsigned char* end);

    const AutoDetectEncoding& encoding_;
    VarnelAllocator& allocator_;
    std::vector<ExternalEncodingDetector*> detectors_;
    std::vector<unsigned char> bytes_;
    uint64_t examined_ = 0;
    const ExternalEncoding* chosen_;
    bool decided_ = false;
    bool tieSettledByOrder_ = false;
};

}  // namespace varnel

/*
 * Scores one stretch of input with a detector for each candidate encoding and picks the best.
 * After each arrival a candidate that leads alone on score is chosen at once; otherwise the end of
 * input settles it by score, then tie-breaker, then candidate order. Arrivals are gathered in one
 * buffer while undecided, so detectors can look back across them and a stream can replay them.
 * Once decided, the choice stands and further input is ignored until Restart.
 */
#include <varnel/detect/encoding_detector_set.h>

#include <varnel/conversion/behavior.h>
#include <varnel/detect/auto_detect_encoding.h>
#include <varnel/detect/external_encoding_detector.h>
#include <varnel/foundation/exceptions.h>

#include <cstddef>
#include <cstdio>
#include <limits>

namespace varnel {

// Candidate 0 is taken before any detector exists, so the encoding must have at least one
// candidate.
EncodingDetectorSet::EncodingDetectorSet(const AutoDetectEncoding& encoding,
                                         VarnelAllocator& allocator,
                                         const VarnelActor* behaviorFrom)
    : encoding_(encoding), allocator_(allocator), chosen_(&encoding.Candidate(0)) {
    if (behaviorFrom != nullptr) SetBehavior(behaviorFrom->GetBehavior());
    MakeDetectors();
}

EncodingDetectorSet::~EncodingDetectorSet() {
    DeleteDetectors();
}

void EncodingDetectorSet::MakeDetectors() {
    // With the room reserved, push_back cannot fail and leak the detector just made.
    detectors_.reserve(encoding_.CountCandidates());
    for (uint32_t i = 0; i < encoding_.CountCandidates(); ++i) {
        ExternalEncodingDetector* detector =
            encoding_.Candidate(i).CreateEncodingDetector(allocator_);
        if (detector == nullptr) {
            // The constructor calls this, and a constructor that throws gets no destructor call,
            // so the detectors made so far are deleted here.
            DeleteDetectors();
            throw ky_logic_error();
        }
        detectors_.push_back(detector);
    }
}

void EncodingDetectorSet::DeleteDetectors() {
    for (ExternalEncodingDetector* detector : detectors_)
        delete detector;
    detectors_.clear();
}

// Detectors carry scores and half-read sequences, so they are replaced, not reused.
void EncodingDetectorSet::Restart() {
    DeleteDetectors();
    ReleaseBytes();
    examined_ = 0;
    chosen_ = &encoding_.Candidate(0);
    decided_ = false;
    tieSettledByOrder_ = false;
    MakeDetectors();
}

// Returns null while undecided. After the decision new bytes are not stored, so the caller must
// pass them on itself.
const ExternalEncoding* EncodingDetectorSet::Examine(const unsigned char* first,
                                                     const unsigned char* end) {
    if (decided_) return chosen_;
    // An offset, not a pointer, because the insertion may move the buffer.
    const std::size_t old = bytes_.size();
    // std::vector grows geometrically, so undecided input costs linear time overall.
    bytes_.insert(bytes_.end(), first, end);
    examined_ += static_cast<uint64_t>(end - first);
    const unsigned char* start = bytes_.data();
    return Judge(start, start + old, start + bytes_.size());
}

const ExternalEncoding& EncodingDetectorSet::DecideWhole(const unsigned char* first,
                                                         const unsigned char* end) {
    if (decided_) return *chosen_;
    // Earlier bytes have to be scored together with these, so the range joins the buffer;
    // otherwise it is judged in place and nothing is copied.
    if (examined_ != 0 || !bytes_.empty()) {
        Examine(first, end);
        return DecideAtEnd();
    }
    // With no bytes to judge, the choice is left to the end-of-input rules, as for a stream that
    // ends before its first arrival.
    if (first == end) return Settle(first, end);
    examined_ = static_cast<uint64_t>(end - first);
    const ExternalEncoding* chosen = Judge(first, first, end);
    return chosen != nullptr ? *chosen : Settle(first, end);
}

const ExternalEncoding* EncodingDetectorSet::Judge(const unsigned char* start,
                                                   const unsigned char* firstNew,
                                                   const unsigned char* end) {
    // A long arrival goes to the detectors a slice at a time, each slice to every detector in
    // turn, so that the bytes are still in the cache when the next detector reads them. A
    // detector scores bytes the same however they are cut, and the leader is judged only
    // after the whole arrival, so the decision is the arrival's.
    constexpr std::ptrdiff_t kSlice = 64 * 1024;
    for (const unsigned char* from = firstNew;;) {
        // An arrival of 150000 bytes goes out as 65536, 65536 and 18928. Each call still gets the
        // start of all the bytes, so a detector can read back over a cut.
        const unsigned char* to = end - from > kSlice ? from + kSlice : end;
        for (ExternalEncodingDetector* detector : detectors_)
            detector->ExamineBytes(start, from, to);
        from = to;
        if (from == end) break;
    }
    int32_t highest = std::numeric_limits<int32_t>::min();
    int leaders = 0;
    const ExternalEncodingDetector* leader = nullptr;
    for (ExternalEncodingDetector* detector : detectors_) {
        // A higher score starts the count of leaders again: scores -1, -1, 0 count 1, 2, 1 and
        // choose the third.
        if (leader == nullptr || detector->GetScore() > highest) {
            highest = detector->GetScore();
            leader = detector;
            leaders = 1;
        } else if (detector->GetScore() == highest) {
            ++leaders;
        }
    }
    // Scores 0, 0, -3 leave two leaders, so nothing is chosen yet. Tie-breakers are not consulted
    // here, since more input may still separate the scores.
    if (leaders != 1) return nullptr;
    chosen_ = &leader->GetEncoding();
    decided_ = true;
    PrintMessages("Chose", false);
    return chosen_;
}

const ExternalEncoding& EncodingDetectorSet::DecideAtEnd() {
    if (decided_) return *chosen_;
    return Settle(bytes_.data(), bytes_.data() + bytes_.size());
}

const ExternalEncoding& EncodingDetectorSet::Settle(const unsigned char* start,
                                                    const unsigned char* end) {
    int32_t highest = std::numeric_limits<int32_t>::min();
    bool any = false;
    for (ExternalEncodingDetector* detector : detectors_) {
        // The end of input can itself cost points, such as for an unfinished sequence, so every
        // detector hears of it before the highest score is used.
        detector->EndOfInput(start, end);
        if (!any || detector->GetScore() > highest) highest = detector->GetScore();
        any = true;
    }
    const ExternalEncodingDetector* best = nullptr;
    int sharing = 0;
    for (ExternalEncodingDetector* detector : detectors_) {
        if (detector->GetScore() != highest) continue;
        // Scores 0, 0, -1 with tie-breakers -4, 0, 9 choose the second: the third is out on score,
        // whatever its tie-breaker. Only a strictly greater tie-breaker replaces the best, so
        // equal ones leave the earlier candidate in place and raise the count.
        if (best == nullptr || detector->GetTieBreaker() > best->GetTieBreaker()) {
            best = detector;
            sharing = 1;
        } else if (detector->GetTieBreaker() == best->GetTieBreaker()) {
            ++sharing;
        }
    }
    chosen_ = &best->GetEncoding();
    decided_ = true;
    tieSettledByOrder_ = sharing != 1;
    PrintMessages(sharing == 1 ? "Chose" : "Assuming", true);
    return *chosen_;
}

void EncodingDetectorSet::PrintMessages(const char* verb, bool withTieBreakers) const {
    // Silent unless a behavior is set and asks for these messages.
    const VarnelBehavior* behavior = GetBehavior();
    if (behavior == nullptr || !behavior->DisplayAutoDetectMessages()) return;
    std::fprintf(stderr, "%s encoding %s\n", verb, chosen_->Name());
    std::fprintf(stderr, "  %ld bytes examined\n", static_cast<long>(examined_));
    for (const ExternalEncodingDetector* detector : detectors_) {
        if (withTieBreakers)
            std::fprintf(stderr, "%15s: %11d, %11d tie-breaker\n", detector->GetEncoding().Name(),
                         detector->GetScore(), detector->GetTieBreaker());
        else
            std::fprintf(stderr, "%15s: %11d\n", detector->GetEncoding().Name(),
                         detector->GetScore());
    }
}

void EncodingDetectorSet::ReleaseBytes() {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<unsigned char>().swap(bytes_);
}

DetectionResult EncodingDetectorSet::Result() const {
    DetectionResult result;
    // Three outcomes: a null encoding before any choice, an encoding with decided true, or an
    // encoding with decided false when only candidate order separated the best.
    result.encoding = decided_ ? chosen_ : nullptr;
    result.decided = decided_ && !tieSettledByOrder_;
    result.bytesExamined = examined_;
    for (const ExternalEncodingDetector* detector : detectors_)
        result.candidates.push_back(
            {&detector->GetEncoding(), detector->GetScore(), detector->GetTieBreaker()});
    return result;
}

}  // namespace varnel

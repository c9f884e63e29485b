#include <varnel/detect/unicode_detectors.h>

#include <varnel/encodings/ucs2_encoding.h>
#include <varnel/encodings/utf7_encoding.h>
#include <varnel/encodings/utf8_encoding.h>

#include <limits>

#include "detect/ascii_runs.h"
#include "detect/utf8_walk_blocks.h"
#include "encodings/utf7_tables.h"

namespace varnel {
namespace {

// Continuation bytes a byte announces; 9 for a stray continuation.
constexpr uint32_t ExpectedAfter(unsigned char byte) {
    if (byte < 0x80) return 0;
    if (byte < 0xC0) return 9;
    if (byte < 0xE0) return 1;
    if (byte < 0xF0) return 2;
    if (byte < 0xF8) return 3;
    if (byte < 0xFC) return 4;
    return 5;
}

struct ExpectedTable {
    unsigned char counts[256];
    constexpr ExpectedTable() : counts() {
        for (unsigned b = 0; b < 256; ++b)
            counts[b] = static_cast<unsigned char>(ExpectedAfter(static_cast<unsigned char>(b)));
    }
};
constexpr ExpectedTable kExpectedAfter;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many continuation bytes a word holds among the bytes `keep` selects: a continuation byte
// has its high bit set and the next one clear; the marks are summed by one multiplication.
int32_t CountContinuations(uint64_t word, uint64_t keep) {
    const uint64_t continuation = word & ~(word << 1) & detail::kHighBits & keep;
    return static_cast<int32_t>(((continuation >> 7) * detail::kLowBits) >> 56);
}

// For n announced bytes (at most 9): which bytes of the two words after a start they are.
struct AnnouncedMasks {
    uint64_t low[10];
    uint64_t high[10];
    constexpr AnnouncedMasks() : low(), high() {
        for (uint32_t n = 0; n < 10; ++n) {
            low[n] = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
            high[n] = n > 8 ? (1ull << (8 * (n - 8))) - 1 : 0;
        }
    }
};
constexpr AnnouncedMasks kAnnounced;

// Charges the `owed` bytes from `p` that a start before it announced, as far as they lie
// before `end`; returns the position after them, which may be past `end`.
inline const unsigned char* PayOwed(const unsigned char* p, const unsigned char* end, uint32_t owed,
                                    int32_t& penalty) {
    const std::ptrdiff_t n = end - p < static_cast<std::ptrdiff_t>(owed) ? end - p : owed;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        penalty += !IsContinuation(p[i]);
    return p + owed;
}

// One sequence start read exactly: its cost, and the cost of the bytes it announces that lie
// before `end` and are not continuations. Returns where the next start is, which may be past
// `end` (the announced bytes still to come).
inline const unsigned char* StepStart(const unsigned char* p, const unsigned char* end,
                                      int32_t& penalty) {
    const unsigned char byte = *p++;
    penalty += IsContinuation(byte);
    return PayOwed(p, end, kExpectedAfter.counts[byte], penalty);
}

// The same without branches, for a start with at least kWalkRoom bytes after it: a run of up
// to 7 ASCII bytes is passed over in one step, as is a start with all it announces.
constexpr std::ptrdiff_t kWalkRoom = 24;

inline const unsigned char* StepStartFast(const unsigned char* p, int32_t& penalty) {
    const uint64_t high = detail::LoadWord(p) & detail::kHighBits;
    const std::ptrdiff_t ascii = __builtin_ctzll(high | (1ull << 63)) >> 3;
    const unsigned char byte = *p;
    const uint32_t expected = kExpectedAfter.counts[byte];
    const int32_t cost = static_cast<int32_t>(IsContinuation(byte)) +
                         static_cast<int32_t>(expected) -
                         CountContinuations(detail::LoadWord(p + 1), kAnnounced.low[expected]) -
                         CountContinuations(detail::LoadWord(p + 9), kAnnounced.high[expected]);
    penalty += ascii > 0 ? 0 : cost;
    return ascii > 0 ? p + ascii : p + 1 + expected;
}

// Reads starts from `p` until one lies at or past `stop`; returns it.
const unsigned char* Walk(const unsigned char* p, const unsigned char* stop,
                          const unsigned char* end, int32_t& penalty) {
    while (p < stop && end - p >= kWalkRoom)
        p = StepStartFast(p, penalty);
    while (p < stop)
        p = StepStart(p, end, penalty);
    return p;
}

// The input is cut into lanes walked together, each as if it began with a start. Where the
// lane before it really ends its last sequence elsewhere, the true walk from there and the
// lane's guess are read side by side until they meet at a common start, after which they are
// the same walk; the difference of their costs up to there mends the total.
constexpr int kUtf8Lanes = 4;
constexpr std::ptrdiff_t kLeastForLanes = 1024;

struct WalkLane {
    const unsigned char* start;
    const unsigned char* p;
    const unsigned char* end;
    int32_t penalty;
};

// The walk from a start at `p` to `end` in lanes; returns the first start at or past `end`.
const unsigned char* WalkLanes(const unsigned char* p, const unsigned char* end, int32_t& penalty) {
    WalkLane lanes[kUtf8Lanes];
    const std::ptrdiff_t share = (end - p) / kUtf8Lanes;
    for (int i = 0; i < kUtf8Lanes; ++i) {
        lanes[i].start = lanes[i].p = p + share * i;
        lanes[i].end = i + 1 < kUtf8Lanes ? p + share * (i + 1) : end;
        lanes[i].penalty = 0;
    }
    const unsigned char* const fastStop = end - kWalkRoom;
    for (;;) {
        bool room = true;
        for (const WalkLane& lane : lanes)
            room = room && lane.p < lane.end && lane.p < fastStop;
        if (!room) break;
        for (WalkLane& lane : lanes)
            lane.p = StepStartFast(lane.p, lane.penalty);
    }
    for (WalkLane& lane : lanes)
        lane.p = Walk(lane.p, lane.end, end, lane.penalty);
    penalty += lanes[0].penalty;
    const unsigned char* next = lanes[0].p;
    for (int i = 1; i < kUtf8Lanes; ++i) {
        WalkLane& lane = lanes[i];
        const unsigned char* guess = lane.start;
        // Read the true walk (from `next`) and the guessed one (from the lane's start) until
        // they meet, or both leave the lane.
        const unsigned char* truth = next;
        int32_t truthCost = 0;
        int32_t guessCost = 0;
        while (truth != guess && (truth < lane.end || guess < lane.end)) {
            if (truth < guess)
                truth = StepStart(truth, end, truthCost);
            else
                guess = StepStart(guess, end, guessCost);
        }
        if (truth == guess) {
            penalty += lane.penalty + truthCost - guessCost;
            next = lane.p;
        } else {
            // They never met: the true walk read the whole lane itself.
            penalty += truthCost;
            next = truth;
        }
    }
    return next;
}

}  // namespace

void UTF8Detector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                                const unsigned char* end) {
    int32_t penalty = 0;
    uint32_t owed = expected_;
    const unsigned char* p = detail::WalkUtf8Blocks(firstNew, end, owed, penalty);
    p = PayOwed(p, end, owed, penalty);
    if (p < end)
        p = end - p < kLeastForLanes ? Walk(p, end, end, penalty) : WalkLanes(p, end, penalty);
    score -= penalty;
    expected_ = static_cast<uint32_t>(p > end ? p - end : 0);
}

void UTF8Detector::EndOfInput(const unsigned char*, const unsigned char*) {
    if (expected_ > 0) --score;
    expected_ = 0;
}

ByteOrderMarkDetector::ByteOrderMarkDetector(const ExternalEncoding& forEncoding)
    : ExternalEncodingDetector(forEncoding, std::numeric_limits<int32_t>::min()) {}

void ByteOrderMarkDetector::ExamineBytes(const unsigned char* bufferStart, const unsigned char*,
                                         const unsigned char* end) {
    if (done_ || end - bufferStart < 2) return;
    done_ = true;
    if ((bufferStart[0] == 0xFF && bufferStart[1] == 0xFE) ||
        (bufferStart[0] == 0xFE && bufferStart[1] == 0xFF))
        score = 1;
}

void UTF7Detector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                                const unsigned char* end) {
    const auto fail = [this] {
        --score;
        inBase64_ = justShifted_ = unitProduced_ = false;
        bits_ = bitCount_ = 0;
    };
    for (const unsigned char* p = firstNew; p < end;) {
        const unsigned char byte = *p;
        if (inBase64_) {
            const int value = detail::UTF7Base64Value(byte);
            if (value >= 0) {
                ++p;
                bits_ |= static_cast<uint32_t>(value) << (26 - bitCount_);
                bitCount_ += 6;
                justShifted_ = false;
                if (bitCount_ >= 16) {
                    bits_ <<= 16;
                    bitCount_ -= 16;
                    unitProduced_ = true;
                }
                continue;
            }
            inBase64_ = false;
            const bool plus = justShifted_ && byte == '-';
            const bool good = plus || (unitProduced_ && bits_ == 0);
            bits_ = bitCount_ = 0;
            justShifted_ = false;
            if (!good) fail();
            if (byte == '-') {
                ++p;
                continue;
            }
        }
        ++p;
        if (byte == '+') {
            inBase64_ = justShifted_ = true;
            unitProduced_ = false;
        } else if (byte > 0x7F) {
            fail();
        }
    }
}

ExternalEncodingDetector* UTF8Encoding::CreateEncodingDetector(VarnelAllocator& allocator) const {
    return new (allocator) UTF8Detector(*this);
}

ExternalEncodingDetector* UTF7Encoding::CreateEncodingDetector(VarnelAllocator& allocator) const {
    return new (allocator) UTF7Detector(*this);
}

ExternalEncodingDetector* UCS2Encoding::CreateEncodingDetector(VarnelAllocator& allocator) const {
    return new (allocator) ByteOrderMarkDetector(*this);
}

}  // namespace varnel

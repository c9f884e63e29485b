#include <varnel/detect/escape_detectors.h>

#include <varnel/encodings/hz_encoding.h>
#include <varnel/encodings/iso2022_encodings.h>

#include <cstring>
#include <vector>

#include "detect/ascii_runs.h"

namespace varnel {
namespace {

// Sequences that start at a position from `length` - 1 bytes before the first new byte on and
// fit before `end`: each is seen once, also when an arrival splits it.
template <typename Match>
int32_t CountSequences(const unsigned char* bufferStart, const unsigned char* firstNew,
                       const unsigned char* end, std::ptrdiff_t length, Match match) {
    const unsigned char* p =
        firstNew - bufferStart >= length - 1 ? firstNew - (length - 1) : bufferStart;
    int32_t count = 0;
    while (end - p >= length) {
        const void* escape = std::memchr(p, 0x1B, static_cast<std::size_t>(end - p - length + 1));
        if (escape == nullptr) break;
        p = static_cast<const unsigned char*>(escape);
        if (match(p)) ++count;
        ++p;
    }
    return count;
}

// The HZ machine flattened for detection: one entry per state and byte, bits 0-11 the next
// state times 256, bit 16 a byte that costs 1, bit 24 a shift ("~{" or "~}") that gains 1.
class HZDetectionTable {
  public:
    static constexpr uint32_t kRowMask = 0x0FFF;
    static constexpr uint32_t kCost = 1u << 16;
    static constexpr uint32_t kGain = 1u << 24;

    HZDetectionTable() {
        const HZStateMachine& machine = HZStateMachine::Instance();
        entries_.resize(machine.StateCount() * 256u);
        for (uint16_t state = 0; state < machine.StateCount(); ++state) {
            for (uint32_t byte = 0; byte < 256; ++byte) {
                const ByteStateMachine::Transition& t =
                    machine.Lookup(state, static_cast<unsigned char>(byte));
                uint32_t entry = static_cast<uint32_t>(t.next) * 256;
                if (t.action == kHZIllegal || t.action == kHZGBModeByte) entry |= kCost;
                if (t.action == kHZEnterGB || t.action == kHZLeaveGB) entry |= kGain;
                entries_[state * 256u + byte] = entry;
            }
        }
        // In ASCII mode, whether every byte but the tilde stays there, costing 1 exactly when
        // its high bit is set: then a run up to the next tilde is settled by counting.
        asciiModeCounts_ = entries_.size() <= (kRowMask + 1);
        for (uint32_t byte = 0; byte < 256 && asciiModeCounts_; ++byte) {
            if (byte == '~') continue;
            asciiModeCounts_ = entries_[byte] == (byte >= 0x80 ? kCost : 0);
        }
        FindPairState(machine.StateCount());
    }

    // The GB-mode state before a pair: the state that a pair's first byte leaves for another,
    // which its second byte leaves for the first again, neither costing nor gaining; and which
    // bytes may stand first and second in such a pair.
    void FindPairState(uint16_t states) {
        for (uint32_t a = 1; a < states; ++a) {
            const uint32_t b = (entries_[a * 256 + 0x21] & kRowMask) / 256;
            if (b == a || b == 0 || entries_[b * 256 + 0x21] != a * 256) continue;
            pairRow_ = a * 256;
            for (uint32_t byte = 0; byte < 256; ++byte) {
                pairFirst_[byte] = entries_[a * 256 + byte] == b * 256;
                pairSecond_[byte] = entries_[b * 256 + byte] == a * 256;
            }
            return;
        }
    }

    static const HZDetectionTable& Instance() {
        static const HZDetectionTable table;
        return table;
    }

    const uint32_t* Entries() const { return entries_.data(); }
    bool AsciiModeCounts() const { return asciiModeCounts_; }
    uint32_t PairRow() const { return pairRow_; }

    // From the state before a pair: past every whole pair of GB bytes, which change nothing.
    // Each test reads two bytes and waits on no table load, so the pairs go by quickly.
    const unsigned char* SkipPairs(const unsigned char* p, const unsigned char* end) const {
        while (end - p >= 2 && (pairFirst_[p[0]] & pairSecond_[p[1]]))
            p += 2;
        return p;
    }

  private:
    std::vector<uint32_t> entries_;
    bool asciiModeCounts_ = false;
    // No state has this row until one is found.
    uint32_t pairRow_ = ~0u;
    bool pairFirst_[256] = {};
    bool pairSecond_[256] = {};
};

}  // namespace

void ISO2022JPDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    score += CountSequences(bufferStart, firstNew, end, 3, [](const unsigned char* p) {
        return (p[1] == '(' && p[2] == 'J') || (p[1] == '$' && (p[2] == '@' || p[2] == 'B'));
    });
    score -= detail::CountHighBytes(firstNew, end);
}

void ISO2022KRDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    score += CountSequences(bufferStart, firstNew, end, 4, [](const unsigned char* p) {
        return std::memcmp(p + 1, "$)C", 3) == 0;
    });
    score -= detail::CountHighBytes(firstNew, end);
}

void HZDetector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                              const unsigned char* end) {
    const HZDetectionTable& table = HZDetectionTable::Instance();
    const uint32_t* entries = table.Entries();
    uint32_t row = static_cast<uint32_t>(state_) * 256;
    int32_t costs = 0;
    int32_t gains = 0;
    for (const unsigned char* p = firstNew; p < end;) {
        if (row == 0 && table.AsciiModeCounts()) {
            // Short ASCII runs between GB runs (HZ text) end at a tilde soon; where high bytes
            // come (other encodings' text), the run up to the next tilde is counted whole.
            p = detail::SkipAsciiExcept(p, end, '~');
            if (p == end) break;
            if (*p >= 0x80) {
                const void* tilde = std::memchr(p, '~', static_cast<std::size_t>(end - p));
                const unsigned char* stop =
                    tilde != nullptr ? static_cast<const unsigned char*>(tilde) : end;
                costs += detail::CountHighBytes(p, stop);
                p = stop;
                if (p == end) break;
            }
        }
        if (row == table.PairRow()) {
            p = table.SkipPairs(p, end);
            if (p == end) break;
        }
        const uint32_t entry = entries[row | *p++];
        costs += static_cast<int32_t>((entry >> 16) & 0xFF);
        gains += static_cast<int32_t>(entry >> 24);
        row = entry & HZDetectionTable::kRowMask;
    }
    score += gains - costs;
    state_ = static_cast<uint16_t>(row / 256);
}

ExternalEncodingDetector* ISO2022JPEncoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) ISO2022JPDetector(*this);
}

ExternalEncodingDetector* ISO2022KREncoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) ISO2022KRDetector(*this);
}

ExternalEncodingDetector* HZGB2312Encoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) HZDetector(*this);
}

}  // namespace varnel

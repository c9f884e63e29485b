// Word-at-a-time scans over the plain ASCII that most detector input is made of, so that the
// detectors step byte by byte only where something can change their score.
#pragma once

#include <cstdint>
#include <cstring>

namespace varnel {
namespace detail {

constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowBits = 0x0101010101010101ull;

inline uint64_t LoadWord(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The first byte from `p` that has its high bit set, or `end`.
inline const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8 && (LoadWord(p) & kHighBits) == 0)
        p += 8;
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// The first byte from `p` that has its high bit set or equals `stop` (below 0x80), or `end`.
inline const unsigned char* SkipAsciiExcept(const unsigned char* p, const unsigned char* end,
                                            unsigned char stop) {
    const uint64_t pattern = kLowBits * stop;
    while (end - p >= 8) {
        const uint64_t word = LoadWord(p);
        const uint64_t x = word ^ pattern;
        // A zero byte in x (a `stop`) or a high bit in word ends the run.
        if (((x - kLowBits) & ~x & kHighBits) != 0 || (word & kHighBits) != 0) break;
        p += 8;
    }
    while (p < end && *p < 0x80 && *p != stop)
        ++p;
    return p;
}

// How many bytes of [p, end) have the high bit set.
inline int32_t CountHighBytes(const unsigned char* p, const unsigned char* end) {
    int32_t count = 0;
    for (; end - p >= 8; p += 8)
        count += __builtin_popcountll(LoadWord(p) & kHighBits);
    for (; p < end; ++p)
        count += *p >> 7;
    return count;
}

}  // namespace detail
}  // namespace varnel

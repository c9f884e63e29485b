// Scans over the plain ASCII that most detector input is made of, so that the detectors step
// byte by byte only where something can change their score. With SSE2 the scans take 16 bytes
// a step; the portable loops take a word of 8 and give the same results.
#pragma once

#include <cstdint>
#include <cstring>

#include "detect/wide_scans.h"
#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace detail {

constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowBits = 0x0101010101010101ull;

inline uint64_t LoadWord(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

#if defined(VARNEL_SSE2_STEPS)
inline __m128i Load16(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// Whether the 16 bytes from `p` are all below 0x80.
inline bool IsAscii16(const unsigned char* p) {
#if defined(VARNEL_SSE2_STEPS)
    return _mm_movemask_epi8(Load16(p)) == 0;
#else
    return ((LoadWord(p) | LoadWord(p + 8)) & kHighBits) == 0;
#endif
}

// The first byte from `p` that has its high bit set, or `end`.
inline const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
#if defined(VARNEL_SSE2_STEPS)
    while (end - p >= 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(Load16(p), Load16(p + 16)),
                                         _mm_or_si128(Load16(p + 32), Load16(p + 48)));
        if (_mm_movemask_epi8(any) != 0) break;
        p += 64;
    }
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(Load16(p));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (end - p >= 8 && (LoadWord(p) & kHighBits) == 0)
        p += 8;
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// The first byte from `p` that has its high bit set or equals `stop` (below 0x80), or `end`.
inline const unsigned char* SkipAsciiExcept(const unsigned char* p, const unsigned char* end,
                                            unsigned char stop) {
#if defined(VARNEL_SSE2_STEPS)
    const __m128i stops = _mm_set1_epi8(static_cast<char>(stop));
    while (end - p >= 16) {
        const __m128i bytes = Load16(p);
        const int mask = _mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, stops));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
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
    int32_t count = CountHighBytesWide(p, end);
#if defined(VARNEL_SSE2_STEPS)
    // Bytes with the high bit set are negative: each compare adds 1 to its lane's count,
    // which is summed before it can reach 256.
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        __m128i lanes = zero;
        for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(Load16(p), zero));
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    // The high bits of a word moved to the bottom of each byte, summed by one multiplication.
    for (; end - p >= 8; p += 8)
        count += static_cast<int32_t>((((LoadWord(p) & kHighBits) >> 7) * kLowBits) >> 56);
    for (; p < end; ++p)
        count += *p >> 7;
    return count;
}

}  // namespace detail
}  // namespace varnel

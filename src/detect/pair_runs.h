// Settles whole blocks of two-byte text for a grammar detector. Where each of a set of lead
// bytes leads from the initial state, and each of a set of trail bytes completes a code that
// changes no count after any of those leads, a block read from the initial state in which
// every high byte is a lead or a trail of a lead before it, and no pair is cut by the block's
// end, reads as ASCII and whole pairs: no count changes and the block ends in the initial
// state. In a run of bytes that are both leads and trails, the bytes at even distances from
// the run's start lead, so an odd run takes the byte after it as its last trail. With SSE2 a
// block's bytes are classified in one step; the portable loop gives the same masks.
#pragma once

#include <cstdint>

#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace detail {

// The bytes that may lead a pair (high bytes) and those that may end one: up to two ranges
// each, as first byte and width less one; a set of one range holds it twice.
struct ByteRanges {
    unsigned char lo[2] = {0, 0};
    unsigned char span[2] = {0, 0};
};

struct PairBytes {
    ByteRanges leads;
    ByteRanges trails;
};

// For the runs of set bits in the 16-bit `m`, the bits just past the runs of odd length (bit
// 16 for one that reaches the end). The start bit of each run is added to the run, which
// carries to the bit just past it; a run from an even start that ends at an odd place, or
// from an odd start at an even place, is odd.
inline uint32_t EndsOfOddRuns(uint32_t m) {
    constexpr uint32_t kEven = 0x15555;
    constexpr uint32_t kOdd = 0x0AAAA;
    const uint32_t starts = m & ~(m << 1);
    const uint32_t evenEnds = ((starts & kEven) + m) & ~m;
    const uint32_t oddEnds = ((starts & kOdd) + m) & ~m;
    return (evenEnds & kOdd) | (oddEnds & kEven);
}

inline bool InRange(unsigned char byte, unsigned char lo, unsigned char span) {
    return static_cast<unsigned char>(byte - lo) <= span;
}

#if defined(VARNEL_SSE2_STEPS)
// The bytes of `bytes` in `ranges`, as a 16-bit mask.
inline uint32_t InRanges16(__m128i bytes, const ByteRanges& ranges) {
    __m128i in = _mm_setzero_si128();
    for (int r = 0; r < 2; ++r) {
        // Unsigned compare of byte - lo against the width, by way of the unsigned minimum.
        const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(ranges.lo[r])));
        const __m128i span = _mm_set1_epi8(static_cast<char>(ranges.span[r]));
        in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(shifted, span), shifted));
    }
    return static_cast<uint32_t>(_mm_movemask_epi8(in));
}
#endif

// Whether the 16 bytes from `p` are ASCII and whole pairs, read from the initial state or,
// with `midPair`, just after a lead. On success `midPair` tells whether the block ends just
// after a lead (its last byte), as the next block then begins with that pair's trail.
inline bool IsPairBlock16(const unsigned char* p, const PairBytes& pairs, bool& midPair) {
    uint32_t high = 0;
    uint32_t leads = 0;
    uint32_t trails = 0;
#if defined(VARNEL_SSE2_STEPS)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    high = static_cast<uint32_t>(_mm_movemask_epi8(bytes));
    if (high == 0 && !midPair) return true;
    leads = InRanges16(bytes, pairs.leads) & high;
    trails = InRanges16(bytes, pairs.trails);
#else
    const auto in = [](unsigned char byte, const ByteRanges& ranges) {
        return InRange(byte, ranges.lo[0], ranges.span[0]) ||
               InRange(byte, ranges.lo[1], ranges.span[1]);
    };
    for (int i = 0; i < 16; ++i) {
        const uint32_t bit = 1u << i;
        high |= p[i] >= 0x80 ? bit : 0;
        leads |= p[i] >= 0x80 && in(p[i], pairs.leads) ? bit : 0;
        trails |= in(p[i], pairs.trails) ? bit : 0;
    }
#endif
    // The first byte ends the pair begun in the block before.
    const uint32_t first = midPair ? 1u : 0u;
    const uint32_t run = leads & trails & ~first;
    const uint32_t lastTrails = EndsOfOddRuns(run) | first;
    const uint32_t inBlock = lastTrails & 0xFFFF;
    if ((inBlock & ~trails) != 0 || (high & ~run & ~inBlock) != 0) return false;
    midPair = (lastTrails >> 16) != 0;
    return true;
}

}  // namespace detail
}  // namespace varnel

// Settles whole blocks of two-byte text for a grammar detector. Where each of a set of lead
// bytes leads from the initial state, and each of a set of trail bytes completes a code that
// changes no count after any of those leads, a block read from the initial state whose high
// bytes come in runs of even length, leads and trails in turn, reads as ASCII and whole pairs:
// no count changes and the block ends in the initial state. With SSE2 a block's bytes are
// classified in one step; the portable loop gives the same masks.
#pragma once

#include <cstdint>

#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace detail {

// The bytes that may lead a pair and those that may end one: up to two ranges of high bytes
// each, as first byte and width less one; an unused range is {0, 0}, which holds no high byte.
struct ByteRanges {
    unsigned char lo[2] = {0, 0};
    unsigned char span[2] = {0, 0};
};

struct PairBytes {
    ByteRanges leads;
    ByteRanges trails;
};

// The bits of the runs of set bits in the 16-bit `m` that stand at an even distance from
// their run's start, or 1 << 16 when some run has odd length. The start bit of each run is
// added to the run, which carries to the bit just past it: the runs from even starts are the
// bits that the carry clears, and a run from an even start that ends at an odd place (or from
// an odd start at an even place) is odd.
inline uint32_t FirstBytesOfEvenRuns(uint32_t m) {
    constexpr uint32_t kEven = 0x15555;
    constexpr uint32_t kOdd = 0x0AAAA;
    const uint32_t starts = m & ~(m << 1);
    const uint32_t evenCarried = (starts & kEven) + m;
    const uint32_t oddCarried = (starts & kOdd) + m;
    const uint32_t evenEnds = evenCarried & ~m;
    const uint32_t oddEnds = oddCarried & ~m;
    if (((evenEnds & kOdd) | (oddEnds & kEven)) != 0) return 1u << 16;
    const uint32_t evenRuns = m & ~evenCarried;
    return (evenRuns & kEven) | (m & ~evenRuns & kOdd);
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

// Whether the 16 bytes from `p`, read from the initial state, are ASCII and whole pairs: every
// run of high bytes has even length, a lead byte at each even distance from the run's start
// and a trail byte after it.
inline bool IsPairBlock16(const unsigned char* p, const PairBytes& pairs) {
    uint32_t high = 0;
    uint32_t leads = 0;
    uint32_t trails = 0;
#if defined(VARNEL_SSE2_STEPS)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    high = static_cast<uint32_t>(_mm_movemask_epi8(bytes));
    if (high == 0) return true;
    leads = InRanges16(bytes, pairs.leads);
    trails = InRanges16(bytes, pairs.trails);
#else
    const auto in = [](unsigned char byte, const ByteRanges& ranges) {
        return InRange(byte, ranges.lo[0], ranges.span[0]) ||
               InRange(byte, ranges.lo[1], ranges.span[1]);
    };
    for (int i = 0; i < 16; ++i) {
        if (p[i] < 0x80) continue;
        const uint32_t bit = 1u << i;
        high |= bit;
        leads |= in(p[i], pairs.leads) ? bit : 0;
        trails |= in(p[i], pairs.trails) ? bit : 0;
    }
    if (high == 0) return true;
#endif
    const uint32_t first = FirstBytesOfEvenRuns(high);
    const uint32_t second = high & ~first;
    return (first & ~leads) == 0 && (second & ~trails) == 0;
}

}  // namespace detail
}  // namespace varnel

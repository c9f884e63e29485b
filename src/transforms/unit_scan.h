// Finding the next unit a transform has to look at: most units of real text are ones a
// transform passes unchanged, and a run of them is copied at once. The SSE2 step tests eight
// units at a time; the portable loop after it gives the same answer, and is all there is when
// VARNEL_PORTABLE is defined or the target lacks SSE2.
#pragma once

#include <varnel/foundation/types.h>

#include <cstddef>
#include <cstdint>

#if !defined(VARNEL_PORTABLE) && defined(__SSE2__)
#include <emmintrin.h>
#define VARNEL_TRANSFORM_SSE2_STEPS 1
#endif

namespace varnel {
namespace detail {

// The units from `first` up to (not including) `limit` are the ones to look at.
struct UnitRange {
    ky_wchar first;
    ky_wchar limit;
};

template <std::size_t N>
bool InAnyRange(ky_wchar unit, const UnitRange (&ranges)[N]) {
    for (const UnitRange& r : ranges) {
        if (static_cast<uint16_t>(unit - r.first) < static_cast<uint16_t>(r.limit - r.first)) {
            return true;
        }
    }
    return false;
}

// The first unit of [p, stop) that lies in one of `ranges`, or `stop`.
template <std::size_t N>
const ky_wchar* SkipPlainUnits(const ky_wchar* p, const ky_wchar* stop,
                               const UnitRange (&ranges)[N]) {
#if VARNEL_TRANSFORM_SSE2_STEPS
    __m128i firsts[N];
    __m128i lasts[N];  // limit - first - 1: in range when unit - first, saturated, is at most it
    for (std::size_t i = 0; i < N; ++i) {
        firsts[i] = _mm_set1_epi16(static_cast<short>(ranges[i].first));
        lasts[i] = _mm_set1_epi16(static_cast<short>(ranges[i].limit - ranges[i].first - 1));
    }
    const __m128i zero = _mm_setzero_si128();
    for (; stop - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = zero;
        for (std::size_t i = 0; i < N; ++i) {
            const __m128i offset = _mm_sub_epi16(v, firsts[i]);
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(offset, lasts[i]), zero));
        }
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    while (p < stop && !InAnyRange(*p, ranges))
        ++p;
    return p;
}

// SkipPlainUnits that also copies the plain units it passes to `dst`, which must have room for
// stop - p units; units after the first special one may be written there too (as scratch that
// the caller overwrites). Scanning and copying in one pass reads the text once.
template <std::size_t N>
const ky_wchar* CopyPlainUnits(const ky_wchar* p, const ky_wchar* stop,
                               const UnitRange (&ranges)[N], ky_wchar* dst) {
#if VARNEL_TRANSFORM_SSE2_STEPS
    __m128i firsts[N];
    __m128i lasts[N];
    for (std::size_t i = 0; i < N; ++i) {
        firsts[i] = _mm_set1_epi16(static_cast<short>(ranges[i].first));
        lasts[i] = _mm_set1_epi16(static_cast<short>(ranges[i].limit - ranges[i].first - 1));
    }
    const __m128i zero = _mm_setzero_si128();
    const auto hits = [&](__m128i v) {
        __m128i hit = zero;
        for (std::size_t i = 0; i < N; ++i) {
            const __m128i offset = _mm_sub_epi16(v, firsts[i]);
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(offset, lasts[i]), zero));
        }
        return hit;
    };
    // Units below the lowest range are plain: one saturating subtraction per half settles most
    // steps of Latin text before the per-range tests run.
    ky_wchar lowest = 0xFFFF;
    for (const UnitRange& r : ranges)
        lowest = r.first < lowest ? r.first : lowest;
    const bool haveLowest = lowest != 0;
    const __m128i belowLowest = _mm_set1_epi16(static_cast<short>(lowest - 1));
    // Sixteen units a step while they last: one test of both halves' hits together.
    for (; stop - p >= 16; p += 16, dst += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), b);
        const __m128i over =
            _mm_or_si128(_mm_subs_epu16(a, belowLowest), _mm_subs_epu16(b, belowLowest));
        if (haveLowest && _mm_movemask_epi8(_mm_cmpeq_epi16(over, zero)) == 0xFFFF) continue;
        const __m128i hitA = hits(a);
        const __m128i hitB = hits(b);
        if (_mm_movemask_epi8(_mm_or_si128(hitA, hitB)) == 0) continue;
        const int maskA = _mm_movemask_epi8(hitA);
        if (maskA != 0) return p + __builtin_ctz(static_cast<unsigned>(maskA)) / 2;
        return p + 8 + __builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(hitB))) / 2;
    }
    for (; stop - p >= 8; p += 8, dst += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
        const int mask = _mm_movemask_epi8(hits(v));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    while (p < stop && !InAnyRange(*p, ranges))
        *dst++ = *p++;
    return p;
}

constexpr std::ptrdiff_t kUnitBlock = 8;

// The first unit of the lowest of `ranges`.
template <std::size_t N>
constexpr ky_wchar LowestFirst(const UnitRange (&ranges)[N]) {
    ky_wchar lowest = 0xFFFF;
    for (const UnitRange& r : ranges)
        lowest = r.first < lowest ? r.first : lowest;
    return lowest;
}

// Copies the kUnitBlock units from `p` to `dst` and returns one bit per unit (bit i for p[i])
// set where the unit lies in one of `ranges`.
template <std::size_t N>
uint32_t CopyBlockMarkingSpecialUnits(const ky_wchar* p, const UnitRange (&ranges)[N],
                                      ky_wchar* dst) {
#if VARNEL_TRANSFORM_SSE2_STEPS
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
    const __m128i zero = _mm_setzero_si128();
    // Units below the lowest range are plain: one saturating subtraction settles most blocks of
    // Latin text before the per-range tests run.
    const ky_wchar lowest = LowestFirst(ranges);
    const __m128i belowLowest = _mm_set1_epi16(static_cast<short>(lowest - 1));
    if (lowest != 0 &&
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, belowLowest), zero)) == 0xFFFF) {
        return 0;
    }
    __m128i hit = zero;
    for (const UnitRange& r : ranges) {
        const __m128i offset = _mm_sub_epi16(v, _mm_set1_epi16(static_cast<short>(r.first)));
        const __m128i last = _mm_set1_epi16(static_cast<short>(r.limit - r.first - 1));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(offset, last), zero));
    }
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(hit, zero)));
#else
    uint32_t marks = 0;
    for (std::ptrdiff_t i = 0; i < kUnitBlock; ++i) {
        dst[i] = p[i];
        marks |= static_cast<uint32_t>(InAnyRange(p[i], ranges)) << i;
    }
    return marks;
#endif
}

}  // namespace detail
}  // namespace varnel

/*
 * Counts bytes and escape sequences over 64-byte blocks: a comparison gives one mask bit per byte,
 * and a population count adds up the set bits. The public functions ask Avx512BwSteps() before
 * entering code compiled for AVX-512 BW. Otherwise they return 0 and leave `p` unmoved, so the
 * caller still has everything from `p` on to count.
 */
#include "detect/wide_scans.h"

#include <cstddef>

#include "encodings/dispatched_intrinsics.h"
#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

namespace varnel {
namespace detail {

#if defined(VARNEL_X86_DISPATCHED_STEPS)

namespace {

constexpr std::ptrdiff_t kBlock = 64;

__attribute__((target("avx512bw,popcnt"))) int32_t HighBytesOfBlocks(const unsigned char*& p,
                                                                     const unsigned char* end) {
    int32_t count = 0;
    for (; end - p >= kBlock; p += kBlock)
        count += __builtin_popcountll(_mm512_movepi8_mask(_mm512_loadu_si512(p)));
    return count;
}

__attribute__((target("avx512bw,popcnt"))) inline __mmask64 Is(__m512i v, char c) {
    return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c));
}

__attribute__((target("avx512bw,popcnt"))) int32_t JPDesignationsOfBlocks(
    const unsigned char*& p, const unsigned char* end) {
    int32_t count = 0;
    // The load at p + 2 reads up to p + 65, so 66 bytes must remain: with 130 bytes left two
    // blocks are taken, with 129 only one.
    for (; end - p >= kBlock + 2; p += kBlock) {
        const __mmask64 escapes = Is(_mm512_loadu_si512(p), 0x1B);
        if (escapes == 0) continue;
        // Loading again one and two bytes further on lines up the masks: bit i of each describes
        // the sequence that starts at p + i, even if it runs into the next block.
        const __m512i second = _mm512_loadu_si512(p + 1);
        const __m512i third = _mm512_loadu_si512(p + 2);
        const __mmask64 roman = Is(second, '(') & Is(third, 'J');
        const __mmask64 kanji = Is(second, '$') & (Is(third, '@') | Is(third, 'B'));
        count += __builtin_popcountll(escapes & (roman | kanji));
    }
    return count;
}

}  // namespace

int32_t CountHighBytesWide(const unsigned char*& p, const unsigned char* end) {
    return Avx512BwSteps() ? HighBytesOfBlocks(p, end) : 0;
}

int32_t CountJPDesignationsWide(const unsigned char*& p, const unsigned char* end) {
    return Avx512BwSteps() ? JPDesignationsOfBlocks(p, end) : 0;
}

#else

int32_t CountHighBytesWide(const unsigned char*&, const unsigned char*) {
    return 0;
}

int32_t CountJPDesignationsWide(const unsigned char*&, const unsigned char*) {
    return 0;
}

#endif

}  // namespace detail
}  // namespace varnel

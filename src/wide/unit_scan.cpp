#include "wide/unit_scan.h"

#include <cstdint>

#if !defined(VARNEL_PORTABLE) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNEL_UNIT_SCAN_VECTORS 1
#include <immintrin.h>
#endif

namespace varnel {
namespace detail {

std::size_t UnitLengthPortable(const ky_wchar* s) {
    std::size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

const ky_wchar* FindUnitOrEndPortable(const ky_wchar* s, ky_wchar unit) {
    while (*s != 0 && *s != unit)
        ++s;
    return s;
}

std::size_t FirstDifferenceOrEndPortable(const ky_wchar* a, const ky_wchar* b) {
    std::size_t i = 0;
    while (a[i] == b[i] && a[i] != 0)
        ++i;
    return i;
}

#if defined(VARNEL_UNIT_SCAN_VECTORS)
namespace {

// The scans read whole aligned blocks, so they may read past the terminator, but never into
// the next page: an aligned block lies in one page. Such reads are outside the string as the
// address sanitizer sees it, which is why these functions are not instrumented.
#define VARNEL_WHOLE_BLOCKS __attribute__((no_sanitize_address))

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool kAvx2 = HasAvx2();

std::size_t Units(const char* from, const ky_wchar* start) {
    return static_cast<std::size_t>(from - reinterpret_cast<const char*>(start)) / 2;
}

// Bits of `mask` (one per byte of a block at `block`) for the bytes before `start` cleared.
uint32_t FromStart(uint32_t mask, const char* block, const ky_wchar* start) {
    return mask & (~0u << (reinterpret_cast<const char*>(start) - block));
}

// The first unit equal to `unit` (with `zeroToo`, or 0), scanning aligned 32-byte blocks,
// four at a time once the blocks are 128-byte aligned.
template <bool kZeroToo>
__attribute__((target("avx2"))) inline uint32_t HitsAvx2(__m256i v, __m256i wanted) {
    __m256i eq = _mm256_cmpeq_epi16(v, wanted);
    if (kZeroToo) eq = _mm256_or_si256(eq, _mm256_cmpeq_epi16(v, _mm256_setzero_si256()));
    return static_cast<uint32_t>(_mm256_movemask_epi8(eq));
}

template <bool kZeroToo>
__attribute__((target("avx2"))) VARNEL_WHOLE_BLOCKS const char* FindAvx2(const ky_wchar* s,
                                                                         ky_wchar unit) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wanted = _mm256_set1_epi16(static_cast<short>(unit));
    auto hits = [wanted](__m256i v) __attribute__((target("avx2"))) {
        return HitsAvx2<kZeroToo>(v, wanted);
    };
    const char* p = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(s) & ~uintptr_t{31});
    uint32_t mask = FromStart(hits(_mm256_load_si256(reinterpret_cast<const __m256i*>(p))), p, s);
    while (mask == 0 && (reinterpret_cast<uintptr_t>(p + 32) & 127) != 0) {
        p += 32;
        mask = hits(_mm256_load_si256(reinterpret_cast<const __m256i*>(p)));
    }
    if (mask != 0) return p + __builtin_ctz(mask);
    for (p += 32;; p += 128) {
        const __m256i* v = reinterpret_cast<const __m256i*>(p);
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(_mm256_load_si256(v), wanted),
                                            _mm256_cmpeq_epi16(_mm256_load_si256(v + 1), wanted)),
                            _mm256_or_si256(_mm256_cmpeq_epi16(_mm256_load_si256(v + 2), wanted),
                                            _mm256_cmpeq_epi16(_mm256_load_si256(v + 3), wanted)));
        __m256i found = any;
        if (kZeroToo) {
            const __m256i low = _mm256_min_epu16(
                _mm256_min_epu16(_mm256_load_si256(v), _mm256_load_si256(v + 1)),
                _mm256_min_epu16(_mm256_load_si256(v + 2), _mm256_load_si256(v + 3)));
            found = _mm256_or_si256(found, _mm256_cmpeq_epi16(low, zero));
        }
        if (_mm256_movemask_epi8(found) == 0) continue;
        for (int i = 0; i < 4; ++i) {
            mask = hits(_mm256_load_si256(v + i));
            if (mask != 0) return p + 32 * i + __builtin_ctz(mask);
        }
    }
}

template <bool kZeroToo>
VARNEL_WHOLE_BLOCKS const char* FindSse2(const ky_wchar* s, ky_wchar unit) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    auto hits = [&](__m128i v) {
        __m128i eq = _mm_cmpeq_epi16(v, wanted);
        if (kZeroToo) eq = _mm_or_si128(eq, _mm_cmpeq_epi16(v, zero));
        return static_cast<uint32_t>(_mm_movemask_epi8(eq));
    };
    const char* p = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(s) & ~uintptr_t{15});
    uint32_t mask = FromStart(hits(_mm_load_si128(reinterpret_cast<const __m128i*>(p))), p, s);
    while (mask == 0) {
        p += 16;
        mask = hits(_mm_load_si128(reinterpret_cast<const __m128i*>(p)));
    }
    return p + __builtin_ctz(mask);
}

// Odd addresses are not 16-bit aligned: the blocks would pair the wrong bytes.
bool Aligned(const ky_wchar* s) {
    return (reinterpret_cast<uintptr_t>(s) & 1) == 0;
}

// Whether a block of `bytes` at p could run into the next page.
bool NearPageEnd(const ky_wchar* p, uintptr_t bytes) {
    return (reinterpret_cast<uintptr_t>(p) & 4095) > 4096 - bytes;
}

// Units at which a and b agree and a goes on, as one bit per byte of the block at offset i.
__attribute__((target("avx2"))) VARNEL_WHOLE_BLOCKS inline __m256i AgreeAvx2(const ky_wchar* a,
                                                                             const ky_wchar* b) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return _mm256_andnot_si256(_mm256_cmpeq_epi16(va, _mm256_setzero_si256()),
                               _mm256_cmpeq_epi16(va, vb));
}

// Units where a and b differ or a ends, as zero units: equal units become all ones, so the
// unsigned minimum keeps a's unit there and gives zero wherever they differ.
__attribute__((target("avx2"))) inline __m256i StopsAvx2(__m256i va, __m256i vb) {
    return _mm256_min_epu16(va, _mm256_cmpeq_epi16(va, vb));
}

// Compares one unit at a time from i; the index of the first stop, or `to` if there is none.
std::size_t DifferenceOneByOne(const ky_wchar* a, const ky_wchar* b, std::size_t i,
                               std::size_t to) {
    for (; i < to; ++i) {
        if (a[i] != b[i] || a[i] == 0) return i;
    }
    return to;
}

// The index of the first stop in the 64 units at a + i, known to hold one.
__attribute__((target("avx2"))) VARNEL_WHOLE_BLOCKS inline std::size_t FirstStopAvx2(
    const ky_wchar* a, const ky_wchar* b, std::size_t i) {
    for (std::size_t j = i;; j += 16) {
        const uint32_t mask = ~static_cast<uint32_t>(_mm256_movemask_epi8(AgreeAvx2(a + j, b + j)));
        if (mask != 0) return j + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
    }
}

// Whether the 64 units at a + i and b + i agree and a goes on through them.
__attribute__((target("avx2"))) VARNEL_WHOLE_BLOCKS inline bool AllAgreeAvx2(const ky_wchar* a,
                                                                             const ky_wchar* b,
                                                                             std::size_t i) {
    const __m256i* va = reinterpret_cast<const __m256i*>(a + i);
    const __m256i* vb = reinterpret_cast<const __m256i*>(b + i);
    const __m256i low = _mm256_min_epu16(
        _mm256_min_epu16(StopsAvx2(_mm256_loadu_si256(va), _mm256_loadu_si256(vb)),
                         StopsAvx2(_mm256_loadu_si256(va + 1), _mm256_loadu_si256(vb + 1))),
        _mm256_min_epu16(StopsAvx2(_mm256_loadu_si256(va + 2), _mm256_loadu_si256(vb + 2)),
                         StopsAvx2(_mm256_loadu_si256(va + 3), _mm256_loadu_si256(vb + 3))));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi16(low, _mm256_setzero_si256())) == 0;
}

// Blocks of 64 units of both strings at the same offset, one combined test per block. Once a
// is aligned to the 128-byte block, its blocks never cross a page, so only b's are checked:
// where b's block could run into the next page, its units are compared one by one instead.
// An odd a cannot be aligned, and both strings are checked at every block.
__attribute__((target("avx2"))) VARNEL_WHOLE_BLOCKS std::size_t DifferenceAvx2(const ky_wchar* a,
                                                                               const ky_wchar* b) {
    const bool alignable = Aligned(a);
    std::size_t i = 0;
    if (alignable) {
        const std::size_t head = ((128 - (reinterpret_cast<uintptr_t>(a) & 127)) & 127) / 2;
        if (head != 0) {
            if (NearPageEnd(a, 128) || NearPageEnd(b, 128)) {
                i = DifferenceOneByOne(a, b, 0, head);
                if (i < head) return i;
            } else {
                if (!AllAgreeAvx2(a, b, 0)) return FirstStopAvx2(a, b, 0);
                i = head;
            }
        }
    }
    for (;; i += 64) {
        if ((!alignable && NearPageEnd(a + i, 128)) || NearPageEnd(b + i, 128)) {
            const std::size_t j = DifferenceOneByOne(a, b, i, i + 64);
            if (j < i + 64) return j;
            continue;
        }
        if (!AllAgreeAvx2(a, b, i)) return FirstStopAvx2(a, b, i);
    }
}

VARNEL_WHOLE_BLOCKS std::size_t DifferenceSse2(const ky_wchar* a, const ky_wchar* b) {
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t i = 0;; i += 8) {
        if (NearPageEnd(a + i, 16) || NearPageEnd(b + i, 16)) {
            for (std::size_t j = i; j < i + 8; ++j) {
                if (a[j] != b[j] || a[j] == 0) return j;
            }
            continue;
        }
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i same = _mm_cmpeq_epi16(va, vb);
        const __m128i end = _mm_cmpeq_epi16(va, zero);
        const uint32_t mask =
            ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(end, same))) & 0xFFFF;
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
    }
}

}  // namespace

std::size_t UnitLength(const ky_wchar* s) {
    if (!Aligned(s)) return UnitLengthPortable(s);
    return Units(kAvx2 ? FindAvx2<false>(s, 0) : FindSse2<false>(s, 0), s);
}

const ky_wchar* FindUnitOrEnd(const ky_wchar* s, ky_wchar unit) {
    if (!Aligned(s)) return FindUnitOrEndPortable(s, unit);
    return s + Units(kAvx2 ? FindAvx2<true>(s, unit) : FindSse2<true>(s, unit), s);
}

std::size_t FirstDifferenceOrEnd(const ky_wchar* a, const ky_wchar* b) {
    return kAvx2 ? DifferenceAvx2(a, b) : DifferenceSse2(a, b);
}

#else

std::size_t UnitLength(const ky_wchar* s) {
    return UnitLengthPortable(s);
}

const ky_wchar* FindUnitOrEnd(const ky_wchar* s, ky_wchar unit) {
    return FindUnitOrEndPortable(s, unit);
}

std::size_t FirstDifferenceOrEnd(const ky_wchar* a, const ky_wchar* b) {
    return FirstDifferenceOrEndPortable(a, b);
}

#endif

}  // namespace detail
}  // namespace varnel

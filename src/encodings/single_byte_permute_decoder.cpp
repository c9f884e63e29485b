#include "encodings/single_byte_permute_decoder.h"

#include "encodings/dispatched_intrinsics.h"
#include "encodings/single_byte_table_set.h"
#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

namespace varnel {
namespace detail {

bool PermuteDecodeAvailable() {
    return Avx512BwSteps();
}

#if defined(VARNEL_X86_DISPATCHED_STEPS)

namespace {

constexpr std::ptrdiff_t kStep = 32;

// The sixty-four units of `direct` from `first` on, as two registers of a word permute.
struct Quarter {
    __m512i low;
    __m512i high;
};

__attribute__((target("avx512bw"))) Quarter LoadQuarter(const ky_wchar* direct, int first) {
    return {_mm512_loadu_si512(direct + first), _mm512_loadu_si512(direct + first + 32)};
}

// Each lane's unit in the quarter its bits 0 to 5 index (the quarter is picked by the caller).
__attribute__((target("avx512bw"))) __m512i LookUp(const Quarter& q, __m512i lanes) {
    return _mm512_permutex2var_epi16(q.low, lanes, q.high);
}

// The low `count` (below 64) lanes of a mask. A short string or the tail of a long one takes
// one masked step instead of a loop over its bytes: masked lanes neither fault nor store.
__attribute__((target("avx512bw"))) __mmask64 FirstLanes(std::ptrdiff_t count) {
    return (uint64_t{1} << count) - 1;
}

// The lanes of `units` that the identity span does not narrow: a unit with a bit of `outside`
// set, or the sentinel's byte.
__attribute__((target("avx512bw"))) __mmask32 StrayUnits(__m512i units, __m512i outside,
                                                         __m512i excluded) {
    return _mm512_test_epi16_mask(units, outside) | _mm512_cmpeq_epi16_mask(units, excluded);
}

// The units of the thirty-two bytes in `lanes` (widened), where bit 7 of a byte picks the
// upper or lower half of the table and bit 6 the quarter within it; with ASCII decoding to
// itself the lower half is the widened byte.
struct DecodeTable {
    Quarter q[4];
    bool asciiIdentity;

    __attribute__((target("avx512bw"))) __m512i Units(__m512i lanes) const {
        const __mmask32 upper = _mm512_test_epi16_mask(lanes, _mm512_set1_epi16(0x80));
        const __mmask32 odd = _mm512_test_epi16_mask(lanes, _mm512_set1_epi16(0x40));
        __m512i units = lanes;
        if (upper != 0) {
            const __m512i above =
                _mm512_mask_mov_epi16(LookUp(q[2], lanes), odd, LookUp(q[3], lanes));
            units = _mm512_mask_mov_epi16(units, upper, above);
        }
        if (!asciiIdentity && upper != 0xFFFFFFFFu) {
            const __m512i below =
                _mm512_mask_mov_epi16(LookUp(q[0], lanes), odd, LookUp(q[1], lanes));
            units = _mm512_mask_mov_epi16(units, static_cast<__mmask32>(~upper), below);
        }
        return units;
    }
};

}  // namespace

__attribute__((target("avx512bw"))) void PermuteDecodeBlocks(const ky_wchar* direct,
                                                             bool asciiIdentity, bool holes,
                                                             const unsigned char*& in,
                                                             const unsigned char* stop,
                                                             ky_wchar*& out) {
    const DecodeTable table{{LoadQuarter(direct, 0), LoadQuarter(direct, 64),
                             LoadQuarter(direct, 128), LoadQuarter(direct, 192)},
                            asciiIdentity};
    const __m512i none = _mm512_set1_epi16(static_cast<short>(kNoCharacter));
    const unsigned char* p = in;
    ky_wchar* o = out;
    for (; stop - p >= kStep; p += kStep, o += kStep) {
        const __m512i units = table.Units(
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))));
        if (holes && _mm512_cmpeq_epi16_mask(units, none) != 0) break;
        _mm512_storeu_si512(o, units);
    }
    const std::ptrdiff_t left = stop - p;
    if (left > 0 && left < kStep) {
        const auto lanes = static_cast<__mmask32>(FirstLanes(left));
        const __m512i units = table.Units(_mm512_cvtepu8_epi16(
            _mm512_castsi512_si256(_mm512_maskz_loadu_epi8(FirstLanes(left), p))));
        if (!holes || (_mm512_cmpeq_epi16_mask(units, none) & lanes) == 0) {
            _mm512_mask_storeu_epi16(o, lanes, units);
            p += left;
            o += left;
        }
    }
    in = p;
    out = o;
}

__attribute__((target("avx512bw"))) void WidenWideBlocks(const unsigned char*& in,
                                                         const unsigned char* stop,
                                                         ky_wchar*& out) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    for (; stop - p >= 2 * kStep; p += 2 * kStep, o += 2 * kStep) {
        const __m512i bytes = _mm512_loadu_si512(p);
        _mm512_storeu_si512(o, _mm512_cvtepu8_epi16(_mm512_castsi512_si256(bytes)));
        _mm512_storeu_si512(o + kStep, _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(bytes, 1)));
    }
    const std::ptrdiff_t left = stop - p;
    if (left > 0) {
        const __mmask64 lanes = FirstLanes(left);
        const __m512i bytes = _mm512_maskz_loadu_epi8(lanes, p);
        _mm512_mask_storeu_epi16(o, static_cast<__mmask32>(lanes),
                                 _mm512_cvtepu8_epi16(_mm512_castsi512_si256(bytes)));
        if (left > kStep)
            _mm512_mask_storeu_epi16(o + kStep, static_cast<__mmask32>(lanes >> kStep),
                                     _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(bytes, 1)));
        p += left;
        o += left;
    }
    in = p;
    out = o;
}

__attribute__((target("avx512bw"))) void NarrowWideBlocks(const ky_wchar*& in, const ky_wchar* stop,
                                                          unsigned char*& out, uint32_t span,
                                                          uint8_t sentinel) {
    const __m512i outside = _mm512_set1_epi16(static_cast<short>(span == 128 ? 0xFF80 : 0xFF00));
    const __m512i excluded = _mm512_set1_epi16(sentinel);
    const ky_wchar* p = in;
    unsigned char* o = out;
    for (; stop - p >= kStep; p += kStep, o += kStep) {
        const __m512i units = _mm512_loadu_si512(p);
        if (StrayUnits(units, outside, excluded) != 0) break;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm512_cvtepi16_epi8(units));
    }
    const std::ptrdiff_t left = stop - p;
    if (left > 0 && left < kStep) {
        const auto lanes = static_cast<__mmask32>(FirstLanes(left));
        const __m512i units = _mm512_maskz_loadu_epi16(lanes, p);
        if ((StrayUnits(units, outside, excluded) & lanes) == 0) {
            _mm512_mask_cvtepi16_storeu_epi8(o, lanes, units);
            p += left;
            o += left;
        }
    }
    in = p;
    out = o;
}

#else

void WidenWideBlocks(const unsigned char*&, const unsigned char*, ky_wchar*&) {}

void NarrowWideBlocks(const ky_wchar*&, const ky_wchar*, unsigned char*&, uint32_t, uint8_t) {}

void PermuteDecodeBlocks(const ky_wchar*, bool, bool, const unsigned char*&, const unsigned char*,
                         ky_wchar*&) {}

#endif

}  // namespace detail
}  // namespace varnel

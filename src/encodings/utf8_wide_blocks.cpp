#include "encodings/utf8_wide_blocks.h"

#include <algorithm>

#include "encodings/dispatched_intrinsics.h"
#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

namespace varnel {
namespace detail {

bool Utf8WideBlocksAvailable() {
#if defined(VARNEL_X86_DISPATCHED_STEPS)
    // The steps of short strings work on 128- and 256-bit registers too.
    static const bool available = Avx512Vbmi2Steps() && __builtin_cpu_supports("avx512vl");
    return available;
#else
    return false;
#endif
}

#if defined(VARNEL_X86_DISPATCHED_STEPS)

#define VARNEL_WIDE_TARGET __attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2")))

namespace {

constexpr std::ptrdiff_t kDecodeStep = 32;
constexpr uint64_t kWindow = 0xFFFFFFFFu;

VARNEL_WIDE_TARGET inline __m512i Bytes(int value) {
    return _mm512_set1_epi8(static_cast<char>(value));
}

VARNEL_WIDE_TARGET inline __m512i Words(int value) {
    return _mm512_set1_epi16(static_cast<short>(value));
}

VARNEL_WIDE_TARGET inline __m512i Widen(__m512i bytes) {
    return _mm512_cvtepu8_epi16(_mm512_castsi512_si256(bytes));
}

// The units of the sequences starting in the first 32 bytes of `b`, whose next two bytes are
// those of `next` and `after`, compressed to the bytes that `starts` marks; `lead2` and `lead3`
// mark the leads of two- and three-byte sequences.
VARNEL_WIDE_TARGET inline __m512i Assemble(__m512i b, __m512i next, __m512i after, uint64_t lead2,
                                           uint64_t lead3, uint64_t starts) {
    const __m512i first = Widen(b);
    const __m512i second = _mm512_and_si512(Widen(next), Words(0x3F));
    const __m512i third = _mm512_and_si512(Widen(after), Words(0x3F));
    const __m512i two =
        _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(first, Words(0x1F)), 6), second);
    const __m512i three = _mm512_or_si512(
        _mm512_or_si512(_mm512_slli_epi16(first, 12), _mm512_slli_epi16(second, 6)), third);
    __m512i mixed = _mm512_mask_mov_epi16(first, static_cast<__mmask32>(lead2), two);
    mixed = _mm512_mask_mov_epi16(mixed, static_cast<__mmask32>(lead3), three);
    return _mm512_maskz_compress_epi16(static_cast<__mmask32>(starts), mixed);
}

// The bytes of `v` that continue a sequence.
VARNEL_WIDE_TARGET inline uint64_t ContinuationBytes(__m512i v) {
    return _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, Bytes(0xC0)), Bytes(0x80));
}

// The bytes of `b` that lead a two-byte sequence: C2 to DF, as C0 and C1 only begin overlong
// forms.
VARNEL_WIDE_TARGET inline uint64_t TwoByteLeads(__m512i b) {
    return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(b, Bytes(0xC2)), Bytes(0xE0 - 0xC2));
}

VARNEL_WIDE_TARGET inline uint64_t ThreeByteLeads(__m512i b) {
    return _mm512_cmpeq_epi8_mask(_mm512_and_si512(b, Bytes(0xF0)), Bytes(0xE0));
}

// The bytes that the leads in `lead2` and `lead3` take as their continuations.
inline uint64_t Claimed(uint64_t lead2, uint64_t lead3) {
    return (lead2 << 1) | (lead3 << 1) | (lead3 << 2);
}

// Each byte of `b` replaced by the one `distance` bytes on, wrapping past the 64th.
VARNEL_WIDE_TARGET inline __m512i BytesOn(__m512i b, int distance) {
    const __m512i indices = _mm512_set_epi8(
        63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
        40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
        17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm512_permutexvar_epi8(_mm512_add_epi8(indices, Bytes(distance)), b);
}

// The leads E0 and ED among `b` whose next byte makes an overlong form or a surrogate: E0
// must go on with A0 or more, ED with less.
VARNEL_WIDE_TARGET inline uint64_t BadThreeByteLeads(__m512i b, __m512i next) {
    const uint64_t low = _mm512_cmplt_epu8_mask(next, Bytes(0xA0));
    const uint64_t e0 = _mm512_cmpeq_epi8_mask(b, Bytes(0xE0));
    const uint64_t ed = _mm512_cmpeq_epi8_mask(b, Bytes(0xED));
    return (e0 & low) | (ed & ~low);
}

// The 32 bytes of `v` from byte 32 on, in the low half.
VARNEL_WIDE_TARGET inline __m512i UpperHalf(__m512i v) {
    return _mm512_castsi256_si512(_mm512_extracti64x4_epi64(v, 1));
}

// The units of the sequences that start in `window` (a mask of the first bytes of the 64 in
// `b`, at most 32) and the continuation bytes after it that finish the last of them, compressed
// into `units`; false when the window has anything the exact loop must judge. `starts` and
// `claimed` name the bytes that begin a sequence and the ones that continue one. With
// `kAsciiFirst` an all-ASCII window is taken before anything else: in long text such windows
// come in runs and the branch pays, where short mixed strings would mispredict it.
template <bool kAsciiFirst>
VARNEL_WIDE_TARGET inline bool DecodeWindow(__m512i b, uint64_t window, __m512i& units,
                                            uint64_t& starts, uint64_t& claimed) {
    const uint64_t ascii = ~_mm512_movepi8_mask(b);
    if (kAsciiFirst && (ascii & window) == window) {
        units = Widen(b);
        starts = window;
        claimed = 0;
        return true;
    }
    const uint64_t cont = ContinuationBytes(b);
    const uint64_t lead2 = TwoByteLeads(b) & window;
    const uint64_t lead3 = ThreeByteLeads(b) & window;
    starts = (ascii & window) | lead2 | lead3;
    claimed = Claimed(lead2, lead3);
    // Every byte of the window starts a sequence or continues one begun in it, and the
    // sequences crossing its end are finished after it.
    if (((starts | claimed) & window) != window || (cont & window) != (claimed & window) ||
        (claimed & ~cont) != 0)
        return false;
    const __m512i next = BytesOn(b, 1);
    const __m512i after = BytesOn(b, 2);
    if ((BadThreeByteLeads(b, next) & window) != 0) return false;
    units = Assemble(b, next, after, lead2, lead3, starts);
    return true;
}

// One step: the 32 bytes at `p` and the continuation bytes after them that finish their last
// sequence; false (nothing written) when the step has anything the exact loop must judge.
// Writes 32 units: those past the step's are scratch inside the room.
VARNEL_WIDE_TARGET inline bool DecodeStep(const unsigned char*& p, ky_wchar*& o) {
    __m512i units;
    uint64_t starts;
    uint64_t claimed;
    if (!DecodeWindow<true>(_mm512_loadu_si512(p), kWindow, units, starts, claimed)) return false;
    _mm512_storeu_si512(o, units);
    p += kDecodeStep + __builtin_popcountll(claimed & ~kWindow);
    o += __builtin_popcountll(starts);
    return true;
}

// A step of 64 bytes of long input, with the continuation bytes after them that finish their
// last sequence (read from the loads one and two bytes on, so 66 bytes must be readable): twice
// the bytes of DecodeStep for one test of the whole. Writes 64 units; those past the step's are
// scratch inside the room.
VARNEL_WIDE_TARGET inline bool DecodeWholeStep(const unsigned char*& p, ky_wchar*& o) {
    const __m512i b = _mm512_loadu_si512(p);
    const uint64_t ascii = ~_mm512_movepi8_mask(b);
    if (ascii == ~uint64_t{0}) {
        _mm512_storeu_si512(o, Widen(b));
        _mm512_storeu_si512(o + 32, Widen(UpperHalf(b)));
        p += 64;
        o += 64;
        return true;
    }
    const __m512i next = _mm512_loadu_si512(p + 1);
    const __m512i after = _mm512_loadu_si512(p + 2);
    const uint64_t cont = ContinuationBytes(b);
    const uint64_t lead2 = TwoByteLeads(b);
    const uint64_t lead3 = ThreeByteLeads(b);
    const uint64_t starts = ascii | lead2 | lead3;
    const uint64_t claimed = Claimed(lead2, lead3);
    if ((starts | claimed) != ~uint64_t{0} || cont != claimed) return false;
    // The sequences that cross the end: their bytes past it must be continuation bytes.
    const uint64_t nextCont = ContinuationBytes(next);
    const uint64_t afterCont = ContinuationBytes(after);
    const uint64_t needNext = (lead2 | lead3) & (uint64_t{1} << 63);
    const uint64_t needAfter = lead3 & (uint64_t{3} << 62);
    if ((needNext & ~nextCont) != 0 || (needAfter & ~afterCont) != 0) return false;
    if (BadThreeByteLeads(b, next) != 0) return false;
    const __m512i firstUnits = Assemble(b, next, after, lead2, lead3, starts);
    const __m512i secondUnits = Assemble(UpperHalf(b), UpperHalf(next), UpperHalf(after),
                                         lead2 >> 32, lead3 >> 32, starts >> 32);
    const int firstCount = __builtin_popcount(static_cast<uint32_t>(starts));
    _mm512_storeu_si512(o, firstUnits);
    _mm512_storeu_si512(o + firstCount, secondUnits);
    p += 64 + (needNext >> 63) + __builtin_popcountll(needAfter);
    o += __builtin_popcountll(starts);
    return true;
}

// A step over what is left when that is less than a whole load: the bytes past `inEnd` are
// not read, and read as zero, so a sequence cut by the end is not whole and the window is
// refused. Where the room holds a whole store it writes one (units past the step's are scratch
// inside the room): a masked store costs far more on some processors.
VARNEL_WIDE_TARGET inline bool DecodeLastStep(const unsigned char*& p, const unsigned char* inEnd,
                                              ky_wchar*& o, const ky_wchar* outEnd) {
    const std::ptrdiff_t left = inEnd - p;
    const uint64_t loaded = left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
    const uint64_t window = left >= kDecodeStep ? kWindow : loaded;
    __m512i units;
    uint64_t starts;
    uint64_t claimed;
    if (!DecodeWindow<false>(_mm512_maskz_loadu_epi8(loaded, p), window, units, starts, claimed))
        return false;
    const int written = __builtin_popcountll(starts);
    if (written <= 16 && outEnd - o >= 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm512_castsi512_si256(units));
    } else if (outEnd - o >= kDecodeStep) {
        _mm512_storeu_si512(o, units);
    } else {
        _mm512_mask_storeu_epi16(o, static_cast<__mmask32>((uint64_t{1} << written) - 1), units);
    }
    p += __builtin_popcountll(window) + __builtin_popcountll(claimed & ~window);
    o += written;
    return true;
}

// The bytes of the first `count` of the sixteen units in `c` (one a 32-bit lane), compressed
// into `bytes`; how many there are.
VARNEL_WIDE_TARGET inline int EncodeLanes(__m512i c, int count, __m512i& bytes) {
    const __m512i low6 = _mm512_set1_epi32(0x3F);
    const __m512i mark = _mm512_set1_epi32(0x80);
    const __mmask16 two = _mm512_cmpge_epu32_mask(c, _mm512_set1_epi32(0x80));
    const __mmask16 three = _mm512_cmpge_epu32_mask(c, _mm512_set1_epi32(0x800));
    const __m512i last = _mm512_or_si512(_mm512_and_si512(c, low6), mark);
    const __m512i middle = _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi32(c, 6), low6), mark);
    const __m512i lead2 = _mm512_or_si512(_mm512_srli_epi32(c, 6), _mm512_set1_epi32(0xC0));
    const __m512i lead3 = _mm512_or_si512(_mm512_srli_epi32(c, 12), _mm512_set1_epi32(0xE0));
    const __m512i as2 = _mm512_or_si512(lead2, _mm512_slli_epi32(last, 8));
    const __m512i as3 = _mm512_or_si512(
        lead3, _mm512_or_si512(_mm512_slli_epi32(middle, 8), _mm512_slli_epi32(last, 16)));
    __m512i mixed = _mm512_mask_mov_epi32(c, two, as2);
    mixed = _mm512_mask_mov_epi32(mixed, three, as3);
    // The top bit of each byte a lane writes, for the compressing mask.
    __m512i used = _mm512_mask_mov_epi32(mark, two, _mm512_set1_epi32(0x8080));
    used = _mm512_mask_mov_epi32(used, three, _mm512_set1_epi32(0x808080));
    used = _mm512_maskz_mov_epi32(static_cast<__mmask16>((1u << count) - 1), used);
    const uint64_t keep = _mm512_movepi8_mask(used);
    bytes = _mm512_maskz_compress_epi8(keep, mixed);
    return __builtin_popcountll(keep);
}

// Sixteen units at `p`, the first `count` of them encoded into `o` (64 bytes of room).
VARNEL_WIDE_TARGET inline int EncodeSixteen(const ky_wchar* p, int count, unsigned char* o) {
    __m512i bytes;
    const int written =
        EncodeLanes(_mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))),
                    count, bytes);
    _mm512_storeu_si512(o, bytes);
    return written;
}

// Input of 33 to 64 bytes in one step of both halves of a load: the second half's units do
// not wait for the count of the first's. A sequence that the end cuts reads zero bytes past it
// and is refused, as is one whose lead is among the last bytes of a whole 64.
VARNEL_WIDE_TARGET inline bool DecodeShortStep(const unsigned char*& p, const unsigned char* inEnd,
                                               ky_wchar*& o, const ky_wchar* outEnd) {
    const std::ptrdiff_t left = inEnd - p;
    const uint64_t window = left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
    const __m512i b = _mm512_maskz_loadu_epi8(window, p);
    const uint64_t ascii = ~_mm512_movepi8_mask(b) & window;
    const uint64_t cont = ContinuationBytes(b);
    const uint64_t lead2 = TwoByteLeads(b);
    const uint64_t lead3 = ThreeByteLeads(b);
    const uint64_t starts = ascii | lead2 | lead3;
    const uint64_t claimed = Claimed(lead2, lead3);
    const uint64_t crossing = (lead2 >> 63) | (lead3 >> 62);
    if ((starts | claimed) != window || cont != claimed || crossing != 0) return false;
    // Past the 64th byte the bytes wrap, which only the refused leads above would read.
    const __m512i next = BytesOn(b, 1);
    const __m512i after = BytesOn(b, 2);
    if (BadThreeByteLeads(b, next) != 0) return false;
    const __m512i firstUnits = Assemble(b, next, after, lead2, lead3, starts);
    const __m512i secondUnits = Assemble(UpperHalf(b), UpperHalf(next), UpperHalf(after),
                                         lead2 >> 32, lead3 >> 32, starts >> 32);
    const int firstCount = __builtin_popcount(static_cast<uint32_t>(starts));
    const int secondCount = __builtin_popcount(static_cast<uint32_t>(starts >> 32));
    if (outEnd - o >= 2 * kDecodeStep) {
        _mm512_storeu_si512(o, firstUnits);
        _mm512_storeu_si512(o + firstCount, secondUnits);
    } else {
        _mm512_mask_storeu_epi16(o, static_cast<__mmask32>((uint64_t{1} << firstCount) - 1),
                                 firstUnits);
        _mm512_mask_storeu_epi16(
            o + firstCount, static_cast<__mmask32>((uint64_t{1} << secondCount) - 1), secondUnits);
    }
    p += left;
    o += firstCount + secondCount;
    return true;
}

// Input of 16 bytes or fewer in one step on 128-bit bytes and 256-bit units: the same tests as
// the wider steps at half their work, which a short string pays for whole. The bytes past the
// end read as zero, so a sequence the end cuts is refused.
VARNEL_WIDE_TARGET inline bool DecodeSixteen(const unsigned char*& p, const unsigned char* inEnd,
                                             ky_wchar*& o, const ky_wchar* outEnd) {
    const std::ptrdiff_t left = inEnd - p;
    const uint32_t window = (1u << left) - 1;
    const __m128i b = _mm_maskz_loadu_epi8(static_cast<__mmask16>(window), p);
    const uint32_t ascii = ~static_cast<uint32_t>(_mm_movepi8_mask(b)) & window;
    const uint32_t cont =
        _mm_cmpeq_epi8_mask(_mm_and_si128(b, _mm_set1_epi8(static_cast<char>(0xC0))),
                            _mm_set1_epi8(static_cast<char>(0x80)));
    // C2 to DF: C0 and C1 only begin overlong forms.
    const uint32_t lead2 = _mm_cmplt_epu8_mask(
        _mm_sub_epi8(b, _mm_set1_epi8(static_cast<char>(0xC2))), _mm_set1_epi8(0xE0 - 0xC2));
    const uint32_t lead3 =
        _mm_cmpeq_epi8_mask(_mm_and_si128(b, _mm_set1_epi8(static_cast<char>(0xF0))),
                            _mm_set1_epi8(static_cast<char>(0xE0)));
    const uint32_t starts = ascii | lead2 | lead3;
    const uint32_t claimed = (lead2 << 1) | (lead3 << 1) | (lead3 << 2);
    if ((starts | claimed) != window || cont != claimed) return false;
    const __m128i next = _mm_srli_si128(b, 1);
    const __m128i after = _mm_srli_si128(b, 2);
    // E0 must go on with A0 or more (else overlong), ED with less (else a surrogate).
    const uint32_t low = _mm_cmplt_epu8_mask(next, _mm_set1_epi8(static_cast<char>(0xA0)));
    const uint32_t e0 = _mm_cmpeq_epi8_mask(b, _mm_set1_epi8(static_cast<char>(0xE0)));
    const uint32_t ed = _mm_cmpeq_epi8_mask(b, _mm_set1_epi8(static_cast<char>(0xED)));
    if (((e0 & low) | (ed & ~low)) != 0) return false;
    const __m256i six = _mm256_set1_epi16(0x3F);
    const __m256i first = _mm256_cvtepu8_epi16(b);
    const __m256i second = _mm256_and_si256(_mm256_cvtepu8_epi16(next), six);
    const __m256i third = _mm256_and_si256(_mm256_cvtepu8_epi16(after), six);
    const __m256i two = _mm256_or_si256(
        _mm256_slli_epi16(_mm256_and_si256(first, _mm256_set1_epi16(0x1F)), 6), second);
    const __m256i three = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi16(first, 12), _mm256_slli_epi16(second, 6)), third);
    __m256i units = _mm256_mask_mov_epi16(first, static_cast<__mmask16>(lead2), two);
    units = _mm256_mask_mov_epi16(units, static_cast<__mmask16>(lead3), three);
    units = _mm256_maskz_compress_epi16(static_cast<__mmask16>(starts), units);
    const int written = __builtin_popcount(starts);
    if (outEnd - o >= 16) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), units);
    } else {
        _mm256_mask_storeu_epi16(o, static_cast<__mmask16>((1u << written) - 1), units);
    }
    p += left;
    o += written;
    return true;
}

}  // namespace

VARNEL_WIDE_TARGET void DecodeWideBlocks(const unsigned char*& in, const unsigned char* inEnd,
                                         ky_wchar*& out, const ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    while (inEnd - p >= 64 && outEnd - o >= kDecodeStep) {
        if (inEnd - p >= 66 && outEnd - o >= 2 * kDecodeStep && DecodeWholeStep(p, o)) continue;
        if (!DecodeStep(p, o)) break;
    }
    in = p;
    out = o;
}

VARNEL_WIDE_TARGET void DecodeWideTail(const unsigned char*& in, const unsigned char* inEnd,
                                       ky_wchar*& out, const ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    // A step writes no more units than its window has bytes; one unit of room more keeps the
    // two the exact loop wants before each sequence.
    const std::ptrdiff_t left = inEnd - p;
    if (left != 0 && left <= 16 && outEnd - o > left && DecodeSixteen(p, inEnd, o, outEnd)) {
        in = p;
        out = o;
        return;
    }
    if (left > kDecodeStep && left <= 2 * kDecodeStep && outEnd - o > left) {
        if (DecodeShortStep(p, inEnd, o, outEnd)) {
            in = p;
            out = o;
            return;
        }
    }
    while (p != inEnd && outEnd - o > std::min<std::ptrdiff_t>(inEnd - p, kDecodeStep)) {
        if (!DecodeLastStep(p, inEnd, o, outEnd)) break;
    }
    in = p;
    out = o;
}

VARNEL_WIDE_TARGET void EncodeWideBlocks(const ky_wchar*& in, const ky_wchar* inEnd,
                                         unsigned char*& out, const unsigned char* outEnd,
                                         bool supplementary) {
    const ky_wchar* p = in;
    unsigned char* o = out;
    // Two halves of 16 units may each store 64 bytes.
    while (inEnd - p >= 32 && outEnd - o >= 128) {
        const __m512i units = _mm512_loadu_si512(p);
        const __mmask32 wide = _mm512_test_epi16_mask(units, Words(0xFF80));
        if (wide == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm512_cvtepi16_epi8(units));
            p += 32;
            o += 32;
            continue;
        }
        uint32_t high = 0;
        if (supplementary) {
            high = _mm512_cmpeq_epi16_mask(_mm512_and_si512(units, Words(0xFC00)), Words(0xD800));
        }
        const int count = high == 0 ? 32 : __builtin_ctz(high);
        const int first = count < 16 ? count : 16;
        o += EncodeSixteen(p, first, o);
        p += first;
        if (count < 16) break;
        const int second = count - 16;
        if (second == 0) break;
        o += EncodeSixteen(p, second, o);
        p += second;
        if (second < 16) break;
    }
    in = p;
    out = o;
}

// Up to eight units in one step on 128-bit units and 256-bit bytes, half the work of the
// 512-bit step, which a short string pays for whole. False, with nothing written, for a high
// surrogate when `supplementary` (the exact loop pairs it) or a room short of the exact loop's.
VARNEL_WIDE_TARGET inline bool EncodeEight(const ky_wchar*& p, const ky_wchar* inEnd,
                                           unsigned char*& o, const unsigned char* outEnd,
                                           std::ptrdiff_t stepRoom, bool supplementary) {
    const std::ptrdiff_t left = inEnd - p;
    const auto loaded = static_cast<__mmask8>((1u << left) - 1);
    const __m128i units = _mm_maskz_loadu_epi16(loaded, p);
    if (supplementary &&
        _mm_cmpeq_epi16_mask(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFC00))),
                             _mm_set1_epi16(static_cast<short>(0xD800))) != 0)
        return false;
    const __m256i c = _mm256_cvtepu16_epi32(units);
    const __m256i low6 = _mm256_set1_epi32(0x3F);
    const __m256i mark = _mm256_set1_epi32(0x80);
    const __mmask8 two = _mm256_cmpge_epu32_mask(c, _mm256_set1_epi32(0x80));
    const __mmask8 three = _mm256_cmpge_epu32_mask(c, _mm256_set1_epi32(0x800));
    const __m256i last = _mm256_or_si256(_mm256_and_si256(c, low6), mark);
    const __m256i middle = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(c, 6), low6), mark);
    const __m256i lead2 = _mm256_or_si256(_mm256_srli_epi32(c, 6), _mm256_set1_epi32(0xC0));
    const __m256i lead3 = _mm256_or_si256(_mm256_srli_epi32(c, 12), _mm256_set1_epi32(0xE0));
    const __m256i as2 = _mm256_or_si256(lead2, _mm256_slli_epi32(last, 8));
    const __m256i as3 = _mm256_or_si256(
        lead3, _mm256_or_si256(_mm256_slli_epi32(middle, 8), _mm256_slli_epi32(last, 16)));
    __m256i mixed = _mm256_mask_mov_epi32(c, two, as2);
    mixed = _mm256_mask_mov_epi32(mixed, three, as3);
    // The top bit of each byte a lane writes, for the compressing mask.
    __m256i used = _mm256_mask_mov_epi32(mark, two, _mm256_set1_epi32(0x8080));
    used = _mm256_mask_mov_epi32(used, three, _mm256_set1_epi32(0x808080));
    used = _mm256_maskz_mov_epi32(loaded, used);
    const uint32_t keep = _mm256_movepi8_mask(used);
    const int written = __builtin_popcount(keep);
    if (outEnd - o < written - 1 + stepRoom) return false;
    const __m256i bytes = _mm256_maskz_compress_epi8(keep, mixed);
    if (outEnd - o >= 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), bytes);
    } else {
        _mm256_mask_storeu_epi8(o, (1u << written) - 1, bytes);
    }
    p += left;
    o += written;
    return true;
}

// Up to 32 units that all take one or two bytes (Latin, Greek, Cyrillic, Hebrew, Arabic text)
// in one step over 16-bit lanes, which hold both bytes of each: half the lanes and work of
// the three-byte form. False, with nothing written, for any unit of three bytes (surrogates
// among them) or a room short of the exact loop's.
VARNEL_WIDE_TARGET inline bool EncodeTwoByteStep(const ky_wchar*& p, const ky_wchar* inEnd,
                                                 unsigned char*& o, const unsigned char* outEnd,
                                                 std::ptrdiff_t stepRoom) {
    const std::ptrdiff_t left = inEnd - p;
    const auto loaded = static_cast<__mmask32>(left >= 32 ? ~0u : (1u << left) - 1);
    const __m512i units = _mm512_maskz_loadu_epi16(loaded, p);
    if (_mm512_cmpge_epu16_mask(units, Words(0x800)) != 0) return false;
    const __mmask32 two = _mm512_cmpge_epu16_mask(units, Words(0x80));
    const __m512i lead = _mm512_or_si512(_mm512_srli_epi16(units, 6), Words(0xC0));
    const __m512i last = _mm512_or_si512(_mm512_and_si512(units, Words(0x3F)), Words(0x80));
    const __m512i mixed =
        _mm512_mask_mov_epi16(units, two, _mm512_or_si512(lead, _mm512_slli_epi16(last, 8)));
    // The top bit of each byte a lane writes, for the compressing mask.
    const __m512i used =
        _mm512_maskz_mov_epi16(loaded, _mm512_mask_mov_epi16(Words(0x80), two, Words(0x8080)));
    const uint64_t keep = _mm512_movepi8_mask(used);
    const int written = __builtin_popcountll(keep);
    if (outEnd - o < written - 1 + stepRoom) return false;
    const __m512i bytes = _mm512_maskz_compress_epi8(keep, mixed);
    if (outEnd - o >= 64) {
        _mm512_storeu_si512(o, bytes);
    } else {
        _mm512_mask_storeu_epi8(o, written == 64 ? ~uint64_t{0} : (uint64_t{1} << written) - 1,
                                bytes);
    }
    p += left;
    o += written;
    return true;
}

// 17 to 32 units in one step of both halves of a load, up to the first high surrogate when
// `supplementary` (the exact loop pairs it): the second half's bytes do not wait for the count
// of the first's. False, with nothing written, where the step does not take them all.
VARNEL_WIDE_TARGET inline bool EncodeShortStep(const ky_wchar*& p, const ky_wchar* inEnd,
                                               unsigned char*& o, const unsigned char* outEnd,
                                               std::ptrdiff_t stepRoom, bool supplementary) {
    const std::ptrdiff_t left = inEnd - p;
    const auto loaded = static_cast<__mmask32>(left >= 32 ? ~0u : (1u << left) - 1);
    const __m512i units = _mm512_maskz_loadu_epi16(loaded, p);
    if (supplementary &&
        _mm512_cmpeq_epi16_mask(_mm512_and_si512(units, Words(0xFC00)), Words(0xD800)) != 0)
        return false;
    __m512i firstBytes;
    __m512i secondBytes;
    const int firstWritten =
        EncodeLanes(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(units)), 16, firstBytes);
    const int secondWritten =
        EncodeLanes(_mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(units, 1)),
                    static_cast<int>(left - 16), secondBytes);
    const int written = firstWritten + secondWritten;
    if (outEnd - o < written - 1 + stepRoom) return false;
    // The first half writes at most 48 bytes, so whole stores of both fit in 112.
    if (outEnd - o >= 112) {
        _mm512_storeu_si512(o, firstBytes);
        _mm512_storeu_si512(o + firstWritten, secondBytes);
    } else {
        _mm512_mask_storeu_epi8(o, (uint64_t{1} << firstWritten) - 1, firstBytes);
        _mm512_mask_storeu_epi8(o + firstWritten, (uint64_t{1} << secondWritten) - 1, secondBytes);
    }
    p += left;
    o += written;
    return true;
}

VARNEL_WIDE_TARGET void EncodeWideTail(const ky_wchar*& in, const ky_wchar* inEnd,
                                       unsigned char*& out, const unsigned char* outEnd,
                                       std::ptrdiff_t stepRoom, bool supplementary) {
    const ky_wchar* p = in;
    unsigned char* o = out;
    if (p != inEnd && inEnd - p <= 8 && EncodeEight(p, inEnd, o, outEnd, stepRoom, supplementary)) {
        in = p;
        out = o;
        return;
    }
    // Past 16 units a string is seldom without a unit of three bytes in text that has them,
    // so the choice of step below is one the processor predicts; below, it often is not.
    if (inEnd - p > 16 && inEnd - p <= 32 &&
        (EncodeTwoByteStep(p, inEnd, o, outEnd, stepRoom) ||
         EncodeShortStep(p, inEnd, o, outEnd, stepRoom, supplementary))) {
        in = p;
        out = o;
        return;
    }
    while (p != inEnd) {
        const std::ptrdiff_t left = std::min<std::ptrdiff_t>(inEnd - p, 16);
        const auto loaded = static_cast<__mmask32>((1u << left) - 1);
        const __m512i units = _mm512_maskz_loadu_epi16(loaded, p);
        uint32_t high = 0;
        if (supplementary) {
            high = _mm512_cmpeq_epi16_mask(_mm512_and_si512(units, Words(0xFC00)), Words(0xD800)) &
                   loaded;
        }
        // The exact loop pairs a high surrogate with the unit after it.
        const int count = high == 0 ? static_cast<int>(left) : __builtin_ctz(high);
        if (count == 0) break;
        __m512i bytes;
        const int written =
            EncodeLanes(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(units)), count, bytes);
        // Each unit writes a byte at least, so with this room every unit of the step found
        // the room the exact loop wants before it.
        if (outEnd - o < written - 1 + stepRoom) break;
        if (outEnd - o >= 64) {
            _mm512_storeu_si512(o, bytes);
        } else {
            _mm512_mask_storeu_epi8(o, (uint64_t{1} << written) - 1, bytes);
        }
        p += count;
        o += written;
        if (count != left) break;
    }
    in = p;
    out = o;
}

#undef VARNEL_WIDE_TARGET

#else

void DecodeWideBlocks(const unsigned char*&, const unsigned char*, ky_wchar*&, const ky_wchar*) {}

void EncodeWideBlocks(const ky_wchar*&, const ky_wchar*, unsigned char*&, const unsigned char*,
                      bool) {}

void DecodeWideTail(const unsigned char*&, const unsigned char*, ky_wchar*&, const ky_wchar*) {}

void EncodeWideTail(const ky_wchar*&, const ky_wchar*, unsigned char*&, const unsigned char*,
                    std::ptrdiff_t, bool) {}

#endif

}  // namespace detail
}  // namespace varnel

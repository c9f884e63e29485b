#include "detect/pair_blocks.h"

#include <cstdlib>

#include "detect/ascii_runs.h"
#include "encodings/dispatched_intrinsics.h"
#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace detail {
namespace {

constexpr std::ptrdiff_t kBlock = 64;
// Bit i set for every odd position i.
constexpr uint64_t kOdd = 0xAAAAAAAAAAAAAAAAull;

// A block's bytes by class, bit i for byte i.
struct BlockClasses {
    uint64_t leads;
    uint64_t trails;
    uint64_t illegal;
    uint64_t others;
    uint64_t markedSingles;
    uint64_t markedTrails;
};

// Without a population count instruction in the baseline, the bits are summed in place.
inline int32_t CountBits(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int32_t>((x * 0x0101010101010101ull) >> 56);
}

// The codes begun by the other leads of a block, walked through the table. Sets the bytes they
// take after their leads in `consumed`; returns the scan row of a code still open at the
// block's end, else 0.
inline uint32_t WalkOtherLeads(const uint64_t* table, int markShift, const unsigned char* p,
                               uint64_t others, uint64_t& consumed, PairBlockCounts& counts) {
    uint32_t open = 0;
    for (; others != 0; others &= others - 1) {
        const int at = __builtin_ctzll(others);
        uint32_t row = ByteGrammar::ScanRowOf(table[p[at]]);
        for (int k = at + 1; k < kBlock && row != 0; ++k) {
            const uint64_t entry = table[row | p[k]];
            if (ByteGrammar::ScanIllegalOf(entry) != 0) {
                // The byte that breaks the code is read afresh with the rest of the block.
                ++counts.illegal;
                row = 0;
                break;
            }
            consumed |= 1ull << k;
            counts.marked += static_cast<int32_t>((entry >> markShift) & 0xFF);
            row = ByteGrammar::ScanRowOf(entry);
        }
        open = row;
    }
    return open;
}

// One block from the initial state (`carry` 0) or after a pair lead (`carry` 1): its counts,
// and the scan row after it.
//
// A byte is read as a pair lead when it is one and the byte before it was not read as a pair
// lead or it is no trail. So a pair lead that is no trail always begins a pair, a byte that is
// no pair lead never does, and along a run of bytes that are both the reading alternates from
// the byte before the run. With each such run's start value carried along it by an addition,
// the lead positions of the whole block come out at once.
template <typename Count>
inline uint32_t SettleBlock(const ScanPairShape& shape, const uint64_t* table, int markShift,
                            const unsigned char* p, const BlockClasses& c, uint64_t carry,
                            PairBlockCounts& counts, Count count) {
    uint64_t consumed = 0;
    const uint32_t open =
        c.others != 0 ? WalkOtherLeads(table, markShift, p, c.others, consumed, counts) : 0;
    const uint64_t leads = c.leads & ~consumed;
    const uint64_t both = leads & c.trails;
    // Each byte that is not both fixes its own reading (a lead where it is a pair lead, none
    // where not), and through the run of bytes that are both after it the reading alternates as
    // the positions' parity does. So it is marked where its reading differs from its parity,
    // and the addition carries that mark through the run after it; the virtual byte before the
    // block, at an odd position, reads as `carry`.
    const uint64_t startsOdd = (leads ^ kOdd) & ~both;
    const uint64_t carried = ((both + ((startsOdd << 1) | (carry ^ 1))) ^ both) & both;
    const uint64_t leadAt = (startsOdd | carried) ^ kOdd;
    const uint64_t afterLead = (leadAt << 1) | carry;
    const uint64_t paired = afterLead & c.trails;
    const uint64_t fresh = ~paired & ~consumed;
    counts.illegal += count(afterLead & ~c.trails) + count(c.illegal & fresh);
    counts.marked += count(c.markedSingles & fresh) + count(c.markedTrails & paired);
    if (open != 0) return open;
    return (leadAt >> 63) != 0 ? shape.pairRow : 0;
}

template <typename Classify, typename Count>
inline const unsigned char* Settle(const ScanPairShape& shape, const uint64_t* table, int markShift,
                                   bool asciiIsPlain, const unsigned char* p,
                                   const unsigned char* end, uint32_t& row, PairBlockCounts& counts,
                                   const Classify& classify, Count count) {
    while (end - p >= kBlock) {
        if (row != 0 && row != shape.pairRow) {
            // Inside a code of another lead: a step at a time until it ends.
            const uint64_t entry = table[row | *p++];
            counts.illegal += ByteGrammar::ScanIllegalOf(entry);
            counts.marked += static_cast<int32_t>((entry >> markShift) & 0xFF);
            row = ByteGrammar::ScanRowOf(entry);
            continue;
        }
        BlockClasses c;
        if (!classify(p, c, asciiIsPlain) && row == 0) {
            p = SkipAscii(p + kBlock, end);
            continue;
        }
        row = SettleBlock(shape, table, markShift, p, c, row != 0, counts, count);
        p += kBlock;
    }
    return p;
}

// Classification through a table of each byte's classes, one bit a class.
class PortableClassify {
  public:
    explicit PortableClassify(const ScanPairShape& shape) {
        const ByteRanges* sets[] = {&shape.pairLeads,  &shape.trails,        &shape.illegal,
                                    &shape.otherLeads, &shape.markedSingles, &shape.markedTrails};
        for (uint32_t b = 0; b < 256; ++b) {
            unsigned char bits = 0;
            for (int i = 0; i < 6; ++i)
                bits |=
                    static_cast<unsigned char>(sets[i]->Has(static_cast<unsigned char>(b)) << i);
            classes_[b] = bits;
        }
    }

    // False for a block of plain ASCII (`asciiIsPlain`), whose classes are then only its
    // trails.
    bool operator()(const unsigned char* p, BlockClasses& c, bool asciiIsPlain) const {
        uint64_t masks[6] = {};
        unsigned char any = 0;
        for (int j = 0; j < kBlock; ++j) {
            const unsigned char bits = classes_[p[j]];
            any |= p[j];
            for (int i = 0; i < 6; ++i)
                masks[i] |= static_cast<uint64_t>((bits >> i) & 1) << j;
        }
        c = {masks[0], masks[1], masks[2], masks[3], masks[4], masks[5]};
        return !asciiIsPlain || (any & 0x80) != 0;
    }

  private:
    unsigned char classes_[256];
};

#if defined(VARNEL_SSE2_STEPS)
// Each range as the two constants of one signed comparison: a byte is in [lo, hi] when
// byte + (0x80 - lo), read as signed, is below hi - lo - 0x7F.
struct Sse2Ranges {
    int32_t count = 0;
    // A range of all 256 bytes has no such constants.
    bool all = false;
    __m128i shift[ByteRanges::kMost];
    __m128i limit[ByteRanges::kMost];

    explicit Sse2Ranges(const ByteRanges& ranges) : count(ranges.count) {
        for (int32_t i = 0; i < count; ++i) {
            shift[i] = _mm_set1_epi8(static_cast<char>(0x80 - ranges.lo[i]));
            limit[i] = _mm_set1_epi8(static_cast<char>(ranges.hi[i] - ranges.lo[i] - 0x7F));
            all = all || ranges.hi[i] - ranges.lo[i] == 255;
        }
    }

    uint64_t Mask(const __m128i (&v)[4]) const {
        if (all) return ~0ull;
        uint64_t mask = 0;
        for (int q = 0; q < 4; ++q) {
            __m128i in = _mm_setzero_si128();
            for (int32_t i = 0; i < count; ++i)
                in = _mm_or_si128(in, _mm_cmpgt_epi8(limit[i], _mm_add_epi8(v[q], shift[i])));
            mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(in))) << (16 * q);
        }
        return mask;
    }
};

class Sse2Classify {
  public:
    explicit Sse2Classify(const ScanPairShape& shape)
        : leads_(shape.pairLeads),
          trails_(shape.trails),
          illegal_(shape.illegal),
          others_(shape.otherLeads),
          markedSingles_(shape.markedSingles),
          markedTrails_(shape.markedTrails) {}

    bool operator()(const unsigned char* p, BlockClasses& c, bool asciiIsPlain) const {
        const __m128i v[4] = {Load16(p), Load16(p + 16), Load16(p + 32), Load16(p + 48)};
        const __m128i any = _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]));
        if (asciiIsPlain && _mm_movemask_epi8(any) == 0) {
            c = {0, trails_.Mask(v), 0, 0, 0, 0};
            return false;
        }
        c = {leads_.Mask(v),  trails_.Mask(v),        illegal_.Mask(v),
             others_.Mask(v), markedSingles_.Mask(v), markedTrails_.Mask(v)};
        return true;
    }

  private:
    Sse2Ranges leads_, trails_, illegal_, others_, markedSingles_, markedTrails_;
};
#endif

#if defined(VARNEL_X86_DISPATCHED_STEPS)

// Each range as its low bound and width: a byte is in it when byte - lo <= hi - lo unsigned.
struct Avx512Ranges {
    int32_t count = 0;
    __m512i lo[ByteRanges::kMost];
    __m512i width[ByteRanges::kMost];

    __attribute__((target("avx512bw,popcnt"))) explicit Avx512Ranges(const ByteRanges& ranges)
        : count(ranges.count) {
        for (int32_t i = 0; i < count; ++i) {
            lo[i] = _mm512_set1_epi8(static_cast<char>(ranges.lo[i]));
            width[i] = _mm512_set1_epi8(static_cast<char>(ranges.hi[i] - ranges.lo[i]));
        }
    }

    __attribute__((target("avx512bw,popcnt"))) uint64_t Mask(__m512i v) const {
        uint64_t mask = 0;
        for (int32_t i = 0; i < count; ++i)
            mask |= _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, lo[i]), width[i]);
        return mask;
    }
};

struct HardwareCount {
    __attribute__((target("popcnt"))) int32_t operator()(uint64_t x) const {
        return static_cast<int32_t>(__builtin_popcountll(x));
    }
};

// As the SSE2 ranges, 32 bytes a comparison.
struct Avx2Ranges {
    int32_t count = 0;
    bool all = false;
    __m256i shift[ByteRanges::kMost];
    __m256i limit[ByteRanges::kMost];

    __attribute__((target("avx2"))) explicit Avx2Ranges(const ByteRanges& ranges)
        : count(ranges.count) {
        for (int32_t i = 0; i < count; ++i) {
            shift[i] = _mm256_set1_epi8(static_cast<char>(0x80 - ranges.lo[i]));
            limit[i] = _mm256_set1_epi8(static_cast<char>(ranges.hi[i] - ranges.lo[i] - 0x7F));
            all = all || ranges.hi[i] - ranges.lo[i] == 255;
        }
    }

    __attribute__((target("avx2"))) uint64_t Mask(__m256i low, __m256i high) const {
        if (all) return ~0ull;
        __m256i inLow = _mm256_setzero_si256();
        __m256i inHigh = _mm256_setzero_si256();
        for (int32_t i = 0; i < count; ++i) {
            inLow =
                _mm256_or_si256(inLow, _mm256_cmpgt_epi8(limit[i], _mm256_add_epi8(low, shift[i])));
            inHigh = _mm256_or_si256(inHigh,
                                     _mm256_cmpgt_epi8(limit[i], _mm256_add_epi8(high, shift[i])));
        }
        return static_cast<uint32_t>(_mm256_movemask_epi8(inLow)) |
               static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(inHigh))) << 32;
    }
};

class Avx2Classify {
  public:
    __attribute__((target("avx2"))) explicit Avx2Classify(const ScanPairShape& shape)
        : leads_(shape.pairLeads),
          trails_(shape.trails),
          illegal_(shape.illegal),
          others_(shape.otherLeads),
          markedSingles_(shape.markedSingles),
          markedTrails_(shape.markedTrails) {}

    __attribute__((target("avx2"))) bool operator()(const unsigned char* p, BlockClasses& c,
                                                    bool asciiIsPlain) const {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        if (asciiIsPlain && _mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0) {
            c = {0, trails_.Mask(low, high), 0, 0, 0, 0};
            return false;
        }
        c = {leads_.Mask(low, high),         trails_.Mask(low, high),
             illegal_.Mask(low, high),       others_.Mask(low, high),
             markedSingles_.Mask(low, high), markedTrails_.Mask(low, high)};
        return true;
    }

  private:
    Avx2Ranges leads_, trails_, illegal_, others_, markedSingles_, markedTrails_;
};

__attribute__((target("avx2,popcnt"), flatten)) const unsigned char* SettleAvx2(
    const ScanPairShape& shape, const uint64_t* table, int markShift, bool asciiIsPlain,
    const unsigned char* p, const unsigned char* end, uint32_t& row, PairBlockCounts& counts) {
    const Avx2Classify classify(shape);
    return Settle(shape, table, markShift, asciiIsPlain, p, end, row, counts, classify,
                  HardwareCount());
}

// The AVX2 steps unless VARNEL_NO_AVX2 is set (with VARNEL_NO_AVX512, the tests take the SSE2
// steps that way).
bool Avx2Steps() {
    static const bool available =
        std::getenv("VARNEL_NO_AVX2") == nullptr &&
        (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"));
    return available;
}

class Avx512Classify {
  public:
    __attribute__((target("avx512bw,popcnt"))) explicit Avx512Classify(const ScanPairShape& shape)
        : leads_(shape.pairLeads),
          trails_(shape.trails),
          illegal_(shape.illegal),
          others_(shape.otherLeads),
          markedSingles_(shape.markedSingles),
          markedTrails_(shape.markedTrails) {}

    __attribute__((target("avx512bw,popcnt"))) bool operator()(const unsigned char* p,
                                                               BlockClasses& c,
                                                               bool asciiIsPlain) const {
        const __m512i v = _mm512_loadu_si512(p);
        if (asciiIsPlain && _mm512_movepi8_mask(v) == 0) {
            c = {0, trails_.Mask(v), 0, 0, 0, 0};
            return false;
        }
        c = {leads_.Mask(v),  trails_.Mask(v),        illegal_.Mask(v),
             others_.Mask(v), markedSingles_.Mask(v), markedTrails_.Mask(v)};
        return true;
    }

  private:
    Avx512Ranges leads_, trails_, illegal_, others_, markedSingles_, markedTrails_;
};

// Flattened, so that the steps written once for every path inline here with their vector
// classification and count instructions.
__attribute__((target("avx512bw,popcnt"), flatten)) const unsigned char* SettleAvx512(
    const ScanPairShape& shape, const uint64_t* table, int markShift, bool asciiIsPlain,
    const unsigned char* p, const unsigned char* end, uint32_t& row, PairBlockCounts& counts) {
    const Avx512Classify classify(shape);
    return Settle(shape, table, markShift, asciiIsPlain, p, end, row, counts, classify,
                  HardwareCount());
}
#endif

}  // namespace

const unsigned char* SettlePairBlocks(const ScanPairShape& shape, const uint64_t* table,
                                      int markShift, bool asciiIsPlain, const unsigned char* p,
                                      const unsigned char* end, uint32_t& row,
                                      PairBlockCounts& counts) {
    if (end - p < kBlock) return p;
#if defined(VARNEL_X86_DISPATCHED_STEPS)
    if (Avx512BwSteps())
        return SettleAvx512(shape, table, markShift, asciiIsPlain, p, end, row, counts);
    if (Avx2Steps()) return SettleAvx2(shape, table, markShift, asciiIsPlain, p, end, row, counts);
#endif
#if defined(VARNEL_SSE2_STEPS)
    const Sse2Classify classify(shape);
#else
    const PortableClassify classify(shape);
#endif
    return Settle(shape, table, markShift, asciiIsPlain, p, end, row, counts, classify, CountBits);
}

}  // namespace detail
}  // namespace varnel

#include "detect/utf8_walk_blocks.h"

#include "encodings/dispatched_intrinsics.h"
#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

namespace varnel {
namespace detail {

#if defined(VARNEL_X86_DISPATCHED_STEPS)

namespace {

bool HasPairsOfBlocks() {
    static const bool available =
        (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"));
    return available;
}

// From a start, the distance to the next start: 1 for ASCII, 10 for a stray continuation
// (which announces nine bytes), 1 + n for a lead announcing n. Indexed by the top six bits.
struct JumpTable {
    alignas(64) unsigned char jumps[64];
    alignas(64) unsigned char positions[64];
    constexpr JumpTable() : jumps(), positions() {
        for (unsigned top = 0; top < 64; ++top) {
            const unsigned byte = top << 2;
            jumps[top] = byte < 0x80   ? 1
                         : byte < 0xC0 ? 10
                         : byte < 0xE0 ? 2
                         : byte < 0xF0 ? 3
                         : byte < 0xF8 ? 4
                         : byte < 0xFC ? 5
                                       : 6;
            positions[top] = static_cast<unsigned char>(top);
        }
    }
};
constexpr JumpTable kJumps;

constexpr std::ptrdiff_t kBlock = 64;
// Pointer doubling: after k rounds each position knows the start 2^k starts on and the cost of
// the starts in between, and a block holds at most 64 starts.
constexpr int kRounds = 6;

__attribute__((target("avx512bw,avx512vbmi"))) inline __m512i Bytes(int value) {
    return _mm512_set1_epi8(static_cast<char>(value));
}

// One block whose first `owed` bytes are announced from before it: its cost, and the bytes
// the walk's last start in it announces past its end.
__attribute__((target("avx512bw,avx512vbmi"))) inline int32_t WalkBlock(const __m512i b,
                                                                        uint32_t& owed) {
    // Continuation bytes, 0x80-0xBF, are the signed bytes below -64.
    const __mmask64 continuation = _mm512_cmplt_epi8_mask(b, Bytes(-64));
    // Every byte is a start or announced. An announced byte costs when it is not a
    // continuation, a start when it is one: the block's cost is its count of bytes that are
    // not continuations, plus 1 for each start that is a continuation and less 1 for each
    // that is not.
    const int32_t others = 64 - __builtin_popcountll(continuation);
    const __m512i tops = _mm512_srli_epi16(b, 2);
    const __m512i positions = _mm512_load_si512(kJumps.positions);
    __m512i next =
        _mm512_add_epi8(positions, _mm512_permutexvar_epi8(tops, _mm512_load_si512(kJumps.jumps)));
    __m512i cost = _mm512_mask_blend_epi8(continuation, Bytes(-1), Bytes(1));
    // Positions past the block (64 to 73) stay where they are and cost nothing more: the look-ups
    // index 128 entries, the upper 64 of which are those positions themselves and no cost.
    const __m512i beyond = _mm512_add_epi8(positions, Bytes(64));
    const __m512i none = _mm512_setzero_si512();
    for (int round = 0; round < kRounds; ++round) {
        cost = _mm512_add_epi8(cost, _mm512_permutex2var_epi8(cost, next, none));
        next = _mm512_permutex2var_epi8(next, next, beyond);
    }
    const __m512i entry = Bytes(static_cast<int>(owed));
    const int32_t starts = static_cast<signed char>(
        _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi8(entry, cost))));
    owed = (static_cast<uint32_t>(
                _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi8(entry, next)))) &
            0xFF) -
           64;
    return others + starts;
}

__attribute__((target("avx512bw,avx512vbmi"))) const unsigned char* WalkBlocks(
    const unsigned char* p, const unsigned char* end, uint32_t& owed, int32_t& penalty) {
    while (end - p >= kBlock) {
        const __m512i b = _mm512_loadu_si512(p);
        p += kBlock;
        if (_mm512_movepi8_mask(b) == 0) {
            // All ASCII: what was owed costs 1 a byte and the rest are starts that cost nothing.
            penalty += static_cast<int32_t>(owed);
            owed = 0;
            continue;
        }
        penalty += WalkBlock(b, owed);
    }
    return p;
}

// The same over 16-byte blocks, two side by side, for processors without AVX-512 VBMI and for
// what is left after the 64-byte blocks: the distance to the next start comes from a byte's
// high nibble (0xF8-0xFF reaching one or two further), and four rounds of doubling cover a
// block. A table look-up answers 0 where the index has its high bit set, which marks the
// positions past the block.
constexpr std::ptrdiff_t kPairOfBlocks = 32;
constexpr int kSmallRounds = 4;

__attribute__((target("avx2,popcnt"))) inline __m256i Wide(int value) {
    return _mm256_set1_epi8(static_cast<char>(value));
}

// The walk through one 16-byte block from its lane of `cost` and `next`.
__attribute__((target("avx2,popcnt"))) inline int32_t WalkLane(__m128i cost, __m128i next,
                                                               uint32_t& owed) {
    const __m128i entry = _mm_set1_epi8(static_cast<char>(owed));
    owed = (static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(next, entry))) & 0xFF) - 16;
    return static_cast<signed char>(_mm_cvtsi128_si32(_mm_shuffle_epi8(cost, entry)));
}

__attribute__((target("avx2,popcnt"))) inline int32_t WalkPairOfBlocks(const __m256i b,
                                                                       uint32_t& owed) {
    const __m256i continuation = _mm256_cmpgt_epi8(Wide(-64), b);
    const int32_t others =
        32 - __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(continuation)));
    const __m256i byNibble = _mm256_setr_epi8(1, 1, 1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 2, 2, 3, 4, 1,
                                              1, 1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 2, 2, 3, 4);
    const __m256i nibbles = _mm256_and_si256(_mm256_srli_epi16(b, 4), Wide(0x0F));
    // 0xF8-0xFF and 0xFC-0xFF are the negative bytes from -8 and from -4 on.
    const __m256i high = _mm256_cmpgt_epi8(_mm256_setzero_si256(), b);
    const __m256i from8 = _mm256_and_si256(high, _mm256_cmpgt_epi8(b, Wide(-9)));
    const __m256i from4 = _mm256_and_si256(high, _mm256_cmpgt_epi8(b, Wide(-5)));
    const __m256i jump =
        _mm256_sub_epi8(_mm256_sub_epi8(_mm256_shuffle_epi8(byNibble, nibbles), from8), from4);
    const __m256i positions =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6,
                         7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m256i next = _mm256_add_epi8(positions, jump);
    __m256i cost = _mm256_or_si256(_mm256_andnot_si256(continuation, Wide(-1)), Wide(1));
    for (int round = 0; round < kSmallRounds; ++round) {
        const __m256i outside = _mm256_cmpgt_epi8(next, Wide(15));
        const __m256i index = _mm256_or_si256(next, _mm256_and_si256(outside, Wide(0x80)));
        cost = _mm256_add_epi8(cost, _mm256_shuffle_epi8(cost, index));
        next = _mm256_or_si256(_mm256_and_si256(outside, next), _mm256_shuffle_epi8(next, index));
    }
    int32_t starts = WalkLane(_mm256_castsi256_si128(cost), _mm256_castsi256_si128(next), owed);
    starts += WalkLane(_mm256_extracti128_si256(cost, 1), _mm256_extracti128_si256(next, 1), owed);
    return others + starts;
}

__attribute__((target("avx2,popcnt"))) const unsigned char* WalkPairsOfBlocks(
    const unsigned char* p, const unsigned char* end, uint32_t& owed, int32_t& penalty) {
    while (end - p >= kPairOfBlocks) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        p += kPairOfBlocks;
        if (_mm256_movemask_epi8(b) == 0) {
            penalty += static_cast<int32_t>(owed);
            owed = 0;
            continue;
        }
        penalty += WalkPairOfBlocks(b, owed);
    }
    return p;
}

}  // namespace

const unsigned char* WalkUtf8Blocks(const unsigned char* p, const unsigned char* end,
                                    uint32_t& owed, int32_t& penalty) {
    if (Avx512Vbmi2Steps()) p = WalkBlocks(p, end, owed, penalty);
    if (HasPairsOfBlocks()) p = WalkPairsOfBlocks(p, end, owed, penalty);
    return p;
}

#else

const unsigned char* WalkUtf8Blocks(const unsigned char* p, const unsigned char*, uint32_t&,
                                    int32_t&) {
    return p;
}

#endif

}  // namespace detail
}  // namespace varnel

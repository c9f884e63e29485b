#include "detect/utf8_walk_blocks.h"

#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

#if defined(VARNEL_X86_DISPATCHED_STEPS)
// GCC 12's AVX-512 headers start some results from an uninitialised register that every lane
// then overwrites, which its flow analysis reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

namespace varnel {
namespace detail {

#if defined(VARNEL_X86_DISPATCHED_STEPS)

bool Utf8WalkBlocksAvailable() {
    return Avx512Vbmi2Steps();
}

namespace {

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
    for (int round = 0; round < kRounds; ++round) {
        // Positions past the block stay where they are and cost nothing more.
        const __mmask64 inside = _mm512_cmplt_epu8_mask(next, Bytes(64));
        cost = _mm512_add_epi8(cost, _mm512_maskz_permutexvar_epi8(inside, next, cost));
        next = _mm512_mask_permutexvar_epi8(next, inside, next, next);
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

}  // namespace

__attribute__((target("avx512bw,avx512vbmi"))) const unsigned char* WalkUtf8Blocks(
    const unsigned char* p, const unsigned char* end, uint32_t& owed, int32_t& penalty) {
    if (!Utf8WalkBlocksAvailable()) return p;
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

#else

bool Utf8WalkBlocksAvailable() {
    return false;
}

const unsigned char* WalkUtf8Blocks(const unsigned char* p, const unsigned char*, uint32_t&,
                                    int32_t&) {
    return p;
}

#endif

}  // namespace detail
}  // namespace varnel

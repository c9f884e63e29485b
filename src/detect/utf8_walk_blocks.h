// The UTF-8 detector's walk over whole blocks, 64 bytes with AVX-512 VBMI and 16 with AVX2:
// each block's starts are found from every position at once, so the walk costs a few vector
// steps a block rather than a dependent load per start.
#pragma once

#include <cstdint>

namespace varnel {
namespace detail {

// Walks the blocks from `p` while a whole one lies before `end`, the last fewer than 32 bytes
// left to the caller; with neither AVX-512 VBMI (unless VARNEL_NO_AVX512 is set) nor AVX2 and
// popcnt, walks none. On entry the first `owed` bytes from `p` are the bytes still announced by
// a start before it (at most 9); on return `owed` is the same for the returned position. Adds the
// walk's cost of the blocks to `penalty`: 1 for a start that is a continuation byte, 1 for an
// announced byte that is not one.
const unsigned char* WalkUtf8Blocks(const unsigned char* p, const unsigned char* end,
                                    uint32_t& owed, int32_t& penalty);

}  // namespace detail
}  // namespace varnel

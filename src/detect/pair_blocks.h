// The grammar detectors' pass over whole 64-byte blocks of a table with a pair shape. The
// classes of a block's bytes come from comparisons with the shape's ranges, the leads of its
// pairs from carries along the runs of bytes that can be both lead and trail, and the counts
// from population counts, so that a block costs a few dozen instructions instead of a chain of
// dependent table loads. With AVX-512 BW a block is one vector, with SSE2 four; the portable
// loop classifies each byte through a table and gives the same results.
#pragma once

#include <cstdint>

#include <varnel/encodings/byte_grammar.h>

namespace varnel {
namespace detail {

struct PairBlockCounts {
    int32_t illegal = 0;
    // Steps whose entry carries the scanner's mark.
    int32_t marked = 0;
};

// Settles the blocks of 64 bytes from `p` while a whole one lies before `end`, reading from scan
// row `row` of `table`, whose shape (with `markShift`) is `shape`. Returns where it stopped, with
// `row` the scan row there. With `asciiIsPlain`, runs of ASCII read from the initial state are
// passed over.
const unsigned char* SettlePairBlocks(const ScanPairShape& shape, const uint64_t* table,
                                      int markShift, bool asciiIsPlain, const unsigned char* p,
                                      const unsigned char* end, uint32_t& row,
                                      PairBlockCounts& counts);

}  // namespace detail
}  // namespace varnel

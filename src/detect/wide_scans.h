// The escape detectors' counts over 64-byte blocks with AVX-512 BW, a compare and a population
// count a block. Each takes whole blocks only, advancing `p` past them, and does nothing on a
// processor without AVX-512 BW or with VARNEL_NO_AVX512 set.
#pragma once

#include <cstdint>

namespace varnel {
namespace detail {

// How many bytes of the blocks from `p` have the high bit set.
int32_t CountHighBytesWide(const unsigned char*& p, const unsigned char* end);

// How many of ESC ( J, ESC $ @ and ESC $ B start in the blocks from `p`, while 66 bytes remain
// before `end` (the last block's sequences end inside it).
int32_t CountJPDesignationsWide(const unsigned char*& p, const unsigned char* end);

}  // namespace detail
}  // namespace varnel

// Runs of UTF-16 units of three UTF-8 bytes each, encoded eight and decoded five per vector
// step where the processor has SSSE3 (checked once, when the library is loaded).
#pragma once

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

// Encodes blocks of eight units while each unit of the block takes three bytes (0x800 and up,
// and, when `supplementary`, not a high surrogate waiting for its partner), at least eight
// units are left before `inEnd` and 32 bytes of room before `outEnd` (a block stores 32 bytes
// to write 24). Stops at the first block that does not qualify; does nothing where the vector
// step is not available. The bytes are those of the unit-by-unit path.
void EncodeThreeByteBlocks(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                           const unsigned char* outEnd, bool supplementary);

// Decodes blocks of five sequences of three bytes (15 bytes) while each is well formed and of
// its shortest form, at least 16 bytes are left before `inEnd` (a block loads 16) and eight
// units of room before `outEnd` (a block stores eight to write five). Stops at the first block
// that does not qualify; does nothing where the vector step is not available. The units are
// those of the byte-by-byte path. With `strict`, a block holding an encoded surrogate does not
// qualify either.
void DecodeThreeByteBlocks(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                           const ky_wchar* outEnd, bool strict);

}  // namespace detail
}  // namespace varnel

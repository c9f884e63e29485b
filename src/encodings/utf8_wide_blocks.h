// UTF-8 to and from UTF-16 in 512-bit steps, for CPUs with AVX-512 VBMI2: blocks that mix
// ASCII with two- and three-byte sequences in any order, 32 or 64 bytes or 16 units a step. Each
// step either takes its whole block or, at the first thing it does not take (a four-byte
// sequence or surrogate pair, anything ill-formed or overlong, an encoded surrogate), leaves
// the rest to the exact loops and returns. The bytes and units are those of the exact loops.
#pragma once

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

// True when the CPU runs the steps below (and VARNEL_NO_AVX512 is not set).
bool Utf8WideBlocksAvailable();

// Decodes steps of 64 bytes where 66 are left and 64 units of room, else 32 (and the
// continuation bytes of a sequence that crosses the end of the step), while at least 64 bytes
// are left before `inEnd` and 32 units of room before `outEnd`, each step only when all its
// sequences are whole, well formed, of their shortest form and not surrogates; stops before the
// first step that is not.
void DecodeWideBlocks(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                      const ky_wchar* outEnd);

// Encodes units while at least 32 are left before `inEnd` and 128 bytes of room before `outEnd`,
// up to the first high surrogate when `supplementary` (the exact loop pairs it); every other
// unit takes one to three bytes, as it does in the exact loop.
void EncodeWideBlocks(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                      const unsigned char* outEnd, bool supplementary);

// The same steps over short input and the last bytes of a long one (any number left), with
// loads masked to the range: decodes while each step is sound and the room is more than the
// step's bytes (at most 64). Past the units it decodes it writes only inside the room.
void DecodeWideTail(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                    const ky_wchar* outEnd);

// Encodes up to the first high surrogate when `supplementary`, in steps of up to 32 units,
// while the room leaves `stepRoom` bytes before each unit, as the exact loop wants. Past the
// bytes it encodes it writes only inside the room.
void EncodeWideTail(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                    const unsigned char* outEnd, std::ptrdiff_t stepRoom, bool supplementary);

}  // namespace detail
}  // namespace varnel

// A third decode loop for the single-byte tables, for CPUs with AVX-512 BW: thirty-two bytes a
// step, widened to 16-bit lanes and each looked up in the table itself with word permutes over
// two registers (sixty-four units) at a time. Mixed steps of ASCII and other bytes cost the
// same as ASCII steps, and there is nothing to build per table: the permutes read the direct
// decode array.
#pragma once

#include <varnel/foundation/types.h>

#include <cstdint>

namespace varnel {
namespace detail {

// True when the CPU runs PermuteDecodeBlocks (and VARNEL_NO_AVX512 is not set).
bool PermuteDecodeAvailable();

// Whole steps of thirty-two bytes through `direct` (256 units). With `asciiIdentity` the bytes
// below 0x80 are known to decode to themselves; with `holes` some byte has no character
// (kNoCharacter), and the loop stops before a step with one, nothing of it written. Fewer than
// thirty-two bytes left at the end take one masked step, so a short string is one step.
void PermuteDecodeBlocks(const ky_wchar* direct, bool asciiIdentity, bool holes,
                         const unsigned char*& in, const unsigned char* stop, ky_wchar*& out);

// A table whose every byte decodes to itself (Latin-1): steps of 64 bytes widened, the last
// one masked, so every byte up to `stop` is done.
void WidenWideBlocks(const unsigned char*& in, const unsigned char* stop, ky_wchar*& out);

// Encoding through the identity span (128 or 256): steps of 32 units narrowed while every
// unit is below `span` and none is `sentinel`'s; stops before the first step that is not.
// Fewer than thirty-two units left at the end take one masked step.
void NarrowWideBlocks(const ky_wchar*& in, const ky_wchar* stop, unsigned char*& out, uint32_t span,
                      uint8_t sentinel);

}  // namespace detail
}  // namespace varnel

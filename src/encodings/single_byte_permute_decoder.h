// A third decode loop for the single-byte tables, for CPUs with AVX-512 BW: thirty-two bytes a
// step, widened to 16-bit lanes and each looked up in the table itself with word permutes over
// two registers (sixty-four units) at a time. Mixed steps of ASCII and other bytes cost the
// same as ASCII steps, and there is nothing to build per table: the permutes read the direct
// decode array.
#pragma once

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

// True when the CPU runs PermuteDecodeBlocks (and VARNEL_NO_AVX512 is not set).
bool PermuteDecodeAvailable();

// Whole steps of thirty-two bytes through `direct` (256 units). With `asciiIdentity` the bytes
// below 0x80 are known to decode to themselves; with `holes` some byte has no character
// (kNoCharacter), and the loop stops before a step with one, nothing of it written. Stops when
// fewer than thirty-two bytes are left.
void PermuteDecodeBlocks(const ky_wchar* direct, bool asciiIdentity, bool holes,
                         const unsigned char*& in, const unsigned char* stop, ky_wchar*& out);

}  // namespace detail
}  // namespace varnel

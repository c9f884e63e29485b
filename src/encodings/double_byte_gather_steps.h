// Vector steps of the double-byte coders for CPUs with AVX-512 VBMI2: the codes of a block are
// packed together with byte compresses and looked up in the flat tables sixteen at a time with
// gathers, so that a code costs a lane of a gather instead of a chain of scalar loads. The
// scalar loops in double_byte_coders.h give the same results and take over wherever these
// stop; VARNEL_NO_AVX512 and VARNEL_PORTABLE builds use them alone.
#pragma once

#include <varnel/foundation/types.h>

#include <cstddef>
#include <cstdint>

namespace varnel {
namespace detail {

// True when the CPU runs the steps below (and VARNEL_NO_AVX512 is not set).
bool DoubleByteGatherAvailable();

// The high bits of the first `size` (up to 64) bytes at `p`, and which of them are Shift_JIS
// lead bytes (0x81-0x9F, 0xE0-0xFC); bit i for byte i, 0 past `size`.
void ClassifyBytes(const unsigned char* p, std::ptrdiff_t size, uint64_t& high,
                   uint64_t& shiftJISLeads);

// Looks up the code starting at every set bit of `starts` (of the bytes at `p`, `size` of them
// readable, 65 for a whole block) in `pairs` (65537 entries, indexed by a byte and the one after
// it, or 0 after a one-byte code: the starts not in `twoByte`) and writes the units in order at
// `out` (room for one a start), nothing past them. Returns the units written; `missing` is set
// when one of them is 0xFFFF, the table's mark of a code without an answer.
uint32_t GatherDecodeCodes(const ky_wchar* pairs, const unsigned char* p, std::ptrdiff_t size,
                           uint64_t starts, uint64_t twoByte, ky_wchar* out, bool& missing);

// The places of the 64 bytes at `p` (65 readable) where a byte that `lead` marks with 1 is
// followed by one that `trail` marks with 1 (256 entries each), bit i for byte i.
uint64_t PairPlaces(const uint8_t* lead, const uint8_t* trail, const unsigned char* p);

// As GatherDecodeCodes over a table of 32-bit entries, each with its unit in the low 16 bits
// and `replacedBit` set for a replacement, a whole block readable: `replaced` is set when one
// of the codes has it.
uint32_t GatherReplacedCodes(const uint32_t* pairs, uint32_t replacedBit, const unsigned char* p,
                             uint64_t starts, ky_wchar* out, bool& replaced);

// Steps of 32 units through `codes` (65537 entries: one or two bytes in writing order, the
// first in the low 8 bits, 0xFFFF for no one- or two-byte code), while 32 units are left before
// `stop` and 64 bytes of room before `outStop`; stops before a step with a unit of 0xFFFF,
// nothing of it written.
void GatherEncodeBlocks(const uint16_t* codes, const ky_wchar*& in, const ky_wchar* stop,
                        unsigned char*& out, const unsigned char* outStop);

}  // namespace detail
}  // namespace varnel

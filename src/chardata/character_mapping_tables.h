// The generated tables behind the one-code mappings (src/chardata/generated/).
#pragma once

#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {
namespace detail {

// Simple case mappings: plane tables of 16-bit values, 0 where the code is unchanged.
extern const uint16_t* const gUppercasePlanes[256];
extern const uint16_t* const gLowercasePlanes[256];

// Wide/narrow pairs: gap tables (chunks turning a key into an index of the value array, base 0),
// 0 where a code has no counterpart. Halfwidth maps the wide form to the narrow one.
extern const ChunkTableEntryUSL gHalfwidthChunks[];
extern const int32_t gHalfwidthChunkCount;
extern const uint16_t gHalfwidthValues[];
extern const int32_t gHalfwidthLength;
extern const ChunkTableEntryUSL gFullwidthChunks[];
extern const int32_t gFullwidthChunkCount;
extern const uint16_t gFullwidthValues[];
extern const int32_t gFullwidthLength;

}  // namespace detail
}  // namespace varnel

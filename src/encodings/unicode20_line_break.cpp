/*
 * Answers line-break level queries from two chunk tables, one for each side of a possible break,
 * and uses the ordinary level for codes beyond 16 bits.
 */
#include "encodings/unicode20_line_break.h"

#include <varnel/tables/chunk_table.h>

#include "encodings/line_break_tables.h"

namespace varnel {
namespace detail {
namespace {

// Ordinary characters: a break needs a neighbour that allows one.
constexpr uint8_t kDefaultLevel = 1;

}  // namespace

unsigned char Unicode20LineBreakBeforeLevel(uint32_t code) {
    // Must precede the cast: 0x1000A would otherwise narrow to 0x000A and get the line feed's
    // level.
    if (code > 0xFFFF) return kDefaultLevel;
    return ChunkTableLookupWithDefault(gLineBreakBeforeLevels, gLineBreakBeforeLevelsCount,
                                       static_cast<uint16_t>(code), kDefaultLevel);
}

unsigned char Unicode20LineBreakAfterLevel(uint32_t code) {
    if (code > 0xFFFF) return kDefaultLevel;
    return ChunkTableLookupWithDefault(gLineBreakAfterLevels, gLineBreakAfterLevelsCount,
                                       static_cast<uint16_t>(code), kDefaultLevel);
}

}  // namespace detail
}  // namespace varnel

// The generated line-break level tables of Unicode 2.0 (src/encodings/generated/), range
// tables looked up with default level 1.
#pragma once

#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {
namespace detail {

extern const ChunkTableEntryUSUC gLineBreakBeforeLevels[];
extern const int32_t gLineBreakBeforeLevelsCount;
extern const ChunkTableEntryUSUC gLineBreakAfterLevels[];
extern const int32_t gLineBreakAfterLevelsCount;

}  // namespace detail
}  // namespace varnel

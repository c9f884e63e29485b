// Delta tables: chunk tables of ChunkTableEntryUSL whose value is an offset; a key k in an
// interval yields k + value, so one entry covers a whole run of consecutive mappings.
#pragma once

#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {

// (key + value) modulo 65536: negative offsets wrap.
bool DeltaTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                      uint16_t& result);
// key + value in 32 bits, not reduced.
bool DeltaTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                      uint32_t& result);
uint16_t DeltaTableLookupWithDefault(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                                     uint16_t defaultValue);

}  // namespace varnel

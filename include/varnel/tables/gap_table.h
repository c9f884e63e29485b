// Gap tables: several distant runs of keys packed into one dense array. The chunk entry that
// holds a key turns it into a compacted key, (key + value) modulo 65536, which is then looked up
// in the range table (base, length, array).
#pragma once

#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {

bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint8_t unmapped,
                    uint16_t base, int32_t length, const uint8_t* array, uint16_t key,
                    uint8_t& result);
// Stores the byte zero-extended.
bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint8_t unmapped,
                    uint16_t base, int32_t length, const uint8_t* array, uint16_t key,
                    uint32_t& result);
bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t unmapped,
                    uint16_t base, int32_t length, const uint16_t* array, uint16_t key,
                    uint16_t& result);
bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint32_t unmapped,
                    uint16_t base, int32_t length, const uint32_t* array, uint16_t key,
                    uint32_t& result);

// No sentinel: the element is returned as stored; defaultValue when the key is in no interval
// or its compacted key lies outside the array.
uint16_t GapTableLookupWithDefault(const ChunkTableEntryUSL* entries, int32_t count,
                                   uint16_t defaultValue, uint16_t base, int32_t length,
                                   const uint16_t* array, uint16_t key);
uint16_t GapTableLookupWithDefault(const ChunkTableEntryULL* entries, int32_t count,
                                   uint16_t defaultValue, uint16_t base, int32_t length,
                                   const uint16_t* array, uint32_t key);

}  // namespace varnel

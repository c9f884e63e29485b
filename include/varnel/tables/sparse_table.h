// Sparse tables: isolated keys, sorted by strictly increasing key.
#pragma once

#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {

// Strictly increasing keys rule out duplicates, so at most one entry matches. With entries {0x41,
// 5} and {0x43, 7}, key 0x43 gives 7 and key 0x42 is not found.
bool SparseTableLookup(const SparseTableEntryUSUS* entries, int32_t count, uint16_t key,
                       uint16_t& result);
bool SparseTableLookup(const SparseTableEntryUSUC* entries, int32_t count, uint16_t key,
                       uint8_t& result);
bool SparseTableLookup(const SparseTableEntryUSUL* entries, int32_t count, uint16_t key,
                       uint32_t& result);
bool SparseTableLookup(const SparseTableEntryULUS* entries, int32_t count, uint32_t key,
                       uint16_t& result);

}  // namespace varnel

/*
 * Maps a 16-bit key by finding the interval that holds it and adding that interval's signed
 * offset, so one entry can serve a whole run of evenly shifted keys.
 */
#include <varnel/tables/delta_table.h>

#include "tables/interval_search.h"

namespace varnel {
namespace {

// Key plus offset in 32 bits; unsigned arithmetic makes the wrap of negative sums defined.
uint32_t Shifted(uint16_t key, int32_t offset) {
    return static_cast<uint32_t>(key) + static_cast<uint32_t>(offset);
}

}  // namespace

bool DeltaTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                      uint16_t& result) {
    const ChunkTableEntryUSL* e = detail::FindInterval(entries, count, key);
    if (e == nullptr) return false;
    // Only the low 16 bits are kept: key 97 with offset -32 gives 65, and key 10 with offset -20
    // wraps to 65526.
    result = static_cast<uint16_t>(Shifted(key, e->value));
    return true;
}

bool DeltaTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                      uint32_t& result) {
    const ChunkTableEntryUSL* e = detail::FindInterval(entries, count, key);
    if (e == nullptr) return false;
    // The full 32-bit sum is kept, so key 10 with offset -20 gives 4294967286 here.
    result = Shifted(key, e->value);
    return true;
}

uint16_t DeltaTableLookupWithDefault(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                                     uint16_t defaultValue) {
    const ChunkTableEntryUSL* e = detail::FindInterval(entries, count, key);
    return e == nullptr ? defaultValue : static_cast<uint16_t>(Shifted(key, e->value));
}

}  // namespace varnel

/*
 * Maps single keys to values by binary search for an exact match, for tables whose keys are too
 * scattered for intervals. Entries must be sorted by ascending key, or a present key can be
 * missed.
 */
#include <varnel/tables/sparse_table.h>

#include "tables/interval_search.h"

namespace varnel {
namespace {

template <typename Entry, typename Key, typename Result>
bool Lookup(const Entry* entries, int32_t count, Key key, Result& result) {
    const Entry* e = detail::FindExact(entries, count, key);
    // A key between two entries is a miss, not rounded to its neighbour, and result is left
    // unchanged.
    if (e == nullptr) return false;
    result = e->value;
    return true;
}

}  // namespace

bool SparseTableLookup(const SparseTableEntryUSUS* entries, int32_t count, uint16_t key,
                       uint16_t& result) {
    return Lookup(entries, count, key, result);
}

bool SparseTableLookup(const SparseTableEntryUSUC* entries, int32_t count, uint16_t key,
                       uint8_t& result) {
    return Lookup(entries, count, key, result);
}

bool SparseTableLookup(const SparseTableEntryUSUL* entries, int32_t count, uint16_t key,
                       uint32_t& result) {
    return Lookup(entries, count, key, result);
}

bool SparseTableLookup(const SparseTableEntryULUS* entries, int32_t count, uint32_t key,
                       uint16_t& result) {
    return Lookup(entries, count, key, result);
}

}  // namespace varnel

/*
 * Looks up values for keys that lie in scattered intervals but whose values are packed in one
 * array. The interval holding the key supplies an offset, the offset turns the key into a
 * compacted 16-bit key, and that key minus base is the array index. The bool form also treats the
 * unmapped element as a miss, while the default form has no such sentinel.
 */
#include <varnel/tables/gap_table.h>

#include "tables/interval_search.h"

namespace varnel {
namespace {

template <typename Entry, typename Key, typename Element, typename Result>
bool Lookup(const Entry* entries, int32_t count, Element unmapped, uint16_t base, int32_t length,
            const Element* array, Key key, Result& result) {
    const Entry* e = detail::FindInterval(entries, count, key);
    if (e == nullptr) return false;
    // For key 5000, offset -4900 and base 90, the compacted key is 100 and the index is 10.
    // ReadRange still checks the index against length, so an interval hit alone does not guarantee
    // a result.
    return detail::ReadRange(unmapped, base, length, array, detail::CompactKey(key, e->value),
                             result);
}

// An element is returned as stored, whatever its value; the default stands in only for a key
// outside the intervals or an index outside the array.
template <typename Entry, typename Key>
uint16_t LookupWithDefault(const Entry* entries, int32_t count, uint16_t defaultValue,
                           uint16_t base, int32_t length, const uint16_t* array, Key key) {
    const Entry* e = detail::FindInterval(entries, count, key);
    if (e == nullptr) return defaultValue;
    const int32_t i = detail::RangeIndex(base, detail::CompactKey(key, e->value));
    return detail::RangeIndexValid(i, length) ? array[i] : defaultValue;
}

}  // namespace

bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint8_t unmapped,
                    uint16_t base, int32_t length, const uint8_t* array, uint16_t key,
                    uint8_t& result) {
    return Lookup(entries, count, unmapped, base, length, array, key, result);
}

bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint8_t unmapped,
                    uint16_t base, int32_t length, const uint8_t* array, uint16_t key,
                    uint32_t& result) {
    return Lookup(entries, count, unmapped, base, length, array, key, result);
}

bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t unmapped,
                    uint16_t base, int32_t length, const uint16_t* array, uint16_t key,
                    uint16_t& result) {
    return Lookup(entries, count, unmapped, base, length, array, key, result);
}

bool GapTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint32_t unmapped,
                    uint16_t base, int32_t length, const uint32_t* array, uint16_t key,
                    uint32_t& result) {
    return Lookup(entries, count, unmapped, base, length, array, key, result);
}

uint16_t GapTableLookupWithDefault(const ChunkTableEntryUSL* entries, int32_t count,
                                   uint16_t defaultValue, uint16_t base, int32_t length,
                                   const uint16_t* array, uint16_t key) {
    return LookupWithDefault(entries, count, defaultValue, base, length, array, key);
}

// The interval search uses the full 32-bit key, and the sum is cut to 16 bits only afterwards: key
// 131088 with offset -131072 becomes 16.
uint16_t GapTableLookupWithDefault(const ChunkTableEntryULL* entries, int32_t count,
                                   uint16_t defaultValue, uint16_t base, int32_t length,
                                   const uint16_t* array, uint32_t key) {
    return LookupWithDefault(entries, count, defaultValue, base, length, array, key);
}

}  // namespace varnel

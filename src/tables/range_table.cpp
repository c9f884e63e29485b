/*
 * Looks up 16-bit keys in an array that covers one contiguous run of keys starting at base. The
 * index is the key minus base, and keys below base or past the end are misses. The bool forms also
 * reject the unmapped element, while the default forms return any element inside the array as it
 * is.
 */
#include <varnel/tables/range_table.h>

#include "tables/interval_search.h"

namespace varnel {

using detail::RangeIndex;
using detail::RangeIndexValid;
using detail::ReadRange;

bool RangeTableLookup(uint8_t unmapped, uint16_t base, int32_t length, const uint8_t* array,
                      uint16_t key, uint8_t& result) {
    return ReadRange(unmapped, base, length, array, key, result);
}

bool RangeTableLookup(uint8_t unmapped, uint16_t base, int32_t length, const uint8_t* array,
                      uint16_t key, uint32_t& result) {
    return ReadRange(unmapped, base, length, array, key, result);
}

bool RangeTableLookup(uint16_t unmapped, uint16_t base, int32_t length, const uint16_t* array,
                      uint16_t key, uint16_t& result) {
    return ReadRange(unmapped, base, length, array, key, result);
}

bool RangeTableLookup(uint32_t unmapped, uint16_t base, int32_t length, const uint32_t* array,
                      uint16_t key, uint32_t& result) {
    return ReadRange(unmapped, base, length, array, key, result);
}

uint16_t RangeTableLookupWithDefault(uint16_t defaultValue, uint16_t base, int32_t length,
                                     const uint16_t* array, uint16_t key) {
    const int32_t i = RangeIndex(base, key);
    // With base 100 and length 5, key 104 reads element 4, while keys 99 and 105 give index -1 and
    // 5 and so the default.
    return RangeIndexValid(i, length) ? array[i] : defaultValue;
}

uint32_t RangeTableLookupWithDefault(uint32_t defaultValue, uint16_t base, int32_t length,
                                     const uint32_t* array, uint16_t key) {
    const int32_t i = RangeIndex(base, key);
    return RangeIndexValid(i, length) ? array[i] : defaultValue;
}

}  // namespace varnel

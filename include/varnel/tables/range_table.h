// Range tables: a dense array whose element i belongs to the key base + i.
//
// The bool forms report "not found" for a key outside the array and for an element equal to
// `unmapped`; `result` is then left unchanged. The WithDefault forms have no sentinel.
#pragma once

#include <cstdint>

namespace varnel {

bool RangeTableLookup(uint8_t unmapped, uint16_t base, int32_t length, const uint8_t* array,
                      uint16_t key, uint8_t& result);
// Stores the byte zero-extended.
bool RangeTableLookup(uint8_t unmapped, uint16_t base, int32_t length, const uint8_t* array,
                      uint16_t key, uint32_t& result);
bool RangeTableLookup(uint16_t unmapped, uint16_t base, int32_t length, const uint16_t* array,
                      uint16_t key, uint16_t& result);
bool RangeTableLookup(uint32_t unmapped, uint16_t base, int32_t length, const uint32_t* array,
                      uint16_t key, uint32_t& result);

uint16_t RangeTableLookupWithDefault(uint16_t defaultValue, uint16_t base, int32_t length,
                                     const uint16_t* array, uint16_t key);
uint32_t RangeTableLookupWithDefault(uint32_t defaultValue, uint16_t base, int32_t length,
                                     const uint32_t* array, uint16_t key);

}  // namespace varnel

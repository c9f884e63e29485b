// Array tables: a dense array that starts at key 0.
#pragma once

#include <cstdint>

namespace varnel {

bool ArrayTableLookup(uint16_t unmapped, uint32_t length, const uint16_t* array, uint32_t key,
                      uint16_t& result);
// Stores the byte zero-extended.
bool ArrayTableLookup(uint8_t unmapped, uint32_t length, const uint8_t* array, uint32_t key,
                      uint32_t& result);

}  // namespace varnel

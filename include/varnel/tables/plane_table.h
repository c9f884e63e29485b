// Plane tables: 256 pointers indexed by bits 8-15 of the key, each to a page of 256 elements
// indexed by bits 0-7, or null where no key of that page has a value. Only the non-empty pages
// are stored. The four-level form indexes levels by bits 24-31, 16-23, 8-15 and 0-7.
//
// The pointer arrays may themselves be constant (`const uint16_t* const kPages[256]`): the
// lookups only read them.
#pragma once

#include <varnel/tables/character_enums.h>

#include <cstdint>

namespace varnel {

bool PlaneTableLookup(uint16_t unmapped, const uint16_t* const* planes, uint16_t key,
                      uint16_t& result);
// Only bits 0-15 of the key are used.
bool PlaneTableLookup(uint16_t unmapped, const uint16_t* const* planes, int32_t key,
                      uint16_t& result);
bool PlaneTableLookup(uint32_t unmapped, const uint32_t* const* planes, uint16_t key,
                      uint32_t& result);
bool PlaneTableLookup(CharacterCategory unmapped, const CharacterCategory* const* planes,
                      uint16_t key, CharacterCategory& result);
// The single-plane form: one page of 256 elements; only bits 0-7 of the key are used.
bool PlaneTableLookup(uint16_t unmapped, const uint16_t* plane, int32_t key, uint16_t& result);
// The four-level form; a null pointer at any level means not found.
bool PlaneTableLookup(uint16_t unmapped, const uint16_t* const* const* const* levels, uint32_t key,
                      uint16_t& result);

// defaultValue when the page is null or the element equals `unmapped`.
uint16_t PlaneTableLookupWithDefault(uint16_t unmapped, const uint16_t* const* planes, uint16_t key,
                                     uint16_t defaultValue);
uint32_t PlaneTableLookupWithDefault(uint32_t unmapped, const uint32_t* const* planes, uint16_t key,
                                     uint32_t defaultValue);
uint8_t PlaneTableLookupWithDefault(uint8_t unmapped, const uint8_t* const* planes, uint16_t key,
                                    uint8_t defaultValue);

}  // namespace varnel

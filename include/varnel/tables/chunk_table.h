// Chunk tables: sorted, disjoint intervals of keys, one value per interval. Every stored value
// is a real value (no sentinel); a key in no interval is not found.
#pragma once

#include <varnel/tables/character_enums.h>
#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {

// Yields the stored value as it stands, while DeltaTableLookup adds the key to it: with the entry
// {0x41, 0x5A, 32}, key 0x41 gives 32 here and 0x61 there. Zero is a real value, so only the
// returned bool tells a hit from a miss.
bool ChunkTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                      int32_t& result);
// Keys keep all 32 bits here; passed to a 16-bit overload, 0x10041 would be narrowed to 0x0041 and
// could match that key's interval.
bool ChunkTableLookup(const ChunkTableEntryULL* entries, int32_t count, uint32_t key,
                      int32_t& result);
bool ChunkTableLookup(const ChunkTableEntryUSUS* entries, int32_t count, uint16_t key,
                      uint16_t& result);
bool ChunkTableLookup(const ChunkTableEntryUSCharCat* entries, int32_t count, uint16_t key,
                      CharacterCategory& result);
bool ChunkTableLookup(const ChunkTableEntryUSScrSys* entries, int32_t count, uint16_t key,
                      ScriptSystem& result);
bool ChunkTableLookup(const ChunkTableEntryUSCharWid* entries, int32_t count, uint16_t key,
                      CharacterWidth& result);

// A returned defaultValue may also be a stored value; where the difference matters, the bool form
// tells them apart.
uint16_t ChunkTableLookupWithDefault(const ChunkTableEntryUSUS* entries, int32_t count,
                                     uint16_t key, uint16_t defaultValue);
uint8_t ChunkTableLookupWithDefault(const ChunkTableEntryUSUC* entries, int32_t count, uint16_t key,
                                    uint8_t defaultValue);
int32_t ChunkTableLookupWithDefault(const ChunkTableEntryULL* entries, int32_t count, uint32_t key,
                                    int32_t defaultValue);
ScriptSystem ChunkTableLookupWithDefault(const ChunkTableEntryUSScrSys* entries, int32_t count,
                                         uint16_t key, ScriptSystem defaultValue);
// The zero category is UppercaseLetter, so a zero defaultValue would class keys in the holes as
// uppercase letters; NonCharacter is the value for unassigned codes.
CharacterCategory ChunkTableLookupWithDefault(const ChunkTableEntryUSCharCat* entries,
                                              int32_t count, uint16_t key,
                                              CharacterCategory defaultValue);
CharacterWidth ChunkTableLookupWithDefault(const ChunkTableEntryUSCharWid* entries, int32_t count,
                                           uint16_t key, CharacterWidth defaultValue);

}  // namespace varnel

// The three range tables of the character database and their lookups.
//
// Each table gives a class to the 16-bit codes it lists; a code in no entry has the default
// (NonCharacter, UndefinedScript, UndefinedWidth). The tables are generated from the Unicode 2.0
// character database by tools/gen/varnel_gen/chardata.py and are read-only.
#pragma once

#include <varnel/tables/character_enums.h>
#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {

extern const ChunkTableEntryUSCharCat gCategoryTable[];
extern const int32_t gCategoryTableCount;
extern const ChunkTableEntryUSScrSys gScriptTable[];
extern const int32_t gScriptTableCount;
extern const ChunkTableEntryUSCharWid gWidthTable[];
extern const int32_t gWidthTableCount;

// The class of a 16-bit code. Codes above U+FFFF have no class of their own: the tests reject
// them before they look anything up, so these take 16-bit keys only.
CharacterCategory CharacterCategoryOf(uint16_t code);
ScriptSystem ScriptSystemOf(uint16_t code);
CharacterWidth CharacterWidthOf(uint16_t code);

}  // namespace varnel

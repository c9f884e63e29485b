// Entry records of the chunk, delta, gap and sparse tables.
//
// The letters after "Entry" name the key and value types: US unsigned 16-bit, UL unsigned
// 32-bit, UC unsigned 8-bit, L signed 32-bit, CharCat/ScrSys/CharWid the character database
// enumerations. Every record is a plain aggregate so that generated tables are constant arrays
// initialised at compile time, e.g. `constexpr ChunkTableEntryUSL kRows[] = {{0x00, 0x7F, 0}};`.
//
// Chunk entries are closed intervals [first, last] sharing one value; sparse entries are single
// keys. A table is sorted by strictly increasing first (or key), its intervals are disjoint, and
// holes between them mean "no value".
#pragma once

#include <varnel/tables/character_enums.h>

#include <cstdint>
#include <type_traits>

namespace varnel {

struct ChunkTableEntryUSL {
    uint16_t first;
    uint16_t last;
    int32_t value;
};

struct ChunkTableEntryULL {
    uint32_t first;
    uint32_t last;
    int32_t value;
};

struct ChunkTableEntryUSUS {
    uint16_t first;
    uint16_t last;
    uint16_t value;
};

struct ChunkTableEntryUSUC {
    uint16_t first;
    uint16_t last;
    uint8_t value;
};

// In the three enumeration records `last` is 32 bits wide: the 16-bit key is zero-extended
// before it is compared with it, so a `last` of 0xFFFF includes the key 0xFFFF.
struct ChunkTableEntryUSCharCat {
    uint16_t first;
    uint32_t last;
    CharacterCategory value;
};

struct ChunkTableEntryUSScrSys {
    uint16_t first;
    uint32_t last;
    ScriptSystem value;
};

struct ChunkTableEntryUSCharWid {
    uint16_t first;
    uint32_t last;
    CharacterWidth value;
};

struct SparseTableEntryUSUS {
    uint16_t key;
    uint16_t value;
};

struct SparseTableEntryUSUC {
    uint16_t key;
    uint8_t value;
};

struct SparseTableEntryUSUL {
    uint16_t key;
    uint32_t value;
};

struct SparseTableEntryULUS {
    uint32_t key;
    uint16_t value;
};

static_assert(std::is_trivial<ChunkTableEntryUSL>::value &&
                  std::is_standard_layout<ChunkTableEntryUSL>::value,
              "table entries must stay plain aggregates");
static_assert(sizeof(CharacterCategory) == 4 && sizeof(ScriptSystem) == 4 &&
                  sizeof(CharacterWidth) == 4,
              "enumeration values are stored as 32-bit values");

}  // namespace varnel

/*
 * Maps keys to values through tables of closed intervals, where all keys of one interval share one
 * value. Each public overload fixes the entry, key and value types and forwards to one of two
 * templates, which leave the binary search to detail::FindInterval. The bool form reports a miss
 * by its return value, the other form by handing back the caller's default. Entries must be sorted
 * by ascending first and must not overlap, since the search tests just one candidate interval.
 */
#include <varnel/tables/chunk_table.h>

#include "tables/interval_search.h"

namespace varnel {
namespace {

// On a miss, result keeps what the caller had in it. A count below 1 is a miss too, and entries is
// then not read.
template <typename Entry, typename Key, typename Result>
bool Lookup(const Entry* entries, int32_t count, Key key, Result& result) {
    const Entry* e = detail::FindInterval(entries, count, key);
    // Null also covers keys in a gap: with intervals 10 to 19 and 30 to 39, key 25 selects the
    // first one and fails against its last.
    if (e == nullptr) return false;
    result = e->value;
    return true;
}

// A default that also occurs as an entry's value makes a hit and a miss look alike; the bool form
// tells them apart.
template <typename Entry, typename Key, typename Value>
Value LookupWithDefault(const Entry* entries, int32_t count, Key key, Value defaultValue) {
    const Entry* e = detail::FindInterval(entries, count, key);
    return e == nullptr ? defaultValue : e->value;
}

}  // namespace

bool ChunkTableLookup(const ChunkTableEntryUSL* entries, int32_t count, uint16_t key,
                      int32_t& result) {
    return Lookup(entries, count, key, result);
}

// Keys are 32 bits wide here and are searched in full, without being cut to 16 bits.
bool ChunkTableLookup(const ChunkTableEntryULL* entries, int32_t count, uint32_t key,
                      int32_t& result) {
    return Lookup(entries, count, key, result);
}

bool ChunkTableLookup(const ChunkTableEntryUSUS* entries, int32_t count, uint16_t key,
                      uint16_t& result) {
    return Lookup(entries, count, key, result);
}

bool ChunkTableLookup(const ChunkTableEntryUSCharCat* entries, int32_t count, uint16_t key,
                      CharacterCategory& result) {
    return Lookup(entries, count, key, result);
}

bool ChunkTableLookup(const ChunkTableEntryUSScrSys* entries, int32_t count, uint16_t key,
                      ScriptSystem& result) {
    return Lookup(entries, count, key, result);
}

bool ChunkTableLookup(const ChunkTableEntryUSCharWid* entries, int32_t count, uint16_t key,
                      CharacterWidth& result) {
    return Lookup(entries, count, key, result);
}

uint16_t ChunkTableLookupWithDefault(const ChunkTableEntryUSUS* entries, int32_t count,
                                     uint16_t key, uint16_t defaultValue) {
    return LookupWithDefault(entries, count, key, defaultValue);
}

uint8_t ChunkTableLookupWithDefault(const ChunkTableEntryUSUC* entries, int32_t count, uint16_t key,
                                    uint8_t defaultValue) {
    return LookupWithDefault(entries, count, key, defaultValue);
}

int32_t ChunkTableLookupWithDefault(const ChunkTableEntryULL* entries, int32_t count, uint32_t key,
                                    int32_t defaultValue) {
    return LookupWithDefault(entries, count, key, defaultValue);
}

ScriptSystem ChunkTableLookupWithDefault(const ChunkTableEntryUSScrSys* entries, int32_t count,
                                         uint16_t key, ScriptSystem defaultValue) {
    return LookupWithDefault(entries, count, key, defaultValue);
}

CharacterCategory ChunkTableLookupWithDefault(const ChunkTableEntryUSCharCat* entries,
                                              int32_t count, uint16_t key,
                                              CharacterCategory defaultValue) {
    return LookupWithDefault(entries, count, key, defaultValue);
}

CharacterWidth ChunkTableLookupWithDefault(const ChunkTableEntryUSCharWid* entries, int32_t count,
                                           uint16_t key, CharacterWidth defaultValue) {
    return LookupWithDefault(entries, count, key, defaultValue);
}

}  // namespace varnel

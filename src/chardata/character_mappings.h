// The one-code mappings of the character database: simple case, width and kana. Each maps a
// code of Unicode 2.0 to its counterpart and returns every other code, and every code above
// U+FFFF, unchanged. The transforms run them over whole buffers, so they are inline.
#pragma once

#include <varnel/tables/gap_table.h>

#include <cstdint>

#include "chardata/character_mapping_tables.h"

namespace varnel {
namespace detail {

inline uint32_t PlaneMapping(const uint16_t* const* planes, uint32_t code) {
    if (code > 0xFFFF) return code;
    const uint16_t* page = planes[code >> 8];
    if (page == nullptr) return code;
    const uint16_t mapped = page[code & 0xFF];
    return mapped == 0 ? code : mapped;
}

inline uint32_t UppercaseOf(uint32_t code) {
    return PlaneMapping(gUppercasePlanes, code);
}

inline uint32_t LowercaseOf(uint32_t code) {
    return PlaneMapping(gLowercasePlanes, code);
}

// Every code with a width counterpart lies at or above U+0020; most text is below the first
// wide form, so the search is skipped for the codes that cannot have one.
inline uint32_t HalfwidthOf(uint32_t code) {
    if (code < 0x2190 || code > 0xFFEE) return code;
    uint16_t mapped = 0;
    if (!GapTableLookup(gHalfwidthChunks, gHalfwidthChunkCount, uint16_t{0}, 0, gHalfwidthLength,
                        gHalfwidthValues, static_cast<uint16_t>(code), mapped)) {
        return code;
    }
    return mapped;
}

inline uint32_t FullwidthOf(uint32_t code) {
    if (code < 0x0020 || code > 0xFFEE) return code;
    uint16_t mapped = 0;
    if (!GapTableLookup(gFullwidthChunks, gFullwidthChunkCount, uint16_t{0}, 0, gFullwidthLength,
                        gFullwidthValues, static_cast<uint16_t>(code), mapped)) {
        return code;
    }
    return mapped;
}

// Hiragana and its iteration marks sit 0x60 below the katakana of the same sound.
inline uint32_t KatakanaOf(uint32_t code) {
    if ((code >= 0x3041 && code <= 0x3094) || code == 0x309D || code == 0x309E) return code + 0x60;
    return code;
}

// Halfwidth katakana go through their fullwidth forms first; the small ka and ke, which have
// no hiragana of their own, become the full-size hiragana.
inline uint32_t HiraganaOf(uint32_t code) {
    if (code >= 0xFF66 && code <= 0xFF9D) code = FullwidthOf(code);
    if ((code >= 0x30A1 && code <= 0x30F4) || code == 0x30FD || code == 0x30FE) return code - 0x60;
    if (code == 0x30F5) return 0x304B;
    if (code == 0x30F6) return 0x3051;
    return code;
}

}  // namespace detail
}  // namespace varnel

/*
 * Looks keys up in tables split into pages of 256 elements, so that stretches without mappings can
 * be left out as null pages. Bits 8 to 15 of the key choose the page and the low 8 bits the
 * element; the four-level overload first walks two more pointer levels for the upper bytes. A null
 * page and an element equal to the sentinel both count as a miss.
 */
#include <varnel/tables/plane_table.h>

namespace varnel {
namespace {

template <typename Element>
const Element* Page(const Element* const* planes, uint32_t key) {
    // The mask drops bits above 15, so callers with wider keys must deal with the upper bits
    // themselves.
    return planes[(key >> 8) & 0xFF];
}

// The element of `key` in a two-level table, or null when its page is absent or it holds the
// sentinel.
template <typename Element>
const Element* Find(Element unmapped, const Element* const* planes, uint32_t key) {
    // planes itself is not tested and needs an entry for every page number the keys can produce,
    // null where there is no page.
    const Element* page = Page(planes, key);
    if (page == nullptr) return nullptr;
    // The low byte can be anything from 0 to 255, so a page that is present must hold 256
    // elements.
    const Element* e = &page[key & 0xFF];
    return *e == unmapped ? nullptr : e;
}

template <typename Element>
bool Lookup(Element unmapped, const Element* const* planes, uint32_t key, Element& result) {
    const Element* e = Find(unmapped, planes, key);
    if (e == nullptr) return false;
    result = *e;
    return true;
}

template <typename Element>
Element LookupWithDefault(Element unmapped, const Element* const* planes, uint32_t key,
                          Element defaultValue) {
    const Element* e = Find(unmapped, planes, key);
    return e == nullptr ? defaultValue : *e;
}

}  // namespace

bool PlaneTableLookup(uint16_t unmapped, const uint16_t* const* planes, uint16_t key,
                      uint16_t& result) {
    return Lookup(unmapped, planes, key, result);
}

bool PlaneTableLookup(uint16_t unmapped, const uint16_t* const* planes, int32_t key,
                      uint16_t& result) {
    // Only the low 16 bits of the key take part: 65601 finds the same element as 65.
    return Lookup(unmapped, planes, static_cast<uint32_t>(key) & 0xFFFF, result);
}

bool PlaneTableLookup(uint32_t unmapped, const uint32_t* const* planes, uint16_t key,
                      uint32_t& result) {
    return Lookup(unmapped, planes, key, result);
}

bool PlaneTableLookup(CharacterCategory unmapped, const CharacterCategory* const* planes,
                      uint16_t key, CharacterCategory& result) {
    return Lookup(unmapped, planes, key, result);
}

// Reads a single page directly, so the caller has already chosen it and just the low byte of key
// counts.
bool PlaneTableLookup(uint16_t unmapped, const uint16_t* plane, int32_t key, uint16_t& result) {
    const uint16_t e = plane[static_cast<uint32_t>(key) & 0xFF];
    if (e == unmapped) return false;
    result = e;
    return true;
}

bool PlaneTableLookup(uint16_t unmapped, const uint16_t* const* const* const* levels, uint32_t key,
                      uint16_t& result) {
    const uint16_t* const* const* level2 = levels[(key >> 24) & 0xFF];
    if (level2 == nullptr) return false;
    const uint16_t* const* level3 = level2[(key >> 16) & 0xFF];
    if (level3 == nullptr) return false;
    // Key 0x00012345 has gone through levels[0] and level2[1] by now; Lookup takes page 0x23 and
    // element 0x45, ignoring the upper half.
    return Lookup(unmapped, level3, key, result);
}

uint16_t PlaneTableLookupWithDefault(uint16_t unmapped, const uint16_t* const* planes, uint16_t key,
                                     uint16_t defaultValue) {
    return LookupWithDefault(unmapped, planes, key, defaultValue);
}

uint32_t PlaneTableLookupWithDefault(uint32_t unmapped, const uint32_t* const* planes, uint16_t key,
                                     uint32_t defaultValue) {
    return LookupWithDefault(unmapped, planes, key, defaultValue);
}

uint8_t PlaneTableLookupWithDefault(uint8_t unmapped, const uint8_t* const* planes, uint16_t key,
                                    uint8_t defaultValue) {
    return LookupWithDefault(unmapped, planes, key, defaultValue);
}

}  // namespace varnel

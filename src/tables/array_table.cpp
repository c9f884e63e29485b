/*
 * Looks keys up by using them directly as array indexes, with one element value reserved to mean
 * that a key has no mapping.
 */
#include <varnel/tables/array_table.h>

namespace varnel {
namespace {

template <typename Element, typename Result>
bool ReadArray(Element unmapped, uint32_t length, const Element* array, uint32_t key,
               Result& result) {
    if (key >= length) return false;
    const Element e = array[key];
    // The sentinel is compared in the element's own type, before any widening; result stays
    // untouched on failure.
    if (e == unmapped) return false;
    result = e;
    return true;
}

}  // namespace

bool ArrayTableLookup(uint16_t unmapped, uint32_t length, const uint16_t* array, uint32_t key,
                      uint16_t& result) {
    return ReadArray(unmapped, length, array, key, result);
}

bool ArrayTableLookup(uint8_t unmapped, uint32_t length, const uint8_t* array, uint32_t key,
                      uint32_t& result) {
    return ReadArray(unmapped, length, array, key, result);
}

}  // namespace varnel

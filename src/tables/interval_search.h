// The two binary searches shared by every chunk, delta, gap and sparse lookup.
//
// Internal, but inline so that code inside the library (decoders, the character database) can
// search its generated tables without an out-of-line call.
#pragma once

#include <cstdint>

namespace varnel {
namespace detail {

// Index of the last entry whose `first` (or `key`, through KeyOf) is not above `key`, or 0
// when the key lies below every entry. `count` must be at least 1.
template <typename Entry, typename Key, typename KeyOf>
inline int32_t LastEntryNotAbove(const Entry* entries, int32_t count, Key key, KeyOf keyOf) {
    int32_t lo = 0;
    int32_t hi = count;
    while (lo < hi - 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (key < keyOf(entries[mid])) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return lo;
}

// The chunk entry whose closed interval [first, last] holds `key`, or null. The comparison with
// `last` is done on the wider of the two types (zero-extension), so the enumeration records
// with a 32-bit `last` compare correctly.
template <typename Entry, typename Key>
inline const Entry* FindInterval(const Entry* entries, int32_t count, Key key) {
    if (count < 1) return nullptr;
    const Entry& e =
        entries[LastEntryNotAbove(entries, count, key, [](const Entry& x) { return x.first; })];
    const uint32_t k = key;
    if (k < static_cast<uint32_t>(e.first) || k > static_cast<uint32_t>(e.last)) return nullptr;
    return &e;
}

// The sparse entry whose key equals `key`, or null.
template <typename Entry, typename Key>
inline const Entry* FindExact(const Entry* entries, int32_t count, Key key) {
    if (count < 1) return nullptr;
    const Entry& e =
        entries[LastEntryNotAbove(entries, count, key, [](const Entry& x) { return x.key; })];
    return e.key == key ? &e : nullptr;
}

// Range-table index of `key`: a signed difference, so keys below `base` are negative.
inline int32_t RangeIndex(uint16_t base, uint16_t key) {
    return static_cast<int32_t>(key) - static_cast<int32_t>(base);
}

inline bool RangeIndexValid(int32_t index, int32_t length) {
    return index >= 0 && index < length;
}

// Bool-form range read: not found outside the array or on the sentinel.
template <typename Element, typename Result>
inline bool ReadRange(Element unmapped, uint16_t base, int32_t length, const Element* array,
                      uint16_t key, Result& result) {
    const int32_t i = RangeIndex(base, key);
    if (!RangeIndexValid(i, length)) return false;
    const Element e = array[i];
    if (e == unmapped) return false;
    result = e;
    return true;
}

// Compacted key of a gap table: (key + offset) modulo 65536.
inline uint16_t CompactKey(uint32_t key, int32_t offset) {
    return static_cast<uint16_t>(key + static_cast<uint32_t>(offset));
}

}  // namespace detail
}  // namespace varnel

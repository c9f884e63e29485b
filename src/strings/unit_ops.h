// Length, comparison and copying of runs of 8-bit or 16-bit units, for the string classes.
// Units always compare as unsigned values, whatever the signedness of the unit type.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace varnel {
namespace detail {

template <typename Unit>
using UnsignedUnit = std::make_unsigned_t<Unit>;

inline uint32_t CheckedLength(std::size_t n) {
    if (n > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("string longer than 4294967295 units");
    }
    return static_cast<uint32_t>(n);
}

// Units before the terminating zero; a null pointer is the empty text.
template <typename Unit>
uint32_t UnitLength(const Unit* s) {
    if (s == nullptr) return 0;
    if constexpr (sizeof(Unit) == 1) {
        return CheckedLength(std::strlen(reinterpret_cast<const char*>(s)));
    } else {
        const Unit* end = s;
        while (*end != 0)
            ++end;
        return CheckedLength(static_cast<std::size_t>(end - s));
    }
}

// Non-overlapping copy.
template <typename Unit>
void CopyUnits(Unit* dest, const Unit* src, uint32_t n) {
    if (n != 0) std::memcpy(dest, src, std::size_t{n} * sizeof(Unit));
}

// Copy that tolerates overlap.
template <typename Unit>
void MoveUnits(Unit* dest, const Unit* src, uint32_t n) {
    if (n != 0) std::memmove(dest, src, std::size_t{n} * sizeof(Unit));
}

template <typename Unit>
bool EqualUnits(const Unit* a, const Unit* b, uint32_t n) {
    return n == 0 || std::memcmp(a, b, std::size_t{n} * sizeof(Unit)) == 0;
}

// strncmp over n units: the difference of the first pair that differs, or 0 once n units
// have matched or a zero unit has matched.
template <typename Unit>
int32_t CompareUnits(const Unit* a, const Unit* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const auto x = static_cast<UnsignedUnit<Unit>>(a[i]);
        const auto y = static_cast<UnsignedUnit<Unit>>(b[i]);
        if (x != y) return static_cast<int32_t>(x) - static_cast<int32_t>(y);
        if (x == 0) return 0;
    }
    return 0;
}

}  // namespace detail
}  // namespace varnel

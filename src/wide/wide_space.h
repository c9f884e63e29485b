// Whitespace as the wide runtime reads it: the character database's space class
// (ky_iswspace), answered without a table lookup for the ASCII units numbers and fields are
// usually separated by.
#pragma once

#include <cstdint>

#include <varnel/chardata/classification.h>

namespace varnel {
namespace detail {

inline bool IsWideSpace(uint32_t unit) {
    if (unit < 0x80) return unit == ' ' || (unit >= '\t' && unit <= '\r');
    return ky_iswspace(unit) != 0;
}

}  // namespace detail
}  // namespace varnel

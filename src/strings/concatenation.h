// The free operator+ of both string classes: a copy of the left operand with the right one
// appended, so the result gets its own storage by copy on write and the operands stay as
// they were.
#pragma once

#include "strings/unit_ops.h"

#include <cstdint>

namespace varnel {
namespace detail {

template <typename String, typename Unit>
String Concatenate(const String& a, const Unit* b, uint32_t n) {
    String result(a);
    result.append(b, n);
    return result;
}

}  // namespace detail
}  // namespace varnel

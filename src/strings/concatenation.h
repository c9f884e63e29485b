// The free operator+ of both string classes: a copy of the left operand with the right one
// appended, so the result gets its own storage by copy on write and the operands stay as
// they were.
#pragma once

#include "strings/unit_ops.h"

#include <cstdint>

namespace varnel {
// Instantiated in the library's own sources only; hidden so that the shared library never
// exports an instantiation whose name starts with a public return type.
#pragma GCC visibility push(hidden)
namespace detail {

template <typename String, typename Unit>
String Concatenate(const String& a, const Unit* b, uint32_t n) {
    String result(a);
    result.append(b, n);
    return result;
}

}  // namespace detail
#pragma GCC visibility pop
}  // namespace varnel

/*
 * Instantiates the shared string base for char and builds each operator+ on one copy-and-append
 * helper, which leaves the operands unchanged.
 */
#include <varnel/strings/ky_string.h>

#include "strings/concatenation.h"
#include "strings/string_base_impl.h"

namespace varnel {

template class detail::StringBase<ky_string, char>;

ky_string operator+(const ky_string& a, const char* b) {
    return detail::Concatenate(a, b, detail::UnitLength(b));
}

ky_string operator+(const ky_string& a, char b) {
    // The explicit length of 1 means the lone char needs no terminator.
    return detail::Concatenate(a, &b, 1);
}

ky_string operator+(const ky_string& a, const ky_string& b) {
    // Passing the length avoids a search for the end of b.
    return detail::Concatenate(a, b.data(), b.length());
}

}  // namespace varnel

/*
 * Builds 16-bit string concatenations without changing either operand: each operator hands the
 * left string and a run of units with its length to detail::Concatenate.
 */
#include <varnel/strings/ky_wstring.h>

#include "strings/concatenation.h"
#include "strings/string_base_impl.h"

namespace varnel {

template class detail::StringBase<ky_wstring, ky_wchar>;

ky_wstring operator+(const ky_wstring& a, const ky_wchar* b) {
    return detail::Concatenate(a, b, detail::UnitLength(b));
}

ky_wstring operator+(const ky_wstring& a, ky_wchar b) {
    return detail::Concatenate(a, &b, 1);
}

ky_wstring operator+(const ky_wstring& a, const ky_wstring& b) {
    return detail::Concatenate(a, b.data(), b.length());
}

}  // namespace varnel

#include "wide/unit_scan.h"

namespace varnel {
namespace detail {

std::size_t UnitLengthPortable(const ky_wchar* s) {
    std::size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

const ky_wchar* FindUnitOrEndPortable(const ky_wchar* s, ky_wchar unit) {
    while (*s != 0 && *s != unit)
        ++s;
    return s;
}

std::size_t FirstDifferenceOrEndPortable(const ky_wchar* a, const ky_wchar* b) {
    std::size_t i = 0;
    while (a[i] == b[i] && a[i] != 0)
        ++i;
    return i;
}

std::size_t UnitLength(const ky_wchar* s) {
    return UnitLengthPortable(s);
}

const ky_wchar* FindUnitOrEnd(const ky_wchar* s, ky_wchar unit) {
    return FindUnitOrEndPortable(s, unit);
}

std::size_t FirstDifferenceOrEnd(const ky_wchar* a, const ky_wchar* b) {
    return FirstDifferenceOrEndPortable(a, b);
}

}  // namespace detail
}  // namespace varnel

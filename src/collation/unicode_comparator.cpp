/*
 * Measures two zero-terminated strings and leaves their ordering to CompareBuffers, which takes
 * explicit lengths.
 */
#include <varnel/collation/unicode_comparator.h>
#include <varnel/wide/wide_strings.h>

namespace varnel {

int32_t UnicodeComparator::operator()(const ky_wchar* a, const ky_wchar* b) const {
    return CompareBuffers(a, ky_wcslen(a), b, ky_wcslen(b));
}

}  // namespace varnel

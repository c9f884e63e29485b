// The scanning loops under the wide string functions, with vector forms where the processor
// has them and a portable loop that gives the same results everywhere.
#pragma once

#include <cstddef>

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

// Units before the terminator.
std::size_t UnitLength(const ky_wchar* s);
// The first unit equal to `unit` (not 0) or the terminator, whichever comes first.
const ky_wchar* FindUnitOrEnd(const ky_wchar* s, ky_wchar unit);
// The index of the first position where a and b differ or both end.
std::size_t FirstDifferenceOrEnd(const ky_wchar* a, const ky_wchar* b);

// The portable loops, also used by the tests to check the vector forms.
std::size_t UnitLengthPortable(const ky_wchar* s);
const ky_wchar* FindUnitOrEndPortable(const ky_wchar* s, ky_wchar unit);
std::size_t FirstDifferenceOrEndPortable(const ky_wchar* a, const ky_wchar* b);

}  // namespace detail
}  // namespace varnel

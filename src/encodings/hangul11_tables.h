// The two Hangul tables between Unicode 1.1 and Unicode 2.0 (generated from the Unicode 1.1
// character list by tools/gen/varnel_gen/hangul11.py).
//
// Both are two-level plane tables of 256 page pointers. An element 0, or a null page, means the
// code is the same in both repertoires; every other code of U+3400-U+4DFF (1.1) and of
// U+AC00-U+D7A3 (2.0) has an entry. The 4,516 syllables of 2.0 that 1.1 lacks map to U+FFFD.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/tables/plane_table.h>

namespace varnel {
namespace detail {

extern const ky_wchar* const kUnicode11To20Planes[256];
extern const ky_wchar* const kUnicode20To11Planes[256];

inline ky_wchar Unicode11To20(ky_wchar unit) {
    return PlaneTableLookupWithDefault(0, kUnicode11To20Planes, unit, unit);
}

inline ky_wchar Unicode20To11(ky_wchar unit) {
    return PlaneTableLookupWithDefault(0, kUnicode20To11Planes, unit, unit);
}

}  // namespace detail
}  // namespace varnel

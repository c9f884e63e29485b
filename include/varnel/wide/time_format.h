// Time formatting on 16-bit text, in the manner of C's wcsftime.
#pragma once

#include <cstdint>
#include <ctime>

#include <varnel/foundation/types.h>

namespace varnel {

// Formats `time` under the 16-bit `format` into `dest`, which has room for `maxsize` units.
// Each directive is a `%` and one unit up to 0x7F, formatted by C's strftime in the current
// locale and converted from the locale's multibyte text to 16-bit units (characters beyond
// U+FFFF as surrogate pairs). A `%` before a unit above 0x7F is dropped and the unit kept; a
// `%` that ends the format is written as it is. Returns the number of units written before
// the terminator; 0 if the output and its terminator do not fit (dest then holds as much as
// fitted, terminated, unless maxsize is 0) or if time is null.
uint32_t ky_wcsftime(ky_wchar* dest, uint32_t maxsize, const ky_wchar* format, const std::tm* time);

}  // namespace varnel

// printf on 16-bit text: a 16-bit format into a caller's buffer of 16-bit units, or to the
// standard output stream. The directives and their arguments are those of the sinks' printf
// (streams/char16_sink.h, described in src/wide/format_engine.h): `%s` takes a
// zero-terminated string of 16-bit units and `%c` an int whose low 16 bits are the unit.
#pragma once

#include <cstdarg>
#include <cstdint>

#include <varnel/foundation/types.h>

namespace varnel {

// Formats into `buffer`, which has room for `count` units. As C's snprintf: at most
// count - 1 units of output are stored, always followed by a zero unit (nothing at all is
// written when count is 0), and the result is the length of the complete output, so a result
// of count or more means the output was cut. -1 if the format cannot be carried out.
int32_t ky_swprintf(ky_wchar* buffer, uint32_t count, const ky_wchar* format, ...);
int32_t ky_vswprintf(ky_wchar* buffer, uint32_t count, const ky_wchar* format, va_list arguments);

// Writes each unit as two bytes in this machine's byte order to stdout, with no byte-order
// mark, and does not flush. Returns the number of units of the output, or -1.
int32_t ky_wprintf(const ky_wchar* format, ...);
int32_t ky_vwprintf(const ky_wchar* format, va_list arguments);

}  // namespace varnel

// The formatting engine behind the sinks' printf and the ky_swprintf family.
//
// It reads a format of 8-bit or 16-bit units in the manner of C's printf and puts the output
// into a sink, one piece (a literal run, a field, a run of padding) per call. The sink's width
// decides the string and character arguments; the format's width only decides how the format
// is read. Integers are formatted here; floating-point values and pointers by the C library's
// snprintf, one directive at a time, without a fixed-size buffer for the result.
//
// Every directive C gives an argument takes that argument with the type its length modifier
// names (hh, h, l, ll, j, z, t, L), so a later directive never reads a misplaced argument:
//   d i        signed integer            o u x X P  unsigned integer (P: upper-case hex)
//   e E f F g G a A  double (L: long double)          p  pointer, as snprintf prints %p
//   c          int, its low 8 or 16 bits are the unit
//   s          address of a zero-terminated string of the sink's width; a precision limits
//              the units read, so the string then needs no terminator; null prints "(null)"
//   n          address of the integer type the length modifier names; the units produced
//              so far are stored there (a null address is skipped)
//   %          nothing (a `*` width still takes its int): one percent sign
// A zero flag does not widen %s and %c. Conversions C does not define take no argument and
// print nothing. The call fails, returning -1, for a directive C gives an argument that this
// engine cannot format (%S, %C, positional %1$d), for a width or precision above INT32_MAX,
// and when the count of output units would exceed INT32_MAX. A format that ends inside a
// directive ends the output there.
#pragma once

#include <cstdarg>
#include <cstdint>

#include <varnel/foundation/types.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>

namespace varnel {
namespace detail {

// The engine consumes the arguments through `arguments`; the caller owns (va_copy/va_end) it.
int32_t FormatToSink(CharSink& sink, const unsigned char* format, va_list* arguments);
int32_t FormatToSink(Char16Sink& sink, const unsigned char* format, va_list* arguments);
int32_t FormatToSink(Char16Sink& sink, const ky_wchar* format, va_list* arguments);

}  // namespace detail
}  // namespace varnel

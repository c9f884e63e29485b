// Numbers out of 16-bit text, in the manner of C's wcstod, wcstol and wcstoul. Leading
// whitespace (by the character database's space class, so U+3000 too) is skipped; `end`, when
// not null, receives the position after the number, or the position after the whitespace if
// nothing converts. The whole number is read, however long. Numbers are read in the C
// locale's notation whatever the process locale is.
#pragma once

#include <cstdint>

#include <varnel/foundation/types.h>

namespace varnel {

// Decimal notation only: an optional sign, digits with at most one decimal point, and an
// optional exponent (e or E). Overflow gives ±HUGE_VAL and underflow the nearest value, with
// errno set to ERANGE, as strtod.
double ky_wcstod(const ky_wchar* s, ky_wchar** end);

// Base 0 or 2 to 36, as strtol: base 0 reads a 0x prefix as hexadecimal and a leading 0 as
// octal. Values outside the 32-bit result saturate (INT32_MIN, INT32_MAX, UINT32_MAX) with
// errno set to ERANGE; ky_wcstoul negates a value with a minus sign in 32 bits (-1 gives
// 4294967295). Another base converts nothing.
int32_t ky_wcstol(const ky_wchar* s, ky_wchar** end, int32_t base);
uint32_t ky_wcstoul(const ky_wchar* s, ky_wchar** end, int32_t base);

}  // namespace varnel

// Conversion of narrowed number text, in the C locale, with the 32-bit results of the wide
// runtime: signed values saturate at the 32-bit limits, unsigned ones saturate when their
// magnitude passes UINT32_MAX and are otherwise negated in 32 bits. ERANGE is set on
// saturation; errno is left alone otherwise.
#pragma once

#include <cstdint>

namespace varnel {
namespace detail {

int32_t NarrowToInt32(const char* text, char** end, int base);
uint32_t NarrowToUInt32(const char* text, char** end, int base);
long long NarrowToInt64(const char* text, char** end, int base);
unsigned long long NarrowToUInt64(const char* text, char** end, int base);
float NarrowToFloat(const char* text, char** end);
double NarrowToDouble(const char* text, char** end);
long double NarrowToLongDouble(const char* text, char** end);

}  // namespace detail
}  // namespace varnel

#include "wide/narrow_numbers.h"

#include <locale.h>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace varnel {
namespace detail {
namespace {

// The C locale, so that the decimal point is '.' whatever the process locale.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Runs `convert` with errno cleared, reports whether it overflowed, and gives the caller's
// errno back if the conversion set none.
template <class Convert>
auto WithErrno(bool& overflow, Convert convert) {
    const int saved = errno;
    errno = 0;
    const auto value = convert();
    overflow = errno == ERANGE;
    if (errno == 0) errno = saved;
    return value;
}

// glibc leaves the end pointer unset for a base it cannot use.
bool UsableBase(const char* text, char** end, int base) {
    if (base == 0 || (base >= 2 && base <= 36)) return true;
    if (end != nullptr) *end = const_cast<char*>(text);
    errno = EINVAL;
    return false;
}

}  // namespace

long long NarrowToInt64(const char* text, char** end, int base) {
    if (!UsableBase(text, end, base)) return 0;
    return strtoll_l(text, end, base, CLocale());
}

unsigned long long NarrowToUInt64(const char* text, char** end, int base) {
    if (!UsableBase(text, end, base)) return 0;
    return strtoull_l(text, end, base, CLocale());
}

int32_t NarrowToInt32(const char* text, char** end, int base) {
    bool overflow = false;
    const long long value = WithErrno(overflow, [&] { return NarrowToInt64(text, end, base); });
    if (value > INT32_MAX || value < INT32_MIN) {
        errno = ERANGE;
        return value > 0 ? INT32_MAX : INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

uint32_t NarrowToUInt32(const char* text, char** end, int base) {
    bool overflow = false;
    const unsigned long long value =
        WithErrno(overflow, [&] { return NarrowToUInt64(text, end, base); });
    // strtoull negated in 64 bits; the magnitude must fit 32 bits before negating in 32.
    const char* first = text;
    while (*first == ' ' || (*first >= '\t' && *first <= '\r'))
        ++first;
    const unsigned long long magnitude = *first == '-' ? 0ULL - value : value;
    if (overflow || magnitude > UINT32_MAX) {
        errno = ERANGE;
        return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

float NarrowToFloat(const char* text, char** end) {
    return strtof_l(text, end, CLocale());
}

// Decimal text (a sign, digits, a point, an exponent) in std::from_chars, which reads it as
// strtod does without its locale and setup; what it cannot settle alone (overflow, underflow
// and subnormal results, which strtod reports with ERANGE, and other text) goes to strtod.
double NarrowToDouble(const char* text, char** end) {
    const char* first = text;
    if (*first == '+' && first[1] != '-' && first[1] != '+') ++first;
    double value = 0;
    const std::from_chars_result result =
        std::from_chars(first, first + std::strlen(first), value, std::chars_format::general);
    if (result.ec == std::errc() && std::fabs(value) >= DBL_MIN) {
        if (end != nullptr) *end = const_cast<char*>(result.ptr);
        return value;
    }
    return strtod_l(text, end, CLocale());
}

long double NarrowToLongDouble(const char* text, char** end) {
    return strtold_l(text, end, CLocale());
}

}  // namespace detail
}  // namespace varnel

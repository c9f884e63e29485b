#include <varnel/wide/numeric_conversion.h>

#include <locale.h>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include <varnel/chardata/named_character_tests.h>

namespace varnel {
namespace {

// The C locale, so that the decimal point is '.' whatever the process locale.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

const ky_wchar* SkipSpace(const ky_wchar* s) {
    while (*s != 0 && Ctype_space(*s))
        ++s;
    return s;
}

bool InFloatSet(ky_wchar unit) {
    return (unit >= '0' && unit <= '9') || unit == '+' || unit == '-' || unit == '.' ||
           unit == 'e' || unit == 'E';
}

bool InIntegerSet(ky_wchar unit) {
    return (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'z') ||
           (unit >= 'A' && unit <= 'Z') || unit == '+' || unit == '-';
}

// The run of units from `start` that belong to the set, narrowed to bytes: on the stack when
// short, on the heap when not, never cut.
class NarrowRun {
  public:
    template <class InSet>
    NarrowRun(const ky_wchar* start, InSet inSet) {
        std::size_t length = 0;
        while (inSet(start[length]))
            ++length;
        if (length >= sizeof small_) {
            large_.reset(new char[length + 1]);
            text_ = large_.get();
        }
        for (std::size_t i = 0; i < length; ++i)
            text_[i] = static_cast<char>(start[i]);
        text_[length] = 0;
    }
    const char* text() const { return text_; }

  private:
    char small_[128];
    std::unique_ptr<char[]> large_;
    char* text_ = small_;
};

void SetEnd(ky_wchar** end, const ky_wchar* start, const NarrowRun& run, const char* used) {
    if (end != nullptr) *end = const_cast<ky_wchar*>(start + (used - run.text()));
}

// Calls `convert` with errno cleared and gives the caller's errno back if it set nothing.
template <class Convert>
auto WithErrno(bool& overflow, Convert convert) {
    const int saved = errno;
    errno = 0;
    const auto value = convert();
    overflow = errno == ERANGE;
    if (errno == 0) errno = saved;
    return value;
}

}  // namespace

double ky_wcstod(const ky_wchar* s, ky_wchar** end) {
    const ky_wchar* start = SkipSpace(s);
    const NarrowRun run(start, InFloatSet);
    char* used = nullptr;
    const double value = strtod_l(run.text(), &used, CLocale());
    SetEnd(end, start, run, used);
    return value;
}

int32_t ky_wcstol(const ky_wchar* s, ky_wchar** end, int32_t base) {
    const ky_wchar* start = SkipSpace(s);
    const NarrowRun run(start, InIntegerSet);
    char* used = nullptr;
    bool overflow = false;
    const long long value =
        WithErrno(overflow, [&] { return strtoll_l(run.text(), &used, base, CLocale()); });
    SetEnd(end, start, run, used);
    if (value > INT32_MAX || value < INT32_MIN) {
        errno = ERANGE;
        return value > 0 ? INT32_MAX : INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

uint32_t ky_wcstoul(const ky_wchar* s, ky_wchar** end, int32_t base) {
    const ky_wchar* start = SkipSpace(s);
    const NarrowRun run(start, InIntegerSet);
    char* used = nullptr;
    bool overflow = false;
    const unsigned long long value =
        WithErrno(overflow, [&] { return strtoull_l(run.text(), &used, base, CLocale()); });
    SetEnd(end, start, run, used);
    // strtoull negates in 64 bits; the magnitude must fit 32 bits before negating in 32.
    const bool negative = run.text()[0] == '-';
    const unsigned long long magnitude = negative ? 0ULL - value : value;
    if (overflow || magnitude > UINT32_MAX) {
        errno = ERANGE;
        return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace varnel

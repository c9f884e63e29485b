/*
 * Converts number text in 16-bit units by way of the narrow converters. Each function skips
 * leading space, copies the units that could belong to a number into a byte string, and converts
 * that. One unit becomes one byte, so the offset where the converter stopped also locates the end
 * in the wide text.
 */
#include <varnel/wide/numeric_conversion.h>

#include <memory>

#include "wide/narrow_numbers.h"
#include "wide/wide_space.h"

namespace varnel {
namespace {

const ky_wchar* SkipSpace(const ky_wchar* s) {
    while (*s != 0 && detail::IsWideSpace(*s))
        ++s;
    return s;
}

// Letters other than e and E end the run, so "0x1F" is converted as "0".
bool InFloatSet(ky_wchar unit) {
    return (unit >= '0' && unit <= '9') || unit == '+' || unit == '-' || unit == '.' ||
           unit == 'e' || unit == 'E';
}

// Every ASCII letter is let in because bases up to 36 use them as digits; the converter decides
// where the number stops.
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
        // 127 units still fit in small_ with their terminator; 128 go to the heap.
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
    // May point into this same object, so a run has to stay where it was built.
    char* text_ = small_;
};

// For "42xy" in base 10, used is 2 bytes into the run, so end becomes start + 2.
void SetEnd(ky_wchar** end, const ky_wchar* start, const NarrowRun& run, const char* used) {
    if (end != nullptr) *end = const_cast<ky_wchar*>(start + (used - run.text()));
}

}  // namespace

double ky_wcstod(const ky_wchar* s, ky_wchar** end) {
    const ky_wchar* start = SkipSpace(s);
    const NarrowRun run(start, InFloatSet);
    char* used = nullptr;
    const double value = detail::NarrowToDouble(run.text(), &used);
    SetEnd(end, start, run, used);
    return value;
}

int32_t ky_wcstol(const ky_wchar* s, ky_wchar** end, int32_t base) {
    const ky_wchar* start = SkipSpace(s);
    const NarrowRun run(start, InIntegerSet);
    char* used = nullptr;
    const int32_t value = detail::NarrowToInt32(run.text(), &used, base);
    SetEnd(end, start, run, used);
    return value;
}

// "-1" has magnitude 1, which fits, so it gives 4294967295 without ERANGE.
uint32_t ky_wcstoul(const ky_wchar* s, ky_wchar** end, int32_t base) {
    const ky_wchar* start = SkipSpace(s);
    const NarrowRun run(start, InIntegerSet);
    char* used = nullptr;
    const uint32_t value = detail::NarrowToUInt32(run.text(), &used, base);
    SetEnd(end, start, run, used);
    return value;
}

}  // namespace varnel

// Every numeric conversion, with every combination of flags and a spread of widths,
// precisions and length modifiers, formatted by each Varnel route (8-bit sink, 16-bit sink
// from an 8-bit and from a 16-bit format, ky_swprintf into a fitting and into a short buffer)
// and compared with glibc's snprintf on the same arguments.
#include <varnel/streams/string_sinks.h>
#include <varnel/wide/formatted_output.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "wide/wide_text.h"

namespace varnel {
namespace {

using testing::Narrow;
using testing::W;

// Calls snprintf twice with the same arguments: the first call has no buffer and only returns the
// length, the second fills a string with one extra char, because snprintf needs room for its
// terminator. For "%d" and 42, n is 2, the string starts with 3 chars, and the final resize drops
// the terminator so that size() is the printed length.
template <class... Args>
std::string Glibc(const std::string& format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format.c_str(), args...);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), format.c_str(), args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Checks every route against glibc; returns false (after reporting) on the first mismatch so
// that a broken conversion reports one case, not thousands.
template <class... Args>
bool SameAsGlibc(const std::string& format, Args... args) {
    const std::string expected = Glibc(format, args...);
    const int32_t length = static_cast<int32_t>(expected.size());
    const std::vector<ky_wchar> wideFormat = W(format);

    // Each route gets its own sink or buffer, so neither text nor count carries over from another
    // route.
    StringCharSink narrow;
    const int32_t narrowCount = narrow.printf(format.c_str(), args...);
    StringChar16Sink fromNarrow;
    const int32_t fromNarrowCount = fromNarrow.printf(format.c_str(), args...);
    StringChar16Sink fromWide;
    const int32_t fromWideCount = fromWide.printf(wideFormat.data(), args...);
    // Sized for the text and its terminator with nothing to spare, so a route that reserves one
    // unit too many loses the last character. The non-zero fill keeps a missing terminator from
    // being hidden by zeroed memory.
    std::vector<ky_wchar> fits(expected.size() + 1, 0xAAAA);
    const int32_t fitsCount =
        ky_swprintf(fits.data(), static_cast<uint32_t>(fits.size()), wideFormat.data(), args...);
    // Cut in the middle: the first count - 1 units and a terminator, the full length returned.
    const std::size_t shortSize = expected.size() / 2 + 1;
    // Holds one unit more than ky_swprintf is told about, and that unit must still be 0xAAAA
    // afterwards. For "<42>" shortSize is 3: "<4" and a terminator are stored, and cut[3] is the
    // guard. For non-empty text shortSize never exceeds the length, so the terminator always costs
    // at least one character.
    std::vector<ky_wchar> cut(shortSize + 1, 0xAAAA);
    const int32_t cutCount =
        ky_swprintf(cut.data(), static_cast<uint32_t>(shortSize), wideFormat.data(), args...);

    const bool same =
        narrowCount == length && std::string(narrow.data(), narrow.size()) == expected &&
        fromNarrowCount == length && Narrow(fromNarrow.c_str()) == expected &&
        fromWideCount == length && Narrow(fromWide.c_str()) == expected && fitsCount == length &&
        Narrow(fits.data()) == expected && cutCount == length &&
        Narrow(cut.data()) == expected.substr(0, shortSize - 1) && cut[shortSize] == 0xAAAA;
    // The results of fromNarrow and cut count towards same but are not printed; if all the texts
    // and counts in the message agree, the mismatch is in one of those two.
    EXPECT_TRUE(same) << "format \"" << format << "\": glibc \"" << expected << "\" (" << length
                      << "), 8-bit sink \"" << std::string(narrow.data(), narrow.size()) << "\" ("
                      << narrowCount << "), 16-bit sink \"" << Narrow(fromWide.c_str()) << "\" ("
                      << fromWideCount << "), ky_swprintf \"" << Narrow(fits.data()) << "\" ("
                      << fitsCount << ")";
    return same;
}

// Every subset of the five flags, then widths and precisions around the lengths of the values.
std::vector<std::string> Shapes() {
    const char* const flags = "-+ #0";
    const char* const widths[] = {"", "1", "7", "25"};
    const char* const precisions[] = {"", ".", ".0", ".3", ".30"};
    std::vector<std::string> shapes;
    // Bit f of set selects flags[f]: set 5 gives "- ", and set 17 gives "-0", where C lets the
    // minus override the zero. With 4 widths and 5 precisions this makes 640 shapes. Callers
    // append the length modifier and the conversion letter.
    for (int set = 0; set < 32; ++set) {
        std::string flagText;
        for (int f = 0; f < 5; ++f) {
            if (set & (1 << f)) flagText.push_back(flags[f]);
        }
        for (const char* width : widths) {
            for (const char* precision : precisions) {
                shapes.push_back("%" + flagText + width + precision);
            }
        }
    }
    return shapes;
}

const long long kIntegers[] = {0,     1,       -1,      7,         42,        -255,
                               65535, INT_MIN, INT_MAX, LLONG_MIN, LLONG_MAX, 0x123456789ALL};

// T must be the type that the length modifier in suffix makes printf read, since variadic
// arguments carry no type information. Each value is converted to T first, so with a 32-bit int
// 0x123456789A is printed as 0x3456789A.
template <class T>
bool CheckAll(const std::string& prefix, const std::string& suffix) {
    for (const std::string& shape : Shapes()) {
        for (long long value : kIntegers) {
            // The brackets show whether padding stays inside the field and whether literal text
            // after the directive survives.
            if (!SameAsGlibc("<" + prefix + shape + suffix + ">", static_cast<T>(value))) {
                return false;
            }
        }
    }
    return true;
}

TEST(PrintfReference, IntegersWithEveryFlagWidthPrecisionAndLength) {
    for (const char* conversion : {"d", "i"}) {
        const std::string c = conversion;
        EXPECT_TRUE(CheckAll<int>("", c));
        // A char or short is promoted to int when passed through "...", so int is the right type
        // here too. The formatter has to do the narrowing: 65535 with %hhd prints -1.
        EXPECT_TRUE(CheckAll<int>("", "hh" + c));
        EXPECT_TRUE(CheckAll<int>("", "h" + c));
        EXPECT_TRUE(CheckAll<long>("", "l" + c));
        EXPECT_TRUE(CheckAll<long long>("", "ll" + c));
        EXPECT_TRUE(CheckAll<intmax_t>("", "j" + c));
        // The signed counterpart of size_t; the unsigned loop below likewise passes size_t for %t.
        EXPECT_TRUE(CheckAll<std::ptrdiff_t>("", "z" + c));
        EXPECT_TRUE(CheckAll<std::ptrdiff_t>("", "t" + c));
    }
    for (const char* conversion : {"o", "u", "x", "X"}) {
        const std::string c = conversion;
        EXPECT_TRUE(CheckAll<unsigned>("", c));
        EXPECT_TRUE(CheckAll<unsigned>("", "hh" + c));
        EXPECT_TRUE(CheckAll<unsigned>("", "h" + c));
        EXPECT_TRUE(CheckAll<unsigned long>("", "l" + c));
        EXPECT_TRUE(CheckAll<unsigned long long>("", "ll" + c));
        EXPECT_TRUE(CheckAll<uintmax_t>("", "j" + c));
        EXPECT_TRUE(CheckAll<std::size_t>("", "z" + c));
        EXPECT_TRUE(CheckAll<std::size_t>("", "t" + c));
    }
}

TEST(PrintfReference, FloatingPointWithEveryFlagWidthAndPrecision) {
    // Chosen for signs, limits and rounding: 9.9999999e9 carries into a new exponent with %.3e
    // (1.000e+10), 0.5 and 1.5 are ties that go to even with %.0f (0 and 2), and 5e-324 is the
    // smallest subnormal.
    const double values[] = {0.0,      -0.0,      1.5,    -2.25,   0.1,         123456.789,
                             1e300,    -1e-300,   5e-324, DBL_MAX, DBL_MIN,     1.0 / 3,
                             INFINITY, -INFINITY, NAN,    -NAN,    9.9999999e9, 0.5};
    for (const char* conversion : {"e", "E", "f", "F", "g", "G", "a", "A"}) {
        bool ok = true;
        for (const std::string& shape : Shapes()) {
            for (double value : values) {
                // Once ok is false, the && skips the remaining cases for this conversion, so one
                // mismatch is reported for each letter at most.
                ok = ok && SameAsGlibc("[" + shape + conversion + "]", value);
            }
        }
        EXPECT_TRUE(ok) << conversion;
        const long double wide[] = {0.0L, 1.5L, -LDBL_MAX, LDBL_MIN, 1.0L / 3};
        for (long double value : wide) {
            EXPECT_TRUE(SameAsGlibc(std::string("%+#30.20L") + conversion, value));
            EXPECT_TRUE(SameAsGlibc(std::string("%-12L") + conversion, value));
            EXPECT_TRUE(SameAsGlibc(std::string("%0+40L") + conversion, value));  // 0xc.p-3
        }
    }
}

TEST(PrintfReference, PointersAndStarArguments) {
    int object = 0;
    for (const std::string& shape : Shapes()) {
        // The trailing %d shows that exactly one pointer-sized argument was consumed. C leaves
        // flags like # and 0 undefined for %p, so glibc's output alone defines what is expected
        // here.
        EXPECT_TRUE(SameAsGlibc(shape + "p|%d", static_cast<void*>(&object), 7));
        EXPECT_TRUE(SameAsGlibc(shape + "p|%d", static_cast<void*>(nullptr), 7));
    }
    // A negative star width means the minus flag with the absolute value, so -5 pads on the right
    // to 5. A negative star precision counts as omitted, so %.*f with -3 prints 3.250000.
    for (int width : {-30, -5, -1, 0, 1, 5, 30}) {
        for (int precision : {-3, -1, 0, 2, 12}) {
            EXPECT_TRUE(SameAsGlibc("%*.*d|%d", width, precision, 1234, 99));
            EXPECT_TRUE(SameAsGlibc("%0*.*f|%d", width, precision, 3.25, 99));
            EXPECT_TRUE(SameAsGlibc("%*.*x|%*d", width, precision, 0xbeefu, width, 5));
        }
    }
}

TEST(PrintfReference, LargeWidthsAndPrecisionsNeedNoFixedBuffer) {
    // The output is 9404 characters: 5000, 3000 and 1402 for the three fields (301 digits, a point
    // and 1100 decimals) plus two bars.
    EXPECT_TRUE(SameAsGlibc("%5000d|%-3000.2000x|%.1100f", -42, 0xabcu, 1e300));
    // The number itself takes 100006 characters, so it exceeds the width and gets no zero padding.
    EXPECT_TRUE(SameAsGlibc("%0100000.99999e", -1.0 / 7));
    // Flags may repeat without limit: this must print "+3   |0000001f".
    EXPECT_TRUE(SameAsGlibc("%" + std::string(200, '-') + "+5d|%" + std::string(100, '0') + "8x", 3,
                            0x1fu));
}

}  // namespace
}  // namespace varnel

// ky_wcstod against strtod, and ky_wcstol/ky_wcstoul against strtol/strtoul in every base,
// on the same text widened to 16-bit units: value, errno and end position.
#include <varnel/wide/numeric_conversion.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "wide/wide_space.h"
#include "wide/wide_text.h"

namespace varnel {
namespace {

using testing::W;

// Shortest "%.*g" text that reads back as the same double.
std::string Shortest(double value) {
    char text[64];
    // Seventeen significant digits are enough to identify any finite double, so the loop leaves a
    // text that reads back equal even if no shorter one does. For 0.1 it stops at precision 1 with
    // "0.1".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

::testing::AssertionResult ParsesAsStrtod(const std::string& text) {
    // The library sets errno on a range error but does not clear it on success, so it is reset
    // before each of the two calls.
    errno = 0;
    char* expectedEnd = nullptr;
    const double expected = std::strtod(text.c_str(), &expectedEnd);
    const bool expectedRange = errno == ERANGE;
    // Where nothing converts, Varnel's end is after the whitespace, not at the start.
    if (expectedEnd == text.c_str()) expectedEnd += std::strspn(text.c_str(), " \t\n\v\f\r");
    const std::vector<ky_wchar> units = W(text);
    errno = 0;
    ky_wchar* end = nullptr;
    const double value = ky_wcstod(units.data(), &end);
    const bool range = errno == ERANGE;
    // Comparing bytes rather than using == tells -0.0 from 0.0, so a lost sign on "-0" counts as a
    // mismatch.
    const bool sameValue = std::memcmp(&value, &expected, sizeof value) == 0;
    // The end positions are compared as offsets, since the two texts lie in different buffers with
    // different unit sizes.
    if (sameValue && range == expectedRange && end - units.data() == expectedEnd - text.c_str()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << '"' << text << "\": strtod " << expected << " end " << expectedEnd - text.c_str()
           << (expectedRange ? " ERANGE" : "") << ", ky_wcstod " << value << " end "
           << end - units.data() << (range ? " ERANGE" : "");
}

TEST(NumericConversion, WcstodMatchesStrtodOnDecimalText) {
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937_64 random(5);
    std::vector<std::string> inputs = {
        "",
        "  ",
        "-",
        "+",
        ".",
        "e5",
        ".e1",
        "-.5",
        "5.",
        "1e",
        "1e+",
        "1e-x",
        "--1",
        "+-1",
        "0",
        "-0",
        "-0.0e0",
        "1e308",
        "1.8e308",
        "-1e400",
        "1e-320",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1e-400",
        "4.9e-324",
        "2.2250738585072011e-308",
        "  \t\n-1.5e2xyz",
        "1.5e3.2",
        "12.34.56",
        std::string(400, '9'),
        "0." + std::string(340, '0') + "1",
        std::string(200, '1') + "e-200",
        "1" + std::string(150, '0') + "x",  // longer than any fixed buffer would hold
    };
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Random bits can also form an infinity or a NaN, which have no decimal text to parse.
        if (std::isfinite(value)) inputs.push_back(Shortest(value));
        if (i % 4 == 0) {  // subnormals
            // Clears the eleven exponent bits and keeps the sign and fraction, which leaves a
            // subnormal, or a zero if the fraction is zero too.
            bits &= 0x800FFFFFFFFFFFFFULL;
            std::memcpy(&value, &bits, sizeof value);
            inputs.push_back(Shortest(value));
        }
    }
    // Without x, i or n in the alphabet, strtod cannot take a text as hexadecimal, infinity or
    // NaN, where ky_wcstod differs on purpose.
    const char alphabet[] = "+-0123456789.eE y";
    for (int i = 0; i < 20000; ++i) {  // partial and malformed numbers
        // Lengths run from 0 to 11. The index below leaves out the alphabet's closing NUL, which
        // would cut the text short.
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        inputs.push_back(text);
    }
    for (const std::string& text : inputs)
        ASSERT_TRUE(ParsesAsStrtod(text));
}

TEST(NumericConversion, WhitespaceIsTheDatabasesSpaceClass) {
    // A 32-bit counter is needed to pass 0xFFFF; a 16-bit one would wrap to 0 and never end the
    // loop.
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        ASSERT_EQ(detail::IsWideSpace(unit), ky_iswspace(unit) != 0) << unit;
    }
}

TEST(NumericConversion, WcstodReadsOnlyDecimalNotation) {
    // strtod would read these further: hexadecimal, infinity and NaN are not decimal numbers.
    struct Case {
        const char* text;
        double value;
        // Units consumed, counted from the start. "0x1p3" stops after its 0, and " -nan" ends at
        // 1, past the space but before the sign, because nothing converts.
        int end;
    } const cases[] = {{"0x1p3", 0, 1}, {"inf", 0, 0}, {" -nan", 0, 1}, {"infinity", 0, 0}};
    for (const Case& c : cases) {
        const std::vector<ky_wchar> units = W(c.text);
        ky_wchar* end = nullptr;
        EXPECT_EQ(ky_wcstod(units.data(), &end), c.value) << c.text;
        EXPECT_EQ(end - units.data(), c.end) << c.text;
    }
    // The ideographic space U+3000 is skipped as whitespace, the 2 is read, and U+00B7 stops the
    // number, so the end is two units in.
    const std::vector<ky_wchar> ideographicSpace = {0x3000, '2', 0x00B7, 0};
    ky_wchar* end = nullptr;
    EXPECT_EQ(ky_wcstod(ideographicSpace.data(), &end), 2.0);
    EXPECT_EQ(end, ideographicSpace.data() + 2);
}

std::string InBase(unsigned long long value, int base, bool upper) {
    const char* digits =
        upper ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    // The body runs at least once so that 0 becomes "0" and not an empty text. Digits come out
    // lowest first and are put in front: 255 in base 16 yields F, then F again.
    do {
        text.insert(text.begin(), digits[value % static_cast<unsigned>(base)]);
        value /= static_cast<unsigned>(base);
    } while (value != 0);
    return text;
}

// The 32-bit results C's functions give where long is 32 bits: strtol saturates at the
// 32-bit limits; strtoul saturates when the magnitude does not fit and negates otherwise.
void ExpectIntegers(const std::string& text, int base) {
    SCOPED_TRACE("\"" + text + "\" base " + std::to_string(base));
    const std::vector<ky_wchar> units = W(text);
    errno = 0;
    char* expectedEnd = nullptr;
    // The 64-bit strtoll shows by how much a value misses the 32-bit range, whatever the size of
    // long on the platform.
    const long long wide = std::strtoll(text.c_str(), &expectedEnd, base);
    const bool wideRange = errno == ERANGE;
    if (expectedEnd == text.c_str()) expectedEnd += std::strspn(text.c_str(), " \t");
    // 0x80000000 is 2147483648, one above the limit, so 2147483647 is expected; -2147483648 still
    // fits and stays as it is.
    const int32_t expected = wide > INT32_MAX   ? INT32_MAX
                             : wide < INT32_MIN ? INT32_MIN
                                                : static_cast<int32_t>(wide);
    errno = 0;
    ky_wchar* end = nullptr;
    EXPECT_EQ(ky_wcstol(units.data(), &end, base), expected);
    // A range error is due when 64 bits were not enough or when clamping to 32 bits changed the
    // value.
    EXPECT_EQ(errno == ERANGE, wideRange || expected != wide);
    EXPECT_EQ(end - units.data(), expectedEnd - text.c_str());

    const std::size_t sign = text.find_first_of("+-");
    const bool negative =
        sign != std::string::npos && text[sign] == '-' && text.find_first_not_of(" ") == sign;
    // The minus sign is removed because strtoull would negate in 64 bits: "-1" would come back as
    // the largest 64-bit value and look too large. Here its magnitude is 1, which fits and is
    // negated in 32 bits to 4294967295.
    const std::string unsignedText = negative ? text.substr(sign + 1) : text;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(unsignedText.c_str(), nullptr, base);
    const bool tooLarge = errno == ERANGE || magnitude > UINT32_MAX;
    const uint32_t expectedUnsigned = tooLarge   ? UINT32_MAX
                                      : negative ? 0u - static_cast<uint32_t>(magnitude)
                                                 : static_cast<uint32_t>(magnitude);
    errno = 0;
    EXPECT_EQ(ky_wcstoul(units.data(), &end, base), expectedUnsigned);
    EXPECT_EQ(errno == ERANGE, tooLarge);
    // The end found by strtoll serves for the unsigned call as well, since digits are consumed to
    // the last one even when the value overflows.
    EXPECT_EQ(end - units.data(), expectedEnd - text.c_str());
}

TEST(NumericConversion, WcstolAndWcstoulInEveryBaseAndAtTheLimits) {
    const unsigned long long edges[] = {0,
                                        1,
                                        0x7FFFFFFE,
                                        0x7FFFFFFF,
                                        0x80000000,
                                        0x80000001,
                                        0xFFFFFFFE,
                                        0xFFFFFFFF,
                                        0x100000000ULL,
                                        0x7FFFFFFFFFFFFFFFULL,
                                        0xFFFFFFFFFFFFFFFFULL};
    std::mt19937_64 random(11);
    // Bases 2 to 36 are those the digits 0-9 and the letters can write; base 0, which goes by the
    // prefix, is covered further down.
    for (int base = 2; base <= 36; ++base) {
        std::vector<unsigned long long> values(std::begin(edges), std::end(edges));
        for (int i = 0; i < 40; ++i)
            values.push_back(random() >> (random() % 64));
        for (unsigned long long value : values) {
            // Letter case is picked at random, as both cases stand for the same digits.
            const std::string digits = InBase(value, base, random() % 2 == 0);
            for (const char* sign : {"", "-", "+", " -", "\t+"}) {
                // The "!" is a digit in no base, so the end position has to fall just before it.
                ExpectIntegers(sign + digits + "!", base);
                // Base 16 accepts an optional 0x after the sign.
                if (base == 16) ExpectIntegers(std::string(sign) + "0x" + digits, base);
            }
        }
        // Up to base 9 the character 9 is not a digit, so nothing converts; from base 10 on the
        // value overflows.
        ExpectIntegers("99999999999999999999999999", base);  // beyond 64 bits
    }
    // The same text changes meaning with the base: "017" is 15 in base 0, where the leading 0
    // selects octal, 23 in base 16 and 17 in base 10. "0x1A" in base 10 is 0 and ends before the
    // x.
    for (const char* text : {"0x1A", "017", "0", "0x", "-0x80000000", "12abc", "z", "", "-"}) {
        ExpectIntegers(text, 0);
        ExpectIntegers(text, 16);
        ExpectIntegers(text, 10);
    }
    // Leading zeros must neither overflow nor be cut off: 300 zeros and three digits put the end
    // at 303.
    const std::vector<ky_wchar> longNumber = W(std::string(300, '0') + "123x");
    ky_wchar* end = nullptr;
    EXPECT_EQ(ky_wcstol(longNumber.data(), &end, 10), 123);
    EXPECT_EQ(end, longNumber.data() + 303);
    const std::vector<ky_wchar> twelve = W(" 12");
    EXPECT_EQ(ky_wcstol(twelve.data(), &end, 37), 0);  // no such base: nothing converts
    // The end lies after the space, as with any text in which nothing converts.
    EXPECT_EQ(end, twelve.data() + 1);
    // Base 1 is refused as well, and a null end pointer is allowed.
    EXPECT_EQ(ky_wcstoul(W("12").data(), nullptr, 1), 0u);
}

}  // namespace
}  // namespace varnel

// ky_wcsftime against strftime for every conversion letter over dates from 1900 to 2100, and
// the rules for output that does not fit.
#include <varnel/wide/time_format.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "wide/wide_text.h"

namespace varnel {
namespace {

using testing::Narrow;
using testing::W;

// Month and day are counted from 1 here, while tm_mon is counted from 0, so Date(1999, 3, 1)
// stores 99, 2 and 1. Both library calls work in UTC, which keeps the result independent of the
// machine's time zone.
std::tm Date(int year, int month, int day, int hour = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    std::time_t seconds = timegm(&t);  // fills in the weekday and the day of the year
    gmtime_r(&seconds, &t);
    return t;
}

TEST(TimeFormat, EveryConversionMatchesStrftime) {
    std::string conversions = "%";
    for (char c = 'a'; c <= 'z'; ++c)
        conversions += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        conversions += c;
    // These are not letters: strftime may read some of them as flags or a width and then take the
    // '|' or '>' that follows as the conversion.
    conversions += "+-_0#^ !1";
    // From the start of 1900 up to, but not including, 2100. A step is 25475423 seconds, or 294
    // days 20:30:23, so the date, the weekday and the time of day all shift between samples.
    for (std::time_t seconds = -2208988800LL; seconds < 4102444800LL; seconds += 3217 * 7919) {
        std::tm t{};
        gmtime_r(&seconds, &t);
        for (char c : conversions) {
            // The literal characters keep the result from being empty, so a conversion that yields
            // nothing is not confused with the 0 that means "did not fit".
            const std::string format = std::string("<%") + c + "|%" + c + ">";
            char expected[256];
            const std::size_t n = std::strftime(expected, sizeof expected, format.c_str(), &t);
            std::vector<ky_wchar> out(256, 0x7777);
            ASSERT_EQ(ky_wcsftime(out.data(), 256, W(format).data(), &t), n) << format;
            ASSERT_EQ(Narrow(out.data()), std::string(expected, n)) << format;
        }
    }
}

TEST(TimeFormat, OutputThatDoesNotFitGivesZero) {
    const std::tm march = Date(1999, 3, 1);
    // maxsize counts the terminator: ten characters need 11. On overflow the result is 0, yet the
    // buffer still holds the terminated part that fitted.
    struct Case {
        uint32_t maxsize;
        const char* format;
        uint32_t result;
        const char* stored;
    } const cases[] = {
        {20, "%Y-%m-%d", 10, "1999-03-01"},
        {11, "%Y-%m-%d", 10, "1999-03-01"},
        {10, "%Y-%m-%d", 0, "1999-03-0"},  // the terminator does not fit
        {5, "ab%Y", 0, "ab19"},
        {5, "%Y-%m", 0, "1999"},  // fits up to the year, but the month is lost
        {5, "abcdefg", 0, "abcd"},
        {5, "abcd", 4, "abcd"},
        {1, "", 0, ""},
        {1, "x", 0, ""},
        {8, "%Y%", 5, "1999%"},  // a % that ends the format
    };
    for (const Case& c : cases) {
        // The extra units keep out[maxsize] inside the vector, where the fill value reveals an
        // overrun.
        std::vector<ky_wchar> out(c.maxsize + 2, 0x7777);
        EXPECT_EQ(ky_wcsftime(out.data(), c.maxsize, W(c.format).data(), &march), c.result)
            << c.format << " in " << c.maxsize;
        EXPECT_EQ(Narrow(out.data()), c.stored) << c.format << " in " << c.maxsize;
        EXPECT_EQ(out[c.maxsize], 0x7777) << "wrote past the buffer";
    }
    // With no room at all, not even a terminator may be stored.
    ky_wchar untouched = 0x7777;
    EXPECT_EQ(ky_wcsftime(&untouched, 0, W("x").data(), &march), 0u);
    EXPECT_EQ(untouched, 0x7777);
    std::vector<ky_wchar> out(8, 0x7777);
    EXPECT_EQ(ky_wcsftime(out.data(), 8, W("%Y").data(), nullptr), 0u);
}

TEST(TimeFormat, PercentBeforeAUnitAboveAsciiIsDropped) {
    std::tm t = Date(2001, 7, 4, 13);
    std::vector<ky_wchar> out(32, 0x7777);
    // The low byte of 0x3042 is 0x42, the letter 'B', so cutting the unit to eight bits would
    // wrongly select a conversion.
    const std::vector<ky_wchar> format = {'%', 0x3042, 0x65E5, '%', 'd', 0};
    EXPECT_EQ(ky_wcsftime(out.data(), 32, format.data(), &t), 4u);
    const std::vector<ky_wchar> expected = {0x3042, 0x65E5, '0', '4', 0};
    EXPECT_EQ(std::vector<ky_wchar>(out.begin(), out.begin() + 5), expected);
}

}  // namespace
}  // namespace varnel

// Kanji numbers and the digits of other scripts to ASCII digits: real-world forms, the rules'
// corner cases, groups too large to hold, and the same text at every split of the upstream.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "transform_driver.h"

namespace varnel {
namespace {

using testing::Factory;
using testing::U;
using testing::Units;

Units Ascii(const std::string& s) {
    return Units(s.begin(), s.end());
}

struct Case {
    std::u16string in;
    std::u16string out;
};

TEST(ToLatinNumberTransform, RewritesKanjiNumbersAtEverySplit) {
    const Case cases[] = {
        // Multiplicative notation.
        {u"三百五", u"305"},
        {u"千二百三十四", u"1234"},
        {u"十二", u"12"},
        {u"二十", u"20"},
        {u"百", u"100"},
        {u"一万二千", u"12000"},
        {u"一万", u"10000"},
        {u"一億五万", u"100050000"},
        {u"一兆", u"1000000000000"},
        {u"一京二兆", u"10002000000000000"},
        {u"三万五", u"30005"},
        // Positional notation, and where the two meet.
        {u"二〇〇五", u"2005"},
        {u"〇", u"0"},
        {u"二三", u"23"},
        {u"十〇", u"010"},
        // Digits of other scripts; ASCII digits before a big unit are not part of it.
        {u"１２", u"12"},
        {u"\u0661\u0662", u"12"},
        {u"\u0E51\u00B2\u2089", u"129"},
        {u"3万", u"310000"},
        {u"42", u"42"},
        // Real-world forms: dates, prices, counts.
        {u"二千二十六年", u"2026年"},
        {u"三万五千", u"35000"},
        {u"一億", u"100000000"},
        {u"平成三十年十二月二十四日", u"平成30年12月24日"},
        {u"千五百円", u"1500円"},
        {u"一九九五年", u"1995年"},
        {u"第二十一条", u"第21条"},
        {u"五千", u"5000"},
        {u"人口は一億二千七百万人", u"人口は127000000人"},
        // Groups that would reach 10000: the number so far is written, the multiplier starts
        // the next one.
        {u"千千千千千千千千千千", u"90001000"},
        {u"九千九千", u"90009000"},
        {u"九千九百九十九十", u"999090"},
    };
    for (const Case& c : cases) {
        const std::string failure =
            testing::SameAtEverySplit(Factory<ToLatinNumberTransform>(), U(c.in), U(c.out));
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

// Every BMP unit between two kanji digits: a unit that is no number passes unchanged and ends
// the number before it, a number of another script becomes at most one ASCII digit, and the
// whole text is the same however the upstream cuts it.
TEST(ToLatinNumberTransform, EveryUnitBetweenKanjiDigits) {
    const Units numerals = U(u"〇一二三四五六七八九十百千万億兆京");
    const auto isNumeral = [&](ky_wchar u) {
        return std::find(numerals.begin(), numerals.end(), u) != numerals.end();
    };
    Units text;
    Units expected;
    for (ky_wchar u : testing::AllBmpUnits()) {
        if (isNumeral(u)) continue;
        const Units one =
            testing::Transformed(Factory<ToLatinNumberTransform>(), {0x4E8C, u, 0x4E09});
        ASSERT_EQ(one.size(), 3u) << std::hex << u;
        ASSERT_EQ(one.front(), '2');
        ASSERT_EQ(one.back(), '3');
        if (one[1] != u) {
            ASSERT_TRUE(AnyNumber(u, InternalEncoding::Unicode())) << std::hex << u;
            ASSERT_TRUE(one[1] >= '0' && one[1] <= '9') << std::hex << u;
        }
        text.insert(text.end(), {0x4E8C, u, 0x4E09});
        expected.insert(expected.end(), one.begin(), one.end());
    }
    for (std::size_t chunk : {0, 1, 5, 511, 512, 513})
        ASSERT_EQ(testing::Transformed(Factory<ToLatinNumberTransform>(), text, chunk), expected)
            << chunk;
}

TEST(ToLatinNumberTransform, LongRunsOfUnitsStayDefined) {
    // A long run of 千 would overflow a plain sum: every nine make 9000, and the one left 1000.
    const Units thousands(9 * 11111 + 1, 0x5343);
    const Units out = testing::Transformed(Factory<ToLatinNumberTransform>(), thousands, 333);
    ASSERT_EQ(out.size(), 4u * 11112);
    for (std::size_t i = 0; i < out.size(); i += 4)
        ASSERT_EQ(Units(out.begin() + i, out.begin() + i + 4),
                  Ascii(i + 4 < out.size() ? "9000" : "1000"))
            << i;
    // Each bare 万 is one 万: a one, and four owed zeros at the end.
    const Units tenThousands(100000, 0x4E07);
    const Units ones = testing::Transformed(Factory<ToLatinNumberTransform>(), tenThousands, 77);
    Units expected(100000, '1');
    for (int i = 0; i < 4; ++i)
        expected.push_back('0');
    EXPECT_EQ(ones, expected);
}

TEST(ToLatinNumberTransform, ACompletionNearTheBufferEndMovesToTheNextRefill) {
    // 一兆 followed by a letter writes 1, then 12 zeros and the letter: put that at every
    // distance from the end of the 512-unit buffer.
    for (std::size_t lead = 490; lead <= 512; ++lead) {
        Units in(lead, 'a');
        Units expected = in;
        for (ky_wchar u : U(u"一兆x"))
            in.push_back(u);
        for (ky_wchar u : Ascii("1000000000000x"))
            expected.push_back(u);
        for (std::size_t take : {0, 1, 7})
            ASSERT_EQ(testing::Transformed(Factory<ToLatinNumberTransform>(), in, 0, take),
                      expected)
                << lead;
    }
}

TEST(ToLatinNumberTransform, RejectedUnitsPassUnchangedAndEndTheNumber) {
    // Decimal digits are accepted, kanji rejected.
    const Case cases[] = {{u"三百", u"三百"}, {u"１２三", u"12三"}, {u"\u0662三\u0663", u"2三3"}};
    for (const Case& c : cases) {
        const std::string failure = testing::SameAtEverySplit(Factory<ToLatinNumberTransform>(),
                                                              U(c.in), U(c.out), DecimalNumber);
        EXPECT_TRUE(failure.empty()) << failure;
    }
    // Kanji accepted, the ASCII letter rejected: it ends the number like any character.
    EXPECT_EQ(
        testing::Transformed(Factory<ToLatinNumberTransform>(), U(u"三百x五"), 0, 0, CJKScript),
        U(u"300x5"));
}

}  // namespace
}  // namespace varnel

// The comparators against orderings built independently of the library's tables: JIS order from
// the published JIS X 0208 table plus the arithmetic of the single-byte and halfwidth ranges,
// code order from the units themselves.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/data_files.h"

namespace varnel {
namespace {

using Units = std::vector<ky_wchar>;

int32_t Compare(const UnicodeComparator& c, const Units& a, const Units& b) {
    return c(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()));
}

int32_t Sign(uint32_t a, uint32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(RawUnicodeComparator, OrdersByCodeThenLength) {
    const RawUnicodeComparator raw;
    const struct {
        std::u16string a, b;
        int32_t expected;
    } cases[] = {
        {u"ab", u"abc", -1}, {u"abc", u"ab", 1},        {u"b", u"a", 1},
        {u"", u"", 0},       {u"\u3042", u"\u0391", 1}, {u"\uFFFF", u"A", 1},
        {u"abc", u"abc", 0}, {u"a\uFFFF", u"b", -1},
    };
    for (const auto& c : cases) {
        const Units a(c.a.begin(), c.a.end()), b(c.b.begin(), c.b.end());
        EXPECT_EQ(Compare(raw, a, b), c.expected);
        EXPECT_EQ(raw(ky_wstring(a.data(), static_cast<uint32_t>(a.size())),
                      ky_wstring(b.data(), static_cast<uint32_t>(b.size()))),
                  c.expected);
    }
}

TEST(UnicodeComparator, ZeroTerminatedFormStopsAtZeroCountedFormDoesNot) {
    const RawUnicodeComparator raw;
    const ky_wchar a[] = {'a', 0, 'b', 0};
    const ky_wchar b[] = {'a', 0, 'c', 0};
    EXPECT_EQ(raw(a, b), 0);
    EXPECT_EQ(raw(a, 3, b, 3), -1);
    EXPECT_EQ(raw(a, 2, b, 1), 1);  // the zero unit counts
}

TEST(JISUnicodeComparator, KnownKeysOrder) {
    const JISUnicodeComparator jis;
    const struct {
        ky_wchar a, b;
        int32_t expected;
    } cases[] = {
        {0x3042, 0x0391, -1},  // hiragana (row 4) before Greek (row 6)
        {0xFF71, 0x4E9C, -1},  // halfwidth katakana before JIS X 0208
        {0x4E9C, 0x4E02, -1},  // JIS X 0208 before JIS X 0212
        {0xAC00, 0x0E01, 0},   // neither has a code
        {0xAC00, 'A', -1},     // no code: key 0x1A
        {0xAC00, 0x001A, 0},  {0xAC00, 0x0019, 1},
        {0xAC00, 0x001B, -1}, {0x00A5, 0x005C, -1},  // the yen sign is the single byte 0x5C
        {0x203E, 0x007E, -1},  // the overline is 0x7E, the tilde a JIS X 0212 code
        {0x007E, 0x4E02, -1},  // 0x8FA2B7 before 0x8FB0A1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compare(jis, {c.a}, {c.b}), c.expected) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(Compare(jis, {c.b}, {c.a}), -c.expected);
    }
}

// Keys from JIS0208.TXT (JIS code | 0x8080) and the single-byte and halfwidth arithmetic.
std::vector<std::pair<ky_wchar, uint32_t>> ReferenceKeys() {
    std::vector<std::pair<ky_wchar, uint32_t>> keys;
    for (uint32_t u = 0; u < 0x80; ++u)
        if (u != 0x5C && u != 0x7E) keys.emplace_back(static_cast<ky_wchar>(u), u);
    keys.emplace_back(0x00A5, 0x5C);
    keys.emplace_back(0x203E, 0x7E);
    for (uint32_t u = 0xFF61; u <= 0xFF9F; ++u)
        keys.emplace_back(static_cast<ky_wchar>(u), 0x8E00 | (0xA1 + u - 0xFF61));
    std::ifstream in(test::DataFilePath("JIS0208.TXT"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        unsigned sjis = 0, jisCode = 0, unicode = 0;
        if (std::sscanf(line.c_str(), "%x %x %x", &sjis, &jisCode, &unicode) != 3) continue;
        // The table gives 0x2140 to U+FF3C; EUC-JP writes U+005C there.
        if (jisCode == 0x2140) unicode = 0x005C;
        keys.emplace_back(static_cast<ky_wchar>(unicode), jisCode | 0x8080);
    }
    // Characters without an EUC-JP code.
    for (ky_wchar u : {0xAC00, 0xAC01, 0xD7A3, 0x0E01, 0x0E2E, 0x05D0})
        keys.emplace_back(u, 0x1A);
    return keys;
}

TEST(JISUnicodeComparator, AgreesWithTheJISX0208TableForEveryPairClass) {
    if (const std::string missing = test::DataFileMissing("JIS0208.TXT"); !missing.empty())
        GTEST_SKIP() << missing;
    const auto keys = ReferenceKeys();
    ASSERT_GT(keys.size(), 7000u);
    const JISUnicodeComparator jis;
    // Every character against a spread of others from every class.
    int mismatches = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = i % 97; j < keys.size(); j += 97) {
            const int32_t got = Compare(jis, {keys[i].first}, {keys[j].first});
            if (got != Sign(keys[i].second, keys[j].second) && ++mismatches < 10)
                ADD_FAILURE() << std::hex << "U+" << keys[i].first << " against U+"
                              << keys[j].first;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Comparators, AntisymmetricAndTransitiveOnRandomTriples) {
    const ky_wchar alphabet[] = {0x0000, 0x001A, 'A',    'a',    0x005C, 0x00A5, 0x007E, 0x3042,
                                 0x30A2, 0x4E9C, 0x4E02, 0xFF71, 0xAC00, 0x0391, 0xFFFF};
    std::mt19937 random(18);
    const auto randomText = [&] {
        Units u(random() % 4);
        for (auto& c : u)
            c = alphabet[random() % std::size(alphabet)];
        return u;
    };
    const RawUnicodeComparator raw;
    const JISUnicodeComparator jis;
    for (const UnicodeComparator* c : {static_cast<const UnicodeComparator*>(&raw),
                                       static_cast<const UnicodeComparator*>(&jis)}) {
        for (int n = 0; n < 20000; ++n) {
            const Units a = randomText(), b = randomText(), d = randomText();
            const int32_t ab = Compare(*c, a, b);
            ASSERT_EQ(ab, -Compare(*c, b, a));
            ASSERT_TRUE(ab == -1 || ab == 0 || ab == 1);
            if (ab <= 0 && Compare(*c, b, d) <= 0) {
                ASSERT_LE(Compare(*c, a, d), 0);
            }
        }
    }
}

// A caller's own key: the comparator family is open to subclasses.
class CaseBlindComparator final : public CharwiseUnicodeComparator {
  protected:
    uint32_t SortKey(uint32_t code) const override {
        return code >= 'a' && code <= 'z' ? code - 32 : code;
    }
};

TEST(CharwiseUnicodeComparator, SubclassKeysDecide) {
    const CaseBlindComparator c;
    EXPECT_EQ(Compare(c, {'a', 'B'}, {'A', 'b'}), 0);
    EXPECT_EQ(Compare(c, {'a'}, {'B'}), -1);
}

// The comparison through the family's key function, the one a caller's subclass gets.
class UnitKeyComparator final : public CharwiseUnicodeComparator {
  protected:
    uint32_t SortKey(uint32_t code) const override { return code; }
};

// Strings that share prefixes of every length and differ anywhere, in units that share a JIS
// key (no code) or not: code order must match the key-function path, and JIS order the
// lexicographic order of its one-unit comparisons.
TEST(Comparators, LongStringsAgreeWithOneUnitAtATime) {
    const ky_wchar alphabet[] = {'a', 'b', 0x3042, 0xAC00, 0x0E01, 0x4E02, 0xD800, 0xFFFF};
    std::mt19937 random(1818);
    const RawUnicodeComparator raw;
    const UnitKeyComparator unitKeys;
    const JISUnicodeComparator jis;
    const auto lexicographic = [&](const Units& a, const Units& b) {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (const int32_t o = Compare(jis, {a[i]}, {b[i]}); o != 0) return o;
        }
        return Sign(static_cast<uint32_t>(a.size()), static_cast<uint32_t>(b.size()));
    };
    for (int n = 0; n < 20000; ++n) {
        Units a(random() % 40);
        for (auto& c : a)
            c = alphabet[random() % std::size(alphabet)];
        Units b(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(random() % (a.size() + 1)));
        for (std::size_t extra = random() % 6; extra > 0; --extra)
            b.push_back(alphabet[random() % std::size(alphabet)]);
        ASSERT_EQ(Compare(raw, a, b), Compare(unitKeys, a, b));
        ASSERT_EQ(Compare(jis, a, b), lexicographic(a, b));
    }
}

}  // namespace
}  // namespace varnel

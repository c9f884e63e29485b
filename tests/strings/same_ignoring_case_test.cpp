#include <varnel/strings/same_ignoring_case.h>

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

TEST(SameIgnoringCase, FoldsOnlyAsciiLettersInTheDefaultLocale) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Shift_JIS", "shift_jis", true},
        {"ISO-2022-JP", "iso-2022-jp", true},
        {"", "", true},
        {"abc", "abcd", false},  // b longer
        {"abcd", "abc", false},  // b ends first
        {"", "a", false},
        {"a", "", false},
        {"a-b", "a_b", false},  // punctuation is not folded here
        {"[", "{", false},      // 0x5B and 0x7B differ by the case bit but are no letters
        {"@", "`", false},
        {"\xc9", "\xe9", false},  // Latin-1 letters are bytes like any other
        {"\xc9", "\xc9", true},
        {"\xff", "\xff", true},
        {"Z", "z", true},
        {"A", "a", true},
        {"nul\0A", "NUL\0b", true},  // the texts end at their zeros
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

// Over every pair of single bytes, only A-Z and a-z meet their other case.
TEST(SameIgnoringCase, FoldsExactlyTheAsciiLettersOverEveryPairOfBytes) {
    auto fold = [](int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    for (int x = 1; x < 256; ++x) {
        for (int y = 1; y < 256; ++y) {
            const char a[] = {static_cast<char>(x), 0};
            const char b[] = {static_cast<char>(y), 0};
            ASSERT_EQ(SameIgnoringCase(a, b), fold(x) == fold(y)) << x << ' ' << y;
        }
    }
}

TEST(SameIgnoringCase, ANullPointerIsTheEmptyText) {
    EXPECT_TRUE(SameIgnoringCase(nullptr, ""));
    EXPECT_TRUE(SameIgnoringCase("", nullptr));
    EXPECT_FALSE(SameIgnoringCase(nullptr, "a"));
}

}  // namespace
}  // namespace varnel

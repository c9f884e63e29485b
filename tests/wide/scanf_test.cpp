// ky_swscanf: glibc's sscanf on the same text over generated inputs, then what only Varnel's
// engine does (16-bit units, readers of the caller's own, the exact %n count).
#include <varnel/wide/formatted_input.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "wide/wide_text.h"

namespace varnel {
namespace {

using testing::Narrow;
using testing::W;

// What a destination holds, for comparing glibc's 8-bit strings with Varnel's 16-bit ones.
enum Kind { kValue, kString, kUnits4 };

struct Case {
    const char* format;
    std::vector<Kind> kinds;
    const char* alphabet;
    // glibc stores a short %4c at the end of the input; for C (and Varnel) it fails.
    std::size_t minLength = 0;
};

// One generated input through both: same result where glibc stores something (where it
// stores nothing both report no value, glibc with 0 or -1, Varnel with -1 or 0), and the
// same bytes or units in every destination.
::testing::AssertionResult SameAsSscanf(const Case& c, const std::string& input) {
    constexpr std::size_t kSize = 64;
    unsigned char expected[3][kSize];
    ky_wchar actual[3][kSize];
    std::memset(expected, 0xA5, sizeof expected);
    std::memset(actual, 0xA5, sizeof actual);
    const int glibc = std::sscanf(input.c_str(), c.format, expected[0], expected[1], expected[2]);
    const int varnel =
        ky_swscanf(W(input).data(), W(c.format).data(), actual[0], actual[1], actual[2]);
    bool same = glibc > 0 ? varnel == glibc : varnel <= 0;
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
        if (c.kinds[i] == kValue) {
            same = same && std::memcmp(expected[i], actual[i], kSize) == 0;
        } else if (c.kinds[i] == kUnits4) {
            for (int u = 0; u < 5; ++u)
                same = same && expected[i][u] == (actual[i][u] & 0xFF);
        } else {
            const bool stored = expected[i][0] != 0xA5;
            same =
                same && stored == (actual[i][0] != 0xA5A5) &&
                (!stored || std::string(reinterpret_cast<char*>(expected[i])) == Narrow(actual[i]));
        }
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "format \"" << c.format << "\" input \"" << input
                                         << "\": sscanf " << glibc << ", ky_swscanf " << varnel;
}

// glibc reads a 0x prefix without a hex digit after it as the number 0; for C it is no
// number (a matching failure), and Varnel follows C. Inputs with one are left to the
// table below.
bool HasBarePrefix(const std::string& input) {
    for (std::size_t i = 0; i + 1 < input.size(); ++i) {
        if (input[i] == '0' && (input[i + 1] == 'x' || input[i + 1] == 'X') &&
            (i + 2 == input.size() || !std::isxdigit(static_cast<unsigned char>(input[i + 2])))) {
            return true;
        }
    }
    return false;
}

// The same for an exponent without digits ("39e", "1e+"): C's "100ergs" rule makes it no
// number; glibc reads the digits before it.
bool HasBareExponent(const std::string& input) {
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != 'e' && input[i] != 'E') continue;
        std::size_t next = i + 1;
        if (next < input.size() && (input[next] == '+' || input[next] == '-')) ++next;
        if (next == input.size() || !std::isdigit(static_cast<unsigned char>(input[next]))) {
            return true;
        }
    }
    return false;
}

TEST(Scanf, GeneratedInputsMatchSscanf) {
    // Digit runs stay short enough for every value to fit its destination: beyond that Varnel
    // saturates where glibc keeps the low bits.
    const char* const integers = "0123456789+- \t,";
    const char* const hex = "0123456789abcdefABCDEF+- xX";
    const char* const floats = "0123456789.eE+- ";
    const char* const text = "abc ]^,\t";
    const Case cases[] = {
        {"%d", {kValue}, integers},
        {"%d %d", {kValue, kValue}, integers},
        {"%d,%d", {kValue, kValue}, integers},
        {"%3d%d", {kValue, kValue}, integers},
        {"%u", {kValue}, integers},
        {"%o%n", {kValue, kValue}, integers},
        {"%hd%hhd", {kValue, kValue}, integers},
        {"%ld%lld", {kValue, kValue}, integers},
        {"%*d%d%n", {kValue, kValue}, integers},
        {"%i %i", {kValue, kValue}, hex},
        {"%x%n", {kValue, kValue}, hex},
        {"%2X%X", {kValue, kValue}, "0123456789abcdefABCDEF+- "},
        {"%hhx %lx", {kValue, kValue}, hex},
        {"%f", {kValue}, floats},
        {"%lf%n", {kValue, kValue}, floats},
        {"%e %g", {kValue, kValue}, floats},
        {"%4lf%lf", {kValue, kValue}, "0123456789.+- "},
        {"%Lf", {kValue}, floats},
        {"%s", {kString}, text},
        {"%2s%s", {kString, kString}, text},
        {"%s%n", {kString, kValue}, text},
        {"%*s%n", {kValue}, text},
        {"%4c", {kUnits4}, text, 4},
        {"%c%c%n", {kUnits4, kUnits4, kValue}, text},
        {"%[abc]%n", {kString, kValue}, text},
        {"%[^,]%*c%s", {kString, kString}, text},
        {"%[]a]%n", {kString, kValue}, text},
        {" %3[^ ]%%", {kString}, "ab %c"},
        {"a%db", {kValue}, "ab12 -"},
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        const std::size_t letters = std::strlen(c.alphabet);
        for (int round = 0; round < 3000; ++round) {
            std::string input(c.minLength + random() % 9, ' ');
            for (char& ch : input)
                ch = c.alphabet[random() % letters];
            if (HasBarePrefix(input) || HasBareExponent(input)) continue;
            ASSERT_TRUE(SameAsSscanf(c, input));
        }
    }
}

TEST(Scanf, FieldsAndResults) {
    int first = 0, second = 0;
    unsigned u = 0;
    ky_wchar word[16] = {};
    EXPECT_EQ(ky_swscanf(W("12 abc").data(), W("%d %s").data(), &first, word), 2);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(Narrow(word), "abc");
    EXPECT_EQ(ky_swscanf(W("abc").data(), W("%d").data(), &first), -1);
    EXPECT_EQ(ky_swscanf(W("").data(), W("%d").data(), &first), -1);
    EXPECT_EQ(ky_swscanf(W("42").data(), W("%dx").data(), &first), 1);
    EXPECT_EQ(ky_swscanf(W("017").data(), W("%i%d").data(), &first, &second), 1);
    EXPECT_EQ(first, 15);  // a leading 0 means octal
    EXPECT_EQ(ky_swscanf(W("0x1F").data(), W("%x").data(), &u), 1);
    EXPECT_EQ(u, 31u);
    EXPECT_EQ(ky_swscanf(W("00FF").data(), W("%x").data(), &u), 1);
    EXPECT_EQ(u, 255u);
    EXPECT_EQ(ky_swscanf(W("0x").data(), W("%x").data(), &u), -1);
    EXPECT_EQ(ky_swscanf(W("-5").data(), W("%u").data(), &u), 1);
    EXPECT_EQ(u, 4294967291u);
    EXPECT_EQ(ky_swscanf(W("99999999999 -99999999999").data(), W("%d%d").data(), &first, &second),
              2);
    EXPECT_EQ(first, INT32_MAX);  // saturated, not wrapped
    EXPECT_EQ(second, INT32_MIN);
    float f = 0;
    double d = 0;
    EXPECT_EQ(ky_swscanf(W("1.5e3 1.5e3").data(), W("%f%lf").data(), &f, &d), 2);
    EXPECT_EQ(f, 1500.0f);
    EXPECT_EQ(d, 1500.0);
    // Incomplete numbers and short fields are no match, as C has it (glibc is laxer).
    EXPECT_EQ(ky_swscanf(W("39e").data(), W("%f").data(), &f), -1);
    EXPECT_EQ(ky_swscanf(W("abc").data(), W("%4c").data(), word), -1);
    EXPECT_EQ(ky_swscanf(W("123456").data(), W("%3d%d").data(), &first, &second), 2);
    EXPECT_EQ(first * 1000 + second, 123456);
    void* pointer = nullptr;
    EXPECT_EQ(ky_swscanf(W("7fff12345678").data(), W("%p").data(), &pointer), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), 0x7fff12345678u);  // all 64 bits
}

TEST(Scanf, UnitsSetsAndCounts) {
    ky_wchar units[8];
    std::memset(units, 0x55, sizeof units);
    EXPECT_EQ(ky_swscanf(W("abc def").data(), W("%5c").data(), units), 1);
    EXPECT_EQ(Narrow(std::vector<ky_wchar>(units, units + 5)), "abc d");
    EXPECT_EQ(units[5], 0x5555);  // no terminator
    EXPECT_EQ(ky_swscanf(W("abc]de").data(), W("%[]abc]").data(), units), 1);
    EXPECT_EQ(Narrow(units), "abc]");
    EXPECT_EQ(ky_swscanf(W("abc]de").data(), W("%[^d]").data(), units), 1);
    EXPECT_EQ(Narrow(units), "abc]");
    EXPECT_EQ(ky_swscanf(W("xyz").data(), W("%[abc]").data(), units), -1);  // no unit matched
    EXPECT_EQ(ky_swscanf(W("ab").data(), W("%[").data(), units), -1);

    int n = -1;
    EXPECT_EQ(ky_swscanf(W("ab cd").data(), W("%*s%n").data(), &n), 0);
    EXPECT_EQ(n, 2);
    int value = 0;
    EXPECT_EQ(ky_swscanf(W("42").data(), W("%d%n").data(), &value, &n), 1);
    EXPECT_EQ(n, 2);  // the end of the input is not a unit consumed
    EXPECT_EQ(ky_swscanf(W("ab").data(), W("%s%n").data(), units, &n), 1);
    EXPECT_EQ(n, 2);
    short small[2] = {-1, -1};
    EXPECT_EQ(ky_swscanf(W("abc").data(), W("%*3c%hn").data(), small), 0);
    EXPECT_EQ(small[0], 3);
    EXPECT_EQ(small[1], -1);
    // At the end of the input %s fails, so a loop over the fields of a text ends.
    EXPECT_EQ(ky_swscanf(W("  ").data(), W("%s").data(), units), -1);

    const std::vector<ky_wchar> cjk = {0x65E5, 0x3000, 0x672C, 0};
    EXPECT_EQ(ky_swscanf(cjk.data(), W("%s %s").data(), units, units + 4), 2);
    EXPECT_EQ(units[0], 0x65E5);
    EXPECT_EQ(units[4], 0x672C);  // U+3000 is whitespace
}

// A reader of the caller's own: units handed out one at a time from a vector.
class VectorReader final : public ScanfEngine::Reader {
  public:
    explicit VectorReader(std::vector<ky_wchar> units) : units_(std::move(units)) {}
    int32_t Get() override {
        ++gets;
        if (next_ == units_.size()) return -1;
        ++consumed;
        return units_[next_++];
    }
    int32_t Unget(int32_t value) override {
        ++ungets;
        if (value != -1) {
            --next_;
            --consumed;
        }
        return value;
    }
    int gets = 0;
    int ungets = 0;

  private:
    std::vector<ky_wchar> units_;
    std::size_t next_ = 0;
};

int Scan(ScanfEngine& engine, ScanfEngine::Reader& reader, const ky_wchar* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = engine(reader, format, arguments);
    va_end(arguments);
    return result;
}

TEST(Scanf, EngineRunsOverAnyReader) {
    ScanfEngine engine;
    VectorReader reader({'7', ' ', 'x', '=', '9'});
    int a = 0, b = 0, n = 0;
    EXPECT_EQ(Scan(engine, reader, W("%d x=%d%n").data(), &a, &b, &n), 2);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(n, 5);
    EXPECT_LE(reader.ungets, reader.gets);
    ScanfEngine copy;
    copy = engine;  // an engine can be reused
    VectorReader again({'5'});
    EXPECT_EQ(Scan(copy, again, W("%d").data(), &a), 1);
    EXPECT_EQ(a, 5);
}

}  // namespace
}  // namespace varnel

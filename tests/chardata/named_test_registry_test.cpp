// The registry of named tests: its contents after attach, lookups, growth and duplicates.
#include <varnel/chardata/chardata.h>

#include "chardata/named_test_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace varnel {
namespace {

// Samples positions at the edges of the test groups, then sends every position through its own
// name and back. The table of all 71 rows further down checks the order itself in full.
TEST(NamedTestRegistry, HoldsTheLibraryTestsInOrderAfterAttach) {
    ASSERT_EQ(CharacterTest::Count(), 71);
    const CharacterTest* const expected[] = {
        &AnyCharacterProperty, &UppercaseLetter, &NonCharacter, &UndefinedScript, &TibetanScript,
        &HangulScript,         &UndefinedWidth,  &Halfwidth,    &AnyLetter,       &KanaScript,
        &Ctype_alnum,          &Ctype_space,     &Ctype_xdigit,
    };
    // Paired with the array above index by index, so both need the same 13 entries: position 23
    // goes with UndefinedScript and 49 with HangulScript, the two ends of the script range.
    const unsigned int positions[] = {0, 1, 22, 23, 42, 49, 50, 52, 53, 59, 60, 68, 70};
    for (size_t i = 0; i < sizeof(positions) / sizeof(positions[0]); ++i) {
        EXPECT_EQ(CharacterTest::Lookup(positions[i]), expected[i]) << positions[i];
    }
    // 71 is the first index past the end. The second value is what IndexOf's -1 becomes as an
    // unsigned number, so a failed search passed on as an index gives null.
    EXPECT_EQ(CharacterTest::Lookup(71u), nullptr);
    EXPECT_EQ(CharacterTest::Lookup(0xFFFFFFFFu), nullptr);
    // Every position is found again by its own name.
    for (unsigned int i = 0; i < 71; ++i) {
        const CharacterTest* t = CharacterTest::Lookup(i);
        ASSERT_NE(t, nullptr);
        // Two tests sharing a name would fail here, because the search stops at the first of them
        // and the later position would get the earlier index back.
        EXPECT_EQ(CharacterTest::IndexOf(t->Name()), static_cast<int32_t>(i)) << t->Name().c_str();
        EXPECT_EQ(CharacterTest::Lookup(t->Name()), t);
    }
    // 71 registrations from a capacity of 10: 10, 16, 25, 40, 64, 103.
    EXPECT_EQ(detail::NamedTestRegistry::Global().Capacity(), 103u);
}

TEST(NamedTestRegistry, LookupByNameIgnoresCase) {
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("ALPHA")), 61);
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("AnyLetter")), 53);
    // The whole name has to match: "Letter" is only the tail of "AnyLetter".
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("Letter")), -1);
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("")), -1);
    // The C++ variable is called Ctype_alpha, but the test is registered as "alpha", and only the
    // registered name is searched.
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("Ctype_alpha")), -1);
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("hiraganascript")), 45);
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("xdigit")), 70);
    EXPECT_EQ(CharacterTest::Lookup(ky_string("Space")), &Ctype_space);
    // A text literal is a name and a number an index.
    EXPECT_EQ(CharacterTest::Lookup("alpha"), &Ctype_alpha);
    // A literal 0 is also a null pointer constant, so this pins that it selects the index form and
    // not a null name.
    EXPECT_EQ(CharacterTest::Lookup(0), &AnyCharacterProperty);
    EXPECT_EQ(CharacterTest::Lookup(ky_string("spaces")), nullptr);
    EXPECT_EQ(CharacterTest::Lookup(ky_string("uppercaseletter")), &UppercaseLetter);
    // A zero byte inside the name makes it another name.
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("alpha\0x", 7)), -1);
    // The length of 6 covers the five letters and the zero. A comparison that stopped at the zero
    // would see "space" and return 68.
    EXPECT_EQ(CharacterTest::IndexOf(ky_string("space\0", 6)), -1);
}

// The whole registry, position by position: the wide classification handles are these
// positions plus one, so a test registered out of place changes what callers' stored handles
// mean.
TEST(NamedTestRegistry, EveryPositionHoldsItsTestUnderItsName) {
    // A row's place in this array is the expected position. For example, "alpha" is row 61, which
    // makes its wide handle 62. A row inserted in the middle would shift every handle after it.
    const struct {
        const char* name;
        const CharacterTest& test;
    } kOrder[] = {
        {"AnyCharacterProperty", AnyCharacterProperty},
        {"UppercaseLetter", UppercaseLetter},
        {"LowercaseLetter", LowercaseLetter},
        {"TitlecaseLetter", TitlecaseLetter},
        {"ModifierLetter", ModifierLetter},
        {"OtherLetter", OtherLetter},
        {"NonSpacingMark", NonSpacingMark},
        {"CombiningMark", CombiningMark},
        {"DecimalNumber", DecimalNumber},
        {"OtherNumber", OtherNumber},
        {"DashPunctuation", DashPunctuation},
        {"OpenPunctuation", OpenPunctuation},
        {"ClosePunctuation", ClosePunctuation},
        {"OtherPunctuation", OtherPunctuation},
        {"MathSymbol", MathSymbol},
        {"CurrencySymbol", CurrencySymbol},
        {"OtherSymbol", OtherSymbol},
        {"SpaceSeparator", SpaceSeparator},
        {"LineSeparator", LineSeparator},
        {"ParagraphSeparator", ParagraphSeparator},
        {"ControlCharacter", ControlCharacter},
        {"OtherCharacter", OtherCharacter},
        {"NonCharacter", NonCharacter},
        {"UndefinedScript", UndefinedScript},
        {"GeneralScript", GeneralScript},
        {"LatinScript", LatinScript},
        {"GreekScript", GreekScript},
        {"CyrillicScript", CyrillicScript},
        {"ArmenianScript", ArmenianScript},
        {"HebrewScript", HebrewScript},
        {"ArabicScript", ArabicScript},
        {"DevanagariScript", DevanagariScript},
        {"BengaliScript", BengaliScript},
        {"GurmukhiScript", GurmukhiScript},
        {"GujaratiScript", GujaratiScript},
        {"OriyaScript", OriyaScript},
        {"TamilScript", TamilScript},
        {"TeluguScript", TeluguScript},
        {"KannadaScript", KannadaScript},
        {"MalayalamScript", MalayalamScript},
        {"ThaiScript", ThaiScript},
        {"LaoScript", LaoScript},
        {"TibetanScript", TibetanScript},
        {"GeorgianScript", GeorgianScript},
        {"HangulJamoScript", HangulJamoScript},
        {"HiraganaScript", HiraganaScript},
        {"KatakanaScript", KatakanaScript},
        {"BopomofoScript", BopomofoScript},
        {"CJKScript", CJKScript},
        {"HangulScript", HangulScript},
        {"UndefinedWidth", UndefinedWidth},
        {"Fullwidth", Fullwidth},
        {"Halfwidth", Halfwidth},
        {"AnyLetter", AnyLetter},
        {"AnyMark", AnyMark},
        {"AnyNumber", AnyNumber},
        {"AnyPunctuation", AnyPunctuation},
        {"AnySymbol", AnySymbol},
        {"AnySeparator", AnySeparator},
        {"KanaScript", KanaScript},
        {"alnum", Ctype_alnum},
        {"alpha", Ctype_alpha},
        {"cntrl", Ctype_cntrl},
        {"digit", Ctype_digit},
        {"graph", Ctype_graph},
        {"lower", Ctype_lower},
        {"print", Ctype_print},
        {"punct", Ctype_punct},
        {"space", Ctype_space},
        {"upper", Ctype_upper},
        {"xdigit", Ctype_xdigit},
    };
    // Ties the rows to the literal 71 that bounds the loop below, so a dropped row stops the build
    // instead of letting the loop read past the array.
    static_assert(sizeof(kOrder) / sizeof(kOrder[0]) == 71, "one row per named test");
    // The loop looks at 71 positions only, so an extra test registered at the end would go
    // unnoticed without this count.
    ASSERT_EQ(CharacterTest::Count(), 71);
    for (unsigned int i = 0; i < 71; ++i) {
        const CharacterTest* registered = CharacterTest::Lookup(i);
        // Compares addresses: the registry must hold the library's own object, not an equal one.
        // It comes before the null check so that a missing entry is still reported with its
        // position.
        EXPECT_EQ(registered, &kOrder[i].test) << "position " << i;
        ASSERT_NE(registered, nullptr) << i;
        // This comparison is case-sensitive, unlike lookup by name, so it also pins the exact
        // spelling.
        EXPECT_STREQ(registered->Name().c_str(), kOrder[i].name) << "position " << i;
    }
}

// Positions 23-49 select the scripts in ScriptSystem order, one value each.
TEST(NamedTestRegistry, ScriptTestsSelectTheirScriptOverAllCodes) {
    // The counter is wider than 16 bits because a uint16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        const uint32_t script = static_cast<uint32_t>(ScriptSystemOf(static_cast<uint16_t>(c)));
        // 27 scripts fill positions 23 to 49. A code whose script value is 22 must pass the test
        // at position 45, HiraganaScript, and fail the other 26.
        for (uint32_t s = 0; s < 27; ++s) {
            const CharacterTest& test = *CharacterTest::Lookup(23u + s);
            ASSERT_EQ(test(c), s == script) << std::hex << "U+" << c << " script " << s;
        }
    }
}

// A caller's own test, known by name only through HasName. The tests below use it for registration
// and lookup and do not ask it about a code, so its answer does not matter.
class NamedOnce final : public CharacterTest {
  public:
    bool HasName(const ky_string& name) const override {
        return ky_string("mine").compare(name) == 0;
    }

  protected:
    bool Test(uint32_t) const override { return true; }
};

// Uses a registry of its own, since the library's one already holds 71 entries. Adding the same
// pointer over and over is enough, because duplicates are kept.
TEST(NamedTestRegistry, GrowsByTheGoldenRatioFromTen) {
    detail::NamedTestRegistry registry;
    NamedOnce t;
    EXPECT_EQ(registry.Capacity(), 10u);
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_EQ(registry.At(0), nullptr);
    // Capacity grows only on the add that finds the registry full, and the product with 1.618 is
    // cut to a whole number: 10 gives 16 at the 11th entry, 16 gives 25 at the 17th, and 64 gives
    // 103 at the 65th.
    const struct {
        int32_t count;
        uint32_t capacity;
    } steps[] = {{10, 10}, {11, 16}, {16, 16}, {17, 25}, {26, 40}, {41, 64}, {65, 103}};
    for (const auto& step : steps) {
        // Entries are only ever added, so the steps must be listed with rising counts.
        while (registry.Count() < step.count)
            registry.Add(&t);
        EXPECT_EQ(registry.Capacity(), step.capacity) << step.count;
    }
    // Entries stored before each growth must still be readable after it, up to the last one at
    // index 64.
    for (uint32_t i = 0; i < 65; ++i)
        EXPECT_EQ(registry.At(i), &t);
}

// The library's registry is process-wide, so the caller's registrations run in a child.
TEST(NamedTestRegistryDeathTest, CallerTestsRegisteredTwiceAreListedTwice) {
    // The child exits with 0 only if all the conditions hold. The two registrations take positions
    // 71 and 72, and lookup by name returns the first. The test object is static so that the
    // registered pointer stays valid until the child exits. The parent's registry keeps its 71
    // entries, which other tests here count on.
    EXPECT_EXIT(
        {
            static const NamedOnce mine;
            const int32_t before = CharacterTest::Count();
            mine.RegisterAsNamedTest();
            mine.RegisterAsNamedTest();
            const bool ok = CharacterTest::Count() == before + 2 && before == 71 &&
                            CharacterTest::IndexOf(ky_string("mine")) == 71 &&
                            CharacterTest::Lookup(72u) == &mine &&
                            CharacterTest::Lookup(ky_string("mine")) == &mine &&
                            CharacterTest::IndexOf(ky_string("alpha")) == 61;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace varnel

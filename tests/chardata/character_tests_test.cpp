// The predicates: category, script and width properties, their unions, the scripts of codes and
// the two C-library tests with rules of their own.
#include <varnel/chardata/chardata.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace varnel {
namespace {

// One expectation: test applied to code must return accepted. The text in what only labels a
// failure and is not compared with the name the test itself reports.
struct Case {
    const char* what;
    // Held by reference so that the call reaches the derived test's behaviour; a copy into the
    // base type would slice it away.
    const CharacterTest& test;
    // Wider than 16 bits on purpose. 0x10041 has the low half 0x0041, so a test that cut the code
    // down would wrongly accept it as an uppercase Latin A.
    uint32_t code;
    bool accepted;
};

// Representative codes per named test, the boundaries of their tables and codes above U+FFFF.
const Case kCases[] = {
    {"AnyCharacterProperty", AnyCharacterProperty, 0x10041, true},
    {"AnyCharacterProperty", AnyCharacterProperty, 0xFFFFFFFF, true},
    {"UppercaseLetter", UppercaseLetter, 0x41, true},
    {"UppercaseLetter", UppercaseLetter, 0x61, false},
    {"UppercaseLetter", UppercaseLetter, 0x10041, false},
    {"UppercaseLetter", UppercaseLetter, 0x24B6, true},
    {"LowercaseLetter", LowercaseLetter, 0x10D0, true},
    {"TitlecaseLetter", TitlecaseLetter, 0x01C5, true},
    {"ModifierLetter", ModifierLetter, 0x005E, true},
    {"OtherLetter", OtherLetter, 0x4E00, true},
    {"OtherLetter", OtherLetter, 0xD7A3, true},
    {"NonSpacingMark", NonSpacingMark, 0x0300, true},
    {"NonSpacingMark", NonSpacingMark, 0x20DD, true},
    {"CombiningMark", CombiningMark, 0x0903, true},
    {"DecimalNumber", DecimalNumber, 0x0030, true},
    {"DecimalNumber", DecimalNumber, 0xFF10, true},
    {"DecimalNumber", DecimalNumber, 0x00B2, true},
    {"OtherNumber", OtherNumber, 0x00BC, true},
    {"OtherNumber", OtherNumber, 0x2160, true},
    {"DashPunctuation", DashPunctuation, 0x002D, true},
    {"DashPunctuation", DashPunctuation, 0x00AD, false},
    {"OpenPunctuation", OpenPunctuation, 0x00AB, true},
    {"ClosePunctuation", ClosePunctuation, 0x201D, true},
    {"OtherPunctuation", OtherPunctuation, 0x00AD, true},
    {"MathSymbol", MathSymbol, 0x002B, true},
    {"CurrencySymbol", CurrencySymbol, 0x0024, true},
    {"CurrencySymbol", CurrencySymbol, 0x20AC, false},
    {"OtherSymbol", OtherSymbol, 0x005F, true},
    {"OtherSymbol", OtherSymbol, 0xFFFD, true},
    {"SpaceSeparator", SpaceSeparator, 0xFEFF, true},
    {"LineSeparator", LineSeparator, 0x2028, true},
    {"ParagraphSeparator", ParagraphSeparator, 0x2029, true},
    {"ControlCharacter", ControlCharacter, 0x200C, true},
    {"ControlCharacter", ControlCharacter, 0x0085, true},
    {"OtherCharacter", OtherCharacter, 0xDB80, true},
    {"OtherCharacter", OtherCharacter, 0xE000, false},
    {"NonCharacter", NonCharacter, 0xE000, true},
    {"NonCharacter", NonCharacter, 0x20AC, true},
    {"NonCharacter", NonCharacter, 0xD800, true},
    {"NonCharacter", NonCharacter, 0xFFFF, true},
    {"NonCharacter", NonCharacter, 0x10000, false},
    {"UndefinedScript", UndefinedScript, 0x0000, true},
    {"UndefinedScript", UndefinedScript, 0x0F40, true},
    {"UndefinedScript", UndefinedScript, 0x10000, false},
    {"GeneralScript", GeneralScript, 0x0250, true},
    {"LatinScript", LatinScript, 0x0041, true},
    {"LatinScript", LatinScript, 0x2126, false},
    {"GreekScript", GreekScript, 0x2126, true},
    {"HebrewScript", HebrewScript, 0x2135, true},
    {"HiraganaScript", HiraganaScript, 0x3042, true},
    {"KatakanaScript", KatakanaScript, 0xFF71, true},
    {"CJKScript", CJKScript, 0x4E00, true},
    {"CJKScript", CJKScript, 0x3000, false},
    {"HangulScript", HangulScript, 0xAC00, true},
    {"HangulJamoScript", HangulJamoScript, 0x1100, true},
    {"UndefinedWidth", UndefinedWidth, 0x0020, true},
    {"UndefinedWidth", UndefinedWidth, 0x0041, false},
    {"Fullwidth", Fullwidth, 0x30AB, true},
    {"Fullwidth", Fullwidth, 0x30AC, false},
    {"Fullwidth", Fullwidth, 0xFF21, true},
    {"Halfwidth", Halfwidth, 0x0041, true},
    {"Halfwidth", Halfwidth, 0x0020, false},
    {"Halfwidth", Halfwidth, 0xFF71, true},
    {"AnyLetter", AnyLetter, 0x01C5, true},
    {"AnyLetter", AnyLetter, 0x0030, false},
    {"AnyMark", AnyMark, 0x0903, true},
    {"AnyNumber", AnyNumber, 0x00BC, true},
    {"AnyPunctuation", AnyPunctuation, 0x002D, true},
    {"AnySymbol", AnySymbol, 0x0024, true},
    {"AnySeparator", AnySeparator, 0x2029, true},
    {"AnySeparator", AnySeparator, 0x0009, false},
    {"KanaScript", KanaScript, 0x3042, true},
    {"KanaScript", KanaScript, 0x30A2, true},
    {"KanaScript", KanaScript, 0x30FC, true},
    {"KanaScript", KanaScript, 0xFF71, true},
    {"KanaScript", KanaScript, 0x3000, false},
    {"KanaScript", KanaScript, 0x4E00, false},
    {"alnum", Ctype_alnum, 0x0661, true},
    {"alnum", Ctype_alnum, 0x00BC, false},
    {"alpha", Ctype_alpha, 0x3042, true},
    {"cntrl", Ctype_cntrl, 0x007F, true},
    {"digit", Ctype_digit, 0x0039, true},
    {"graph", Ctype_graph, 0x0020, false},
    {"graph", Ctype_graph, 0x00BC, true},
    {"lower", Ctype_lower, 0x0061, true},
    {"print", Ctype_print, 0x0020, true},
    {"print", Ctype_print, 0x2028, false},
    {"punct", Ctype_punct, 0x00BC, false},
    {"punct", Ctype_punct, 0x0300, true},
    {"punct", Ctype_punct, 0x0021, true},
    {"upper", Ctype_upper, 0x0041, true},
    {"space", Ctype_space, 0x0009, true},
    {"space", Ctype_space, 0x000D, true},
    {"space", Ctype_space, 0x0020, true},
    {"space", Ctype_space, 0x00A0, true},
    {"space", Ctype_space, 0x3000, true},
    {"space", Ctype_space, 0x2028, true},
    {"space", Ctype_space, 0x2029, true},
    {"space", Ctype_space, 0xFEFF, true},
    {"space", Ctype_space, 0x0008, false},
    {"space", Ctype_space, 0x000E, false},
    {"space", Ctype_space, 0x0085, false},
    {"space", Ctype_space, 0x10020, false},
    {"xdigit", Ctype_xdigit, 0x0030, true},
    {"xdigit", Ctype_xdigit, 0x0046, true},
    {"xdigit", Ctype_xdigit, 0x0066, true},
    {"xdigit", Ctype_xdigit, 0xFF10, true},
    {"xdigit", Ctype_xdigit, 0x0067, false},
    {"xdigit", Ctype_xdigit, 0x0047, false},
    {"xdigit", Ctype_xdigit, 0x0020, false},
    {"xdigit", Ctype_xdigit, 0x10041, false},
};

TEST(NamedTests, RepresentativeCodes) {
    // EXPECT lets the remaining rows run after a mismatch, so one run shows the whole pattern of
    // failures.
    for (const Case& c : kCases) {
        EXPECT_EQ(c.test(c.code), c.accepted) << c.what << " U+" << std::hex << c.code;
    }
}

// Each category and script test accepts exactly the codes its table row gives that value.
TEST(NamedTests, CategoryAndScriptTestsMatchTheTablesOverAllCodes) {
    // The position in this array must equal the numeric value of the category, because the loop
    // below compares the index with the value from the table. The array must also have
    // kCharacterCategoryCount entries, since that count bounds the reads. A new category therefore
    // needs its test added here at the matching place.
    const CharacterTest* categories[] = {
        &UppercaseLetter,  &LowercaseLetter, &TitlecaseLetter,    &ModifierLetter,
        &OtherLetter,      &NonSpacingMark,  &CombiningMark,      &DecimalNumber,
        &OtherNumber,      &DashPunctuation, &OpenPunctuation,    &ClosePunctuation,
        &OtherPunctuation, &MathSymbol,      &CurrencySymbol,     &OtherSymbol,
        &SpaceSeparator,   &LineSeparator,   &ParagraphSeparator, &ControlCharacter,
        &OtherCharacter,   &NonCharacter,
    };
    // Ordered by the numeric value of CharacterWidth in the same way: undefined 0, fullwidth 1,
    // halfwidth 2.
    const CharacterTest* widths[] = {&UndefinedWidth, &Fullwidth, &Halfwidth};
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        const uint16_t u = static_cast<uint16_t>(c);
        const uint32_t cat = static_cast<uint32_t>(CharacterCategoryOf(u));
        for (uint32_t i = 0; i < kCharacterCategoryCount; ++i) {
            // Checks acceptance and rejection together: for 0x0041 the uppercase test must say yes
            // and the other 21 must say no. ASSERT stops at the first bad code, since one wrong
            // row could otherwise produce thousands of messages.
            ASSERT_EQ((*categories[i])(c), i == cat) << std::hex << c << " category " << i;
        }
        const uint32_t wid = static_cast<uint32_t>(CharacterWidthOf(u));
        for (uint32_t i = 0; i < kCharacterWidthCount; ++i) {
            ASSERT_EQ((*widths[i])(c), i == wid) << std::hex << c << " width " << i;
        }
        // The first call picks the script of c and the second applies that script as a test to c,
        // so the lookup and the predicate must agree. This includes codes whose script is
        // undefined, as long as they are within 16 bits.
        ASSERT_TRUE(CharacterScript::Of(c)(c)) << std::hex << c;
        ASSERT_FALSE(TibetanScript(c)) << std::hex << c;
        // The two are separate objects that must accept the same codes: letters of any category,
        // with no further rule for alpha.
        ASSERT_EQ(AnyLetter(c), Ctype_alpha(c)) << std::hex << c;
        // Printable means graphic or a space separator. The line separator 0x2028 is neither,
        // which is why the table above expects print to reject it.
        ASSERT_EQ(Ctype_print(c), Ctype_graph(c) || SpaceSeparator(c)) << std::hex << c;
    }
}

TEST(CharacterScript, OfGivesTheScriptOfTheCode) {
    EXPECT_TRUE(CharacterScript::Of(0x3042) == HiraganaScript);
    EXPECT_FALSE(CharacterScript::Of(0x3042) != HiraganaScript);
    EXPECT_TRUE(CharacterScript::Of(0x0F40) == UndefinedScript);
    EXPECT_TRUE(CharacterScript::Of(0x10000) == UndefinedScript);
    EXPECT_TRUE(CharacterScript::Of(0x0041) != GreekScript);
    // The script of a code above U+FFFF is UndefinedScript, which rejects such codes.
    EXPECT_FALSE(CharacterScript::Of(0x10000)(0x10000));

    CharacterScript s = CharacterScript::Of(0x0041);
    // Assignment replaces the script instead of adding to it: s held Latin and must now equal
    // Greek, which a merged set of both would not.
    s = CharacterScript::Of(0x0391);
    EXPECT_TRUE(s == GreekScript);
    const CharacterScript copy(s);
    EXPECT_TRUE(copy == GreekScript);
}

// Bit sets chosen by a caller, through the protected constructors.
class RawScript final : public CharacterScript {
  public:
    // The bit position is the numeric value of the script, so 1u << 2 is Latin and 1u << 3 is
    // Greek in the test below.
    explicit RawScript(uint32_t scripts) : CharacterScript(scripts) {}
};

class RawProperty final : public CharacterProperty {
  public:
    // One bit set per dimension, each indexed by the numeric value of its enumeration; zero leaves
    // that dimension open.
    RawProperty(uint32_t categories, uint32_t scripts, uint32_t widths)
        : CharacterProperty(categories, scripts, widths) {}
};

TEST(CharacterScript, EmptySetAcceptsEveryCode) {
    const RawScript empty(0);
    EXPECT_TRUE(empty(0x0041));
    EXPECT_TRUE(empty(0x10041));
    // Two bits accept either script. 0x0410 is Cyrillic and matches neither, and 0x10041 is
    // rejected because a set with any bit in it no longer takes codes above U+FFFF.
    const RawScript latinOrGreek((1u << 2) | (1u << 3));
    EXPECT_TRUE(latinOrGreek(0x0041));
    EXPECT_TRUE(latinOrGreek(0x0391));
    EXPECT_FALSE(latinOrGreek(0x0410));
    EXPECT_FALSE(latinOrGreek(0x10041));
}

// OR within a dimension, AND across dimensions.
TEST(CharacterProperty, UnionsCombineWithinAndAcrossDimensions) {
    // The operands fill different dimensions, so both must hold. The width dimension stays empty,
    // which is why the fullwidth A at 0xFF21 passes along with 0x0041.
    const CharacterProperty upperLatin = UppercaseLetter + LatinScript;
    EXPECT_TRUE(upperLatin(0x0041));
    EXPECT_TRUE(upperLatin(0xFF21));
    EXPECT_FALSE(upperLatin(0x0061));   // not uppercase
    EXPECT_FALSE(upperLatin(0x0391));   // not Latin
    EXPECT_FALSE(upperLatin(0x10041));  // above U+FFFF

    const CharacterProperty halfLetters = AnyLetter + Halfwidth;
    EXPECT_TRUE(halfLetters(0xFF71));
    EXPECT_TRUE(halfLetters(0x0041));
    EXPECT_FALSE(halfLetters(0xFF21));  // fullwidth
    EXPECT_FALSE(halfLetters(0x0021));  // halfwidth but not a letter

    // The constructor with several operands forms the same kind of union as the plus operator.
    // Both operands are categories, so either is enough, and the titlecase 0x01C5 matches neither.
    const CharacterProperty upperOrLower(UppercaseLetter, LowercaseLetter);
    EXPECT_TRUE(upperOrLower(0x0041));
    EXPECT_TRUE(upperOrLower(0x0061));
    EXPECT_FALSE(upperOrLower(0x01C5));

    // Five categories and one script give a letter of any kind that is also Greek. 0x0041 meets
    // the category part but fails on script.
    const CharacterProperty six(UppercaseLetter, LowercaseLetter, TitlecaseLetter, ModifierLetter,
                                OtherLetter, GreekScript);
    EXPECT_TRUE(six(0x0391));
    EXPECT_TRUE(six(0x03B1));
    EXPECT_FALSE(six(0x0041));
    EXPECT_FALSE(six(0x037E));  // Greek, but punctuation

    CharacterProperty sum = DecimalNumber;
    sum += OtherNumber;
    EXPECT_TRUE(sum(0x0030));
    EXPECT_TRUE(sum(0x00BC));
    // Adding a second category widened the set, but adding a script narrows it: the sum now means
    // a number that is also Katakana. The digit 0x0030 was accepted two lines earlier and is now
    // refused because its script is Latin.
    sum += KatakanaScript;
    EXPECT_FALSE(sum(0x0030));
    EXPECT_FALSE(sum(0x30FC));  // a Katakana letter, not a number

    // Default construction leaves the three dimensions empty, so even a code above U+FFFF passes
    // until upperLatin is assigned.
    CharacterProperty assigned;
    EXPECT_TRUE(assigned(0x10041));
    assigned = upperLatin;
    EXPECT_FALSE(assigned(0x0061));
    EXPECT_TRUE(assigned(0x0041));

    // A script converts to a property that constrains the script dimension alone.
    const CharacterProperty fromScript(HiraganaScript);
    EXPECT_TRUE(fromScript(0x3042));
    EXPECT_FALSE(fromScript(0x30A2));
}

TEST(CharacterProperty, DimensionsAreIndependentBitSets) {
    // An empty dimension constrains nothing, a non-empty one rejects codes above U+FFFF.
    EXPECT_TRUE(RawProperty(0, 0, 0)(0x10FFFF));
    // Bit 0 is UndefinedWidth, yet the code is still refused: codes above U+FFFF have no width at
    // all, not even the undefined one.
    EXPECT_FALSE(RawProperty(0, 0, 1u << 0)(0x10FFFF));
    // All three at once: halfwidth katakana letters.
    const RawProperty all(1u << 4, 1u << 23, 1u << 2);
    EXPECT_TRUE(all(0xFF71));
    EXPECT_FALSE(all(0x30A2));  // fullwidth-side katakana has the width Fullwidth
    EXPECT_FALSE(all(0xFF70));  // the prolonged sound mark is a modifier letter
    // Bits above the last value of a dimension select nothing.
    EXPECT_FALSE(RawProperty(1u << 22, 0, 0)(0x0041));
}

class UnnamedTest final : public CharacterTest {
  protected:
    // Overriding this protected hook is enough, because the public call operator of the base class
    // reaches it.
    bool Test(uint32_t code) const override { return code == 0x41; }
};

TEST(CharacterTest, UnnamedTestsHaveNoNameAndCopyNothing) {
    UnnamedTest t;
    EXPECT_TRUE(t(0x41));
    EXPECT_FALSE(t(0x42));
    EXPECT_FALSE(t.HasName(ky_string("")));
    EXPECT_TRUE(t.Name().empty());
    // Copying and assigning must compile and leave the behaviour intact. The rule lives in the
    // override of the class, so u answers as t does without any state being carried over.
    UnnamedTest u(t);
    u = t;
    EXPECT_TRUE(u(0x41));
}

TEST(CharacterTest, NamedTestsKnowTheirNames) {
    // HasName ignores case but compares the whole name, so "latinscript" matches while the prefix
    // "Latin" does not.
    EXPECT_TRUE(LatinScript.HasName(ky_string("latinscript")));
    EXPECT_FALSE(LatinScript.HasName(ky_string("Latin")));
    EXPECT_EQ(ky_string("LatinScript").compare(LatinScript.Name()), 0);
    EXPECT_EQ(ky_string("space").compare(Ctype_space.Name()), 0);
    EXPECT_TRUE(Ctype_space.HasName(ky_string("SPACE")));
    EXPECT_TRUE(Ctype_xdigit.HasName(ky_string("XDigit")));
    // The C-library tests go by their bare class names, such as "space" or "xdigit"; the Ctype_
    // prefix belongs to the C++ identifier and is not accepted as part of the name.
    EXPECT_FALSE(Ctype_xdigit.HasName(ky_string("Ctype_xdigit")));
    EXPECT_TRUE(Ctype_alnum.HasName(ky_string("alnum")));
    // A copy of a named property is a plain property: the name is not part of the value.
    const CharacterProperty copy(UppercaseLetter);
    EXPECT_FALSE(copy.HasName(ky_string("UppercaseLetter")));
    EXPECT_TRUE(copy(0x41));
}

}  // namespace
}  // namespace varnel

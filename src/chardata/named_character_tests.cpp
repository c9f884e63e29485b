// The 71 named tests and their registration in registry order.
//
// The objects are constant-initialised, so they exist before any dynamic initialiser runs and
// the exported references are usable from a caller's own static initialisers; only their
// registration is a step of the library's attach (RegisterNamedCharacterTests).
#include <varnel/chardata/named_character_tests.h>

#include "chardata/named_character_test_kinds.h"
#include "chardata/register_named_character_tests.h"

namespace varnel {
namespace {

// Holds a named test that is never destroyed: the tests stay valid for the caller's own static
// destructors, however late they run.
template <typename T>
union Immortal {
    // Starts the lifetime of test in the constructor itself; being constexpr, it allows the
    // objects below to be built at compile time. The arguments are taken by value: a name pointer
    // and a few masks, or nothing at all for the two tests that have no parameters.
    template <typename... Args>
    constexpr explicit Immortal(Args... args) : test(args...) {}
    // A union does not destroy its members on its own, so the empty body leaves test intact at
    // exit. It has to be written out: for a T with a non-trivial destructor the union's implicit
    // destructor would be deleted.
    ~Immortal() {}

    // The only member, active from construction on; the exported references and the registration
    // array refer to it, not to the union.
    T test;
};

// Gives the mask with only bit n set, for n from 0 to 31, so Bit(7) is 0x80. BitOf in
// character_property.cpp makes the mask of a code from its enum value in the same way, so each n
// below must equal the number of its enumerator.
constexpr uint32_t Bit(uint32_t n) {
    return uint32_t{1} << n;
}

// Three empty sets put no condition on a code, so Test accepts everything, including codes above
// U+FFFF, which the other properties here refuse.
const Immortal<NamedCharacterProperty> kAnyCharacterProperty("AnyCharacterProperty", 0, 0, 0);

// One category bit each, with the script and width sets left empty so that they are not consulted.
// At most one of these 22 tests accepts a given code, because the category lookup yields a single
// value. Renumbering CharacterCategory would change what they accept without a compile error.
const Immortal<NamedCharacterProperty> kUppercaseLetter("UppercaseLetter", Bit(0), 0, 0);
const Immortal<NamedCharacterProperty> kLowercaseLetter("LowercaseLetter", Bit(1), 0, 0);
// Titlecase is a category of its own: such a letter passes neither UppercaseLetter nor
// LowercaseLetter, nor the upper and lower classes.
const Immortal<NamedCharacterProperty> kTitlecaseLetter("TitlecaseLetter", Bit(2), 0, 0);
const Immortal<NamedCharacterProperty> kModifierLetter("ModifierLetter", Bit(3), 0, 0);
const Immortal<NamedCharacterProperty> kOtherLetter("OtherLetter", Bit(4), 0, 0);
const Immortal<NamedCharacterProperty> kNonSpacingMark("NonSpacingMark", Bit(5), 0, 0);
const Immortal<NamedCharacterProperty> kCombiningMark("CombiningMark", Bit(6), 0, 0);
const Immortal<NamedCharacterProperty> kDecimalNumber("DecimalNumber", Bit(7), 0, 0);
// This bit, 0x100, is in the AnyNumber, graph and print masks but not in alnum, digit or punct.
const Immortal<NamedCharacterProperty> kOtherNumber("OtherNumber", Bit(8), 0, 0);
const Immortal<NamedCharacterProperty> kDashPunctuation("DashPunctuation", Bit(9), 0, 0);
const Immortal<NamedCharacterProperty> kOpenPunctuation("OpenPunctuation", Bit(10), 0, 0);
const Immortal<NamedCharacterProperty> kClosePunctuation("ClosePunctuation", Bit(11), 0, 0);
const Immortal<NamedCharacterProperty> kOtherPunctuation("OtherPunctuation", Bit(12), 0, 0);
const Immortal<NamedCharacterProperty> kMathSymbol("MathSymbol", Bit(13), 0, 0);
const Immortal<NamedCharacterProperty> kCurrencySymbol("CurrencySymbol", Bit(14), 0, 0);
const Immortal<NamedCharacterProperty> kOtherSymbol("OtherSymbol", Bit(15), 0, 0);
// The only separator bit in the print mask; the line and paragraph separators, bits 17 and 18, are
// left out of it.
const Immortal<NamedCharacterProperty> kSpaceSeparator("SpaceSeparator", Bit(16), 0, 0);
const Immortal<NamedCharacterProperty> kLineSeparator("LineSeparator", Bit(17), 0, 0);
const Immortal<NamedCharacterProperty> kParagraphSeparator("ParagraphSeparator", Bit(18), 0, 0);
const Immortal<NamedCharacterProperty> kControlCharacter("ControlCharacter", Bit(19), 0, 0);
// Bits 20 and 21 belong to none of the combined masks below, so codes of these two categories fail
// all the combined category tests.
const Immortal<NamedCharacterProperty> kOtherCharacter("OtherCharacter", Bit(20), 0, 0);
// Also accepts codes up to U+FFFF that the category table does not cover, since
// CharacterCategoryOf falls back to NonCharacter.
const Immortal<NamedCharacterProperty> kNonCharacter("NonCharacter", Bit(21), 0, 0);

// Script sets go through CharacterScript::Test, which compares the one bit of the code's script.
// This set also accepts codes up to U+FFFF that the script table does not cover, because
// UndefinedScript is the default of the lookup.
const Immortal<NamedCharacterScript> kUndefinedScript("UndefinedScript", Bit(0));
const Immortal<NamedCharacterScript> kGeneralScript("GeneralScript", Bit(1));
const Immortal<NamedCharacterScript> kLatinScript("LatinScript", Bit(2));
const Immortal<NamedCharacterScript> kGreekScript("GreekScript", Bit(3));
const Immortal<NamedCharacterScript> kCyrillicScript("CyrillicScript", Bit(4));
const Immortal<NamedCharacterScript> kArmenianScript("ArmenianScript", Bit(5));
const Immortal<NamedCharacterScript> kHebrewScript("HebrewScript", Bit(6));
const Immortal<NamedCharacterScript> kArabicScript("ArabicScript", Bit(7));
const Immortal<NamedCharacterScript> kDevanagariScript("DevanagariScript", Bit(8));
const Immortal<NamedCharacterScript> kBengaliScript("BengaliScript", Bit(9));
const Immortal<NamedCharacterScript> kGurmukhiScript("GurmukhiScript", Bit(10));
const Immortal<NamedCharacterScript> kGujaratiScript("GujaratiScript", Bit(11));
const Immortal<NamedCharacterScript> kOriyaScript("OriyaScript", Bit(12));
const Immortal<NamedCharacterScript> kTamilScript("TamilScript", Bit(13));
const Immortal<NamedCharacterScript> kTeluguScript("TeluguScript", Bit(14));
const Immortal<NamedCharacterScript> kKannadaScript("KannadaScript", Bit(15));
const Immortal<NamedCharacterScript> kMalayalamScript("MalayalamScript", Bit(16));
const Immortal<NamedCharacterScript> kThaiScript("ThaiScript", Bit(17));
const Immortal<NamedCharacterScript> kLaoScript("LaoScript", Bit(18));
const Immortal<NamedCharacterScript> kTibetanScript("TibetanScript", Bit(19));
const Immortal<NamedCharacterScript> kGeorgianScript("GeorgianScript", Bit(20));
// Separate from HangulScript, bit 26: a code has a single script value, so a test for both needs
// both bits.
const Immortal<NamedCharacterScript> kHangulJamoScript("HangulJamoScript", Bit(21));
// Bits 22 and 23 are the two that KanaScript joins.
const Immortal<NamedCharacterScript> kHiraganaScript("HiraganaScript", Bit(22));
const Immortal<NamedCharacterScript> kKatakanaScript("KatakanaScript", Bit(23));
const Immortal<NamedCharacterScript> kBopomofoScript("BopomofoScript", Bit(24));
const Immortal<NamedCharacterScript> kCJKScript("CJKScript", Bit(25));
// The highest script bit in use; a 32-bit mask has room for five more.
const Immortal<NamedCharacterScript> kHangulScript("HangulScript", Bit(26));

// Widths use bits 0 to 2, written as literals. This test also accepts codes up to U+FFFF that the
// width table leaves out, by the default of CharacterWidthOf.
const Immortal<NamedCharacterProperty> kUndefinedWidth("UndefinedWidth", 0, 0, 0x1);
const Immortal<NamedCharacterProperty> kFullwidth("Fullwidth", 0, 0, 0x2);
const Immortal<NamedCharacterProperty> kHalfwidth("Halfwidth", 0, 0, 0x4);

// Bits 0 to 4, the five letter categories: 1 + 2 + 4 + 8 + 16 = 0x1F. One matching bit is enough
// to accept a code.
const Immortal<NamedCharacterProperty> kAnyLetter("AnyLetter", 0x1F, 0, 0);
// Bits 5 and 6, the two kinds of mark: 0x20 + 0x40.
const Immortal<NamedCharacterProperty> kAnyMark("AnyMark", 0x60, 0, 0);
// Bits 7 and 8, decimal and other numbers: 0x80 + 0x100.
const Immortal<NamedCharacterProperty> kAnyNumber("AnyNumber", 0x180, 0, 0);
// Bits 9 to 12, dash, open, close and other punctuation: 0x200 + 0x400 + 0x800 + 0x1000.
const Immortal<NamedCharacterProperty> kAnyPunctuation("AnyPunctuation", 0x1E00, 0, 0);
// Bits 13 to 15, math, currency and other symbols: 0x2000 + 0x4000 + 0x8000.
const Immortal<NamedCharacterProperty> kAnySymbol("AnySymbol", 0xE000, 0, 0);
// Bits 16 to 18, by category alone; the space class below also takes the controls U+0009 to
// U+000D.
const Immortal<NamedCharacterProperty> kAnySeparator("AnySeparator", 0x70000, 0, 0);
// The mask is in the script argument, not the category one: Bit(22) + Bit(23) = 0xC00000, so
// hiragana or katakana passes.
const Immortal<NamedCharacterProperty> kKanaScript("KanaScript", 0, 0xC00000, 0);

// The letters, 0x1F, plus DecimalNumber, 0x80. From here on the names are those of C's character
// classes, as a caller would pass them to ky_wctype.
const Immortal<NamedCharacterProperty> kCtypeAlnum("alnum", 0x9F, 0, 0);
// The same mask as AnyLetter, so letters without case, such as ideographs, are alphabetic too.
const Immortal<NamedCharacterProperty> kCtypeAlpha("alpha", 0x1F, 0, 0);
const Immortal<NamedCharacterProperty> kCtypeCntrl("cntrl", 0x80000, 0, 0);
// DecimalNumber in any script: an Arabic-Indic digit passes, whereas C's iswdigit takes only 0 to
// 9.
const Immortal<NamedCharacterProperty> kCtypeDigit("digit", 0x80, 0, 0);
// Bits 0 to 15: letters, marks, numbers, punctuation and symbols. Separators and controls start at
// bit 16 and so fall outside.
const Immortal<NamedCharacterProperty> kCtypeGraph("graph", 0xFFFF, 0, 0);
const Immortal<NamedCharacterProperty> kCtypeLower("lower", 0x2, 0, 0);
// The graph mask plus bit 16, SpaceSeparator: 0xFFFF + 0x10000. U+0020 passes, but a tab is a
// control and does not.
const Immortal<NamedCharacterProperty> kCtypePrint("print", 0x1FFFF, 0, 0);
// Marks 0x60, punctuation 0x1E00 and symbols 0xE000 together. It shares no bit with alnum, yet the
// two do not add up to graph: 0x9F + 0xFE60 = 0xFEFF, which lacks 0x100, OtherNumber.
const Immortal<NamedCharacterProperty> kCtypePunct("punct", 0xFE60, 0, 0);
// Has a class of its own because it accepts single control codes besides categories; the empty
// braces pass no arguments to the constructor.
const Immortal<CtypeSpaceTest> kCtypeSpace{};
const Immortal<NamedCharacterProperty> kCtypeUpper("upper", 0x1, 0, 0);
const Immortal<CtypeXdigitTest> kCtypeXdigit{};

// Registry order: the position of each test is its index here.
const CharacterTest* const kRegistrationOrder[] = {
    &kAnyCharacterProperty.test,
    &kUppercaseLetter.test,
    &kLowercaseLetter.test,
    &kTitlecaseLetter.test,
    &kModifierLetter.test,
    &kOtherLetter.test,
    &kNonSpacingMark.test,
    &kCombiningMark.test,
    &kDecimalNumber.test,
    &kOtherNumber.test,
    &kDashPunctuation.test,
    &kOpenPunctuation.test,
    &kClosePunctuation.test,
    &kOtherPunctuation.test,
    &kMathSymbol.test,
    &kCurrencySymbol.test,
    &kOtherSymbol.test,
    &kSpaceSeparator.test,
    &kLineSeparator.test,
    &kParagraphSeparator.test,
    &kControlCharacter.test,
    &kOtherCharacter.test,
    &kNonCharacter.test,
    &kUndefinedScript.test,
    &kGeneralScript.test,
    &kLatinScript.test,
    &kGreekScript.test,
    &kCyrillicScript.test,
    &kArmenianScript.test,
    &kHebrewScript.test,
    &kArabicScript.test,
    &kDevanagariScript.test,
    &kBengaliScript.test,
    &kGurmukhiScript.test,
    &kGujaratiScript.test,
    &kOriyaScript.test,
    &kTamilScript.test,
    &kTeluguScript.test,
    &kKannadaScript.test,
    &kMalayalamScript.test,
    &kThaiScript.test,
    &kLaoScript.test,
    &kTibetanScript.test,
    &kGeorgianScript.test,
    &kHangulJamoScript.test,
    &kHiraganaScript.test,
    &kKatakanaScript.test,
    &kBopomofoScript.test,
    &kCJKScript.test,
    &kHangulScript.test,
    &kUndefinedWidth.test,
    &kFullwidth.test,
    &kHalfwidth.test,
    &kAnyLetter.test,
    &kAnyMark.test,
    &kAnyNumber.test,
    &kAnyPunctuation.test,
    &kAnySymbol.test,
    &kAnySeparator.test,
    &kKanaScript.test,
    &kCtypeAlnum.test,
    &kCtypeAlpha.test,
    &kCtypeCntrl.test,
    &kCtypeDigit.test,
    &kCtypeGraph.test,
    &kCtypeLower.test,
    &kCtypePrint.test,
    &kCtypePunct.test,
    &kCtypeSpace.test,
    &kCtypeUpper.test,
    &kCtypeXdigit.test,
};

// The groups above add up as 1 + 22 + 27 + 3 + 7 + 11 = 71. This catches a test added to the array
// without raising the constant, or the reverse, but not a changed order or one test listed twice
// in place of another.
static_assert(sizeof(kRegistrationOrder) / sizeof(kRegistrationOrder[0]) ==
                  kNamedCharacterTestCount,
              "the library registers 71 named tests");

}  // namespace

// The objects themselves have internal linkage, so other code reaches them through these
// references or through the registry. Each reference has a base class type, which keeps the named
// classes internal.
const CharacterProperty& AnyCharacterProperty = kAnyCharacterProperty.test;
const CharacterProperty& UppercaseLetter = kUppercaseLetter.test;
const CharacterProperty& LowercaseLetter = kLowercaseLetter.test;
const CharacterProperty& TitlecaseLetter = kTitlecaseLetter.test;
const CharacterProperty& ModifierLetter = kModifierLetter.test;
const CharacterProperty& OtherLetter = kOtherLetter.test;
const CharacterProperty& NonSpacingMark = kNonSpacingMark.test;
const CharacterProperty& CombiningMark = kCombiningMark.test;
const CharacterProperty& DecimalNumber = kDecimalNumber.test;
const CharacterProperty& OtherNumber = kOtherNumber.test;
const CharacterProperty& DashPunctuation = kDashPunctuation.test;
const CharacterProperty& OpenPunctuation = kOpenPunctuation.test;
const CharacterProperty& ClosePunctuation = kClosePunctuation.test;
const CharacterProperty& OtherPunctuation = kOtherPunctuation.test;
const CharacterProperty& MathSymbol = kMathSymbol.test;
const CharacterProperty& CurrencySymbol = kCurrencySymbol.test;
const CharacterProperty& OtherSymbol = kOtherSymbol.test;
const CharacterProperty& SpaceSeparator = kSpaceSeparator.test;
const CharacterProperty& LineSeparator = kLineSeparator.test;
const CharacterProperty& ParagraphSeparator = kParagraphSeparator.test;
const CharacterProperty& ControlCharacter = kControlCharacter.test;
const CharacterProperty& OtherCharacter = kOtherCharacter.test;
const CharacterProperty& NonCharacter = kNonCharacter.test;
const CharacterScript& UndefinedScript = kUndefinedScript.test;
const CharacterScript& GeneralScript = kGeneralScript.test;
const CharacterScript& LatinScript = kLatinScript.test;
const CharacterScript& GreekScript = kGreekScript.test;
const CharacterScript& CyrillicScript = kCyrillicScript.test;
const CharacterScript& ArmenianScript = kArmenianScript.test;
const CharacterScript& HebrewScript = kHebrewScript.test;
const CharacterScript& ArabicScript = kArabicScript.test;
const CharacterScript& DevanagariScript = kDevanagariScript.test;
const CharacterScript& BengaliScript = kBengaliScript.test;
const CharacterScript& GurmukhiScript = kGurmukhiScript.test;
const CharacterScript& GujaratiScript = kGujaratiScript.test;
const CharacterScript& OriyaScript = kOriyaScript.test;
const CharacterScript& TamilScript = kTamilScript.test;
const CharacterScript& TeluguScript = kTeluguScript.test;
const CharacterScript& KannadaScript = kKannadaScript.test;
const CharacterScript& MalayalamScript = kMalayalamScript.test;
const CharacterScript& ThaiScript = kThaiScript.test;
const CharacterScript& LaoScript = kLaoScript.test;
const CharacterScript& TibetanScript = kTibetanScript.test;
const CharacterScript& GeorgianScript = kGeorgianScript.test;
const CharacterScript& HangulJamoScript = kHangulJamoScript.test;
const CharacterScript& HiraganaScript = kHiraganaScript.test;
const CharacterScript& KatakanaScript = kKatakanaScript.test;
const CharacterScript& BopomofoScript = kBopomofoScript.test;
const CharacterScript& CJKScript = kCJKScript.test;
const CharacterScript& HangulScript = kHangulScript.test;
const CharacterProperty& UndefinedWidth = kUndefinedWidth.test;
const CharacterProperty& Fullwidth = kFullwidth.test;
const CharacterProperty& Halfwidth = kHalfwidth.test;
const CharacterProperty& AnyLetter = kAnyLetter.test;
const CharacterProperty& AnyMark = kAnyMark.test;
const CharacterProperty& AnyNumber = kAnyNumber.test;
const CharacterProperty& AnyPunctuation = kAnyPunctuation.test;
const CharacterProperty& AnySymbol = kAnySymbol.test;
const CharacterProperty& AnySeparator = kAnySeparator.test;
// Typed as a property, unlike the single scripts above, because its object is a
// NamedCharacterProperty; it can be joined to other properties with +.
const CharacterProperty& KanaScript = kKanaScript.test;
// CharacterTest is the one base that all eleven classes share: space and xdigit derive from it
// directly and have no bit sets.
const CharacterTest& Ctype_alnum = kCtypeAlnum.test;
const CharacterTest& Ctype_alpha = kCtypeAlpha.test;
const CharacterTest& Ctype_cntrl = kCtypeCntrl.test;
const CharacterTest& Ctype_digit = kCtypeDigit.test;
const CharacterTest& Ctype_graph = kCtypeGraph.test;
const CharacterTest& Ctype_lower = kCtypeLower.test;
const CharacterTest& Ctype_print = kCtypePrint.test;
const CharacterTest& Ctype_punct = kCtypePunct.test;
const CharacterTest& Ctype_space = kCtypeSpace.test;
const CharacterTest& Ctype_upper = kCtypeUpper.test;
const CharacterTest& Ctype_xdigit = kCtypeXdigit.test;

namespace detail {

// The order of the calls matters, since ky_wctype handles are derived from registry indexes. If
// the registry starts empty and appends, alnum at position 60 has index 60 and handle 61, and
// inserting a test before it would shift that handle.
void RegisterNamedCharacterTests() {
    // Each call hands the registry the address of a test inside an Immortal, which is not
    // destroyed at exit.
    for (const CharacterTest* test : kRegistrationOrder)
        test->RegisterAsNamedTest();
}

}  // namespace detail
}  // namespace varnel

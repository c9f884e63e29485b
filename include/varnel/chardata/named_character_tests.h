// The named character tests: built into the library, registered when it is attached.
//
// The registry position of each test is fixed (the wide classification handles are the
// position plus one): AnyCharacterProperty at 0, the 22 categories at 1-22 in CharacterCategory
// order, the 27 scripts at 23-49 in ScriptSystem order, the three widths at 50-52, the groups
// AnyLetter ... KanaScript at 53-59 and the C-library classes Ctype_alnum ... Ctype_xdigit at
// 60-70. Each is registered under its own name, the Ctype_ tests under the class name without
// the prefix ("alnum" ... "xdigit").
#pragma once

#include <varnel/chardata/character_property.h>
#include <varnel/chardata/character_script.h>
#include <varnel/chardata/character_test.h>

namespace varnel {

// Accepts every code.
extern const CharacterProperty& AnyCharacterProperty;

// One general category each.
extern const CharacterProperty& UppercaseLetter;
extern const CharacterProperty& LowercaseLetter;
extern const CharacterProperty& TitlecaseLetter;
extern const CharacterProperty& ModifierLetter;
extern const CharacterProperty& OtherLetter;
extern const CharacterProperty& NonSpacingMark;
extern const CharacterProperty& CombiningMark;
extern const CharacterProperty& DecimalNumber;
extern const CharacterProperty& OtherNumber;
extern const CharacterProperty& DashPunctuation;
extern const CharacterProperty& OpenPunctuation;
extern const CharacterProperty& ClosePunctuation;
extern const CharacterProperty& OtherPunctuation;
extern const CharacterProperty& MathSymbol;
extern const CharacterProperty& CurrencySymbol;
extern const CharacterProperty& OtherSymbol;
extern const CharacterProperty& SpaceSeparator;
extern const CharacterProperty& LineSeparator;
extern const CharacterProperty& ParagraphSeparator;
extern const CharacterProperty& ControlCharacter;
extern const CharacterProperty& OtherCharacter;
extern const CharacterProperty& NonCharacter;

// One script system each. No code has TibetanScript: the Tibetan block is undefined here.
extern const CharacterScript& UndefinedScript;
extern const CharacterScript& GeneralScript;
extern const CharacterScript& LatinScript;
extern const CharacterScript& GreekScript;
extern const CharacterScript& CyrillicScript;
extern const CharacterScript& ArmenianScript;
extern const CharacterScript& HebrewScript;
extern const CharacterScript& ArabicScript;
extern const CharacterScript& DevanagariScript;
extern const CharacterScript& BengaliScript;
extern const CharacterScript& GurmukhiScript;
extern const CharacterScript& GujaratiScript;
extern const CharacterScript& OriyaScript;
extern const CharacterScript& TamilScript;
extern const CharacterScript& TeluguScript;
extern const CharacterScript& KannadaScript;
extern const CharacterScript& MalayalamScript;
extern const CharacterScript& ThaiScript;
extern const CharacterScript& LaoScript;
extern const CharacterScript& TibetanScript;
extern const CharacterScript& GeorgianScript;
extern const CharacterScript& HangulJamoScript;
extern const CharacterScript& HiraganaScript;
extern const CharacterScript& KatakanaScript;
extern const CharacterScript& BopomofoScript;
extern const CharacterScript& CJKScript;
extern const CharacterScript& HangulScript;

// One width class each.
extern const CharacterProperty& UndefinedWidth;
extern const CharacterProperty& Fullwidth;
extern const CharacterProperty& Halfwidth;

// Groups of categories, and the two kana scripts together.
extern const CharacterProperty& AnyLetter;       // Lu Ll Lt Lm Lo
extern const CharacterProperty& AnyMark;         // Mn Mc
extern const CharacterProperty& AnyNumber;       // Nd No
extern const CharacterProperty& AnyPunctuation;  // Pd Ps Pe Po
extern const CharacterProperty& AnySymbol;       // Sm Sc So
extern const CharacterProperty& AnySeparator;    // Zs Zl Zp
extern const CharacterProperty& KanaScript;      // Hiragana and Katakana

// The classes of the C library's wide classification, on the categories.
extern const CharacterTest& Ctype_alnum;   // letters and decimal digits
extern const CharacterTest& Ctype_alpha;   // letters
extern const CharacterTest& Ctype_cntrl;   // controls
extern const CharacterTest& Ctype_digit;   // decimal digits
extern const CharacterTest& Ctype_graph;   // letters, marks, numbers, punctuation, symbols
extern const CharacterTest& Ctype_lower;   // lowercase letters
extern const CharacterTest& Ctype_print;   // graph and the space separators
extern const CharacterTest& Ctype_punct;   // marks, punctuation and symbols (not numbers)
extern const CharacterTest& Ctype_space;   // separators and U+0009-U+000D, U+0020
extern const CharacterTest& Ctype_upper;   // uppercase letters
extern const CharacterTest& Ctype_xdigit;  // decimal digits and A-F, a-f

}  // namespace varnel

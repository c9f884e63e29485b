// The three classifications of the character database: general category, script system and
// width class. Their values are stored in the range tables and serve as bit numbers in the bit
// sets of CharacterProperty and CharacterScript, so they are fixed.
//
// The enumerations are scoped because every enumerator shares its name with the named test that
// selects it (CharacterCategory::UppercaseLetter is value 0; varnel::UppercaseLetter is the
// registered test that accepts exactly the codes of that category).
#pragma once

#include <cstdint>

namespace varnel {

// The general categories of Unicode 2.0, in the order Lu Ll Lt Lm Lo Mn Mc Nd No Pd Ps Pe Po Sm
// Sc So Zs Zl Zp Cc Co Cn.
enum class CharacterCategory : uint32_t {
    UppercaseLetter = 0,
    LowercaseLetter = 1,
    TitlecaseLetter = 2,
    ModifierLetter = 3,
    OtherLetter = 4,
    NonSpacingMark = 5,
    CombiningMark = 6,  // Mc, spacing combining
    DecimalNumber = 7,
    OtherNumber = 8,
    DashPunctuation = 9,
    OpenPunctuation = 10,
    ClosePunctuation = 11,
    OtherPunctuation = 12,
    MathSymbol = 13,
    CurrencySymbol = 14,
    OtherSymbol = 15,
    SpaceSeparator = 16,
    LineSeparator = 17,
    ParagraphSeparator = 18,
    ControlCharacter = 19,
    OtherCharacter = 20,  // Co, private use
    NonCharacter = 21,    // Cn, unassigned
};

constexpr uint32_t kCharacterCategoryCount = 22;

enum class ScriptSystem : uint32_t {
    UndefinedScript = 0,
    GeneralScript = 1,
    LatinScript = 2,
    GreekScript = 3,
    CyrillicScript = 4,
    ArmenianScript = 5,
    HebrewScript = 6,
    ArabicScript = 7,
    DevanagariScript = 8,
    BengaliScript = 9,
    GurmukhiScript = 10,
    GujaratiScript = 11,
    OriyaScript = 12,
    TamilScript = 13,
    TeluguScript = 14,
    KannadaScript = 15,
    MalayalamScript = 16,
    ThaiScript = 17,
    LaoScript = 18,
    TibetanScript = 19,
    GeorgianScript = 20,
    HangulJamoScript = 21,
    HiraganaScript = 22,
    KatakanaScript = 23,
    BopomofoScript = 24,
    CJKScript = 25,
    HangulScript = 26,
};

constexpr uint32_t kScriptSystemCount = 27;

// A width value marks one side of a halfwidth/fullwidth pair; every other code is
// UndefinedWidth.
enum class CharacterWidth : uint32_t {
    UndefinedWidth = 0,
    Fullwidth = 1,
    Halfwidth = 2,
};

constexpr uint32_t kCharacterWidthCount = 3;

}  // namespace varnel

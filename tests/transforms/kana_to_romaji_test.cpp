// Kana to romaji in both systems: the syllable tables row by row from the character names they
// come from, the rules' consequences, and the same text at every split of the upstream.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "support/data_files.h"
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
    std::string kunrei;
    std::string hepburn;
};

TEST(KanaToRomajiTransform, WritesSyllablesAtEverySplit) {
    const Case cases[] = {
        {u"きゃ", "kya", "kya"},
        {u"しゃ", "sya", "sha"},
        {u"ちゅ", "tyu", "chu"},
        {u"じょ", "zyo", "jo"},
        {u"ぢゃ", "dya", "dya"},
        {u"がっこう", "gakkou", "gakkou"},
        {u"まっちゃ", "mattya", "maccha"},
        {u"かあ", "kaa", "kaa"},
        {u"カー", "kaa", "kaa"},
        {u"ふぁ", "ha", "fa"},
        {u"ティ", "tei", "tei"},
        {u"ウィ", "i", "i"},
        {u"ヴァ", "va", "va"},
        {u"でゅ", "dyu", "dyu"},
        {u"んあ", "na", "na"},
        {u"んや", "nya", "nya"},
        {u"ンー", "nn", "nn"},
        {u"シジチツフ", "sizitituhu", "shijichitsufu"},
        {u"ヂヅ", "didu", "didu"},
        {u"ちぇ", "tie", "chie"},
        {u"ゔ", "vu", "vu"},
        {u"とうきょう", "toukyou", "toukyou"},
        {u"しんぶん", "sinbun", "shinbun"},
        {u"ゐゑを", "wiwewo", "wiwewo"},
        {u"ヷヸヹヺ", "vavivevo", "vavivevo"},
    };
    for (const Case& c : cases) {
        std::string failure = testing::SameAtEverySplit(Factory<KanaToKunreiRomajiTransform>(),
                                                        U(c.in), Ascii(c.kunrei));
        EXPECT_TRUE(failure.empty()) << "Kunrei " << failure;
        failure = testing::SameAtEverySplit(Factory<KanaToHebonRomajiTransform>(), U(c.in),
                                            Ascii(c.hepburn));
        EXPECT_TRUE(failure.empty()) << "Hepburn " << failure;
    }
}

TEST(KanaToRomajiTransform, WhatCannotBeRomanisedStaysAsItIs) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"あっ", u"a\u30C3"},                   // a doubling mark at the end
        {u"かっX", u"ka\u30C3X"},                // before a character that is not kana
        {u"っっか", u"\u30C3kka"},               // two in a row: the first stays
        {u"ーあー", u"\u30FCaa"},                // ー at the start
        {u"X ー", u"X \u30FC"},                  // ー after a character that is not kana
        {u"ゎ", u"\u30EE"},                      // a kana without romaji comes out as katakana
        {u"ｶﾞ\u309B\u3099", u"ｶﾞ\u309B\u3099"},  // halfwidth kana and sound marks
        {u"ゝ・", u"\u30FD\u30FB"},
    };
    for (const auto& c : cases) {
        const std::string failure =
            testing::SameAtEverySplit(Factory<KanaToHebonRomajiTransform>(), U(c.in), U(c.out));
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

TEST(KanaToRomajiTransform, RejectedCharactersPassAndReleaseTheHeldLetter) {
    // Only hiragana is romanised.
    const std::string failure =
        testing::SameAtEverySplit(Factory<KanaToHebonRomajiTransform>(), U(u"カかカっカ"),
                                  U(u"カkaカ\u30C3カ"), HiraganaScript);
    EXPECT_TRUE(failure.empty()) << failure;
}

// Every katakana letter, alone, against the Unicode name it is spelled after: the Kunrei
// spelling is the name in lower case, and Hepburn differs exactly on シ ジ チ ツ フ.
TEST(KanaToRomajiTransform, EveryLetterAgreesWithItsName) {
    if (const std::string missing = test::DataFileMissing("UnicodeData-2.0.14.txt");
        !missing.empty())
        GTEST_SKIP() << missing;
    std::ifstream in(test::DataFilePath("UnicodeData-2.0.14.txt"));
    const std::string prefix = "KATAKANA LETTER ";
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        const unsigned code = std::stoul(line.substr(0, line.find(';')), nullptr, 16);
        std::string name = line.substr(line.find(';') + 1);
        name = name.substr(0, name.find(';'));
        if (code < 0x30A0 || code > 0x30FF || name.rfind(prefix, 0) != 0) continue;
        std::string spelled = name.substr(prefix.size());
        if (spelled.rfind("SMALL ", 0) == 0) {
            // Small letters are rules, not syllables; small ゥ behaves like ウ.
            if (code != 0x30A5) continue;
            spelled = spelled.substr(6);
        }
        if (code == 0x30F5 || code == 0x30F6) continue;
        std::transform(spelled.begin(), spelled.end(), spelled.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        const Units kana = {static_cast<ky_wchar>(code)};
        EXPECT_EQ(testing::Transformed(Factory<KanaToKunreiRomajiTransform>(), kana),
                  Ascii(spelled))
            << std::hex << code;
        const std::string hepburn = spelled == "si"   ? "shi"
                                    : spelled == "zi" ? "ji"
                                    : spelled == "ti" ? "chi"
                                    : spelled == "tu" ? "tsu"
                                    : spelled == "hu" ? "fu"
                                                      : spelled;
        EXPECT_EQ(testing::Transformed(Factory<KanaToHebonRomajiTransform>(), kana), Ascii(hepburn))
            << std::hex << code;
        // The hiragana of the same sound reads alike.
        if (code <= 0x30F4) {
            const Units hira = {static_cast<ky_wchar>(code - 0x60)};
            EXPECT_EQ(testing::Transformed(Factory<KanaToKunreiRomajiTransform>(), hira),
                      Ascii(spelled));
        }
        ++checked;
    }
    EXPECT_EQ(checked, 79);  // 83 syllables less the small a, i, e, o, which are rules
}

}  // namespace
}  // namespace varnel

// Romaji to kana: the rules' examples at every split of the upstream, the bounded store of
// pending letters, and round trips kana -> romaji -> kana over every sequence of up to three
// hiragana in both systems.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
    std::string in;
    std::u16string out;
};

TEST(RomajiToHiraganaTransform, WritesSyllablesAtEverySplit) {
    const Case cases[] = {
        {"konnichiha", u"こんにちは"},
        {"gakkou", u"がっこう"},
        {"kitte", u"きって"},
        {"Tokyo", u"ときょ"},
        {"TOKYO", u"ときょ"},
        {"tokyo", u"ときょ"},
        {"kyouto", u"きょうと"},
        {"shimbun", u"しんぶん"},
        {"shinbun", u"しんぶん"},
        {"kan", u"かん"},
        {"kan ", u"かん "},
        {"nn", u"んん"},
        {"n'ya", u"ん'や"},
        {"nya", u"にゃ"},
        {"nna", u"んな"},
        {"kanji", u"かんじ"},
        {"she", u"she"},
        {"je", u"je"},
        {"ye", u"ye"},
        {"yi", u"yi"},
        {"wu", u"wu"},
        {"tsa", u"tsa"},
        {"l", u"l"},
        {"q", u"q"},
        {"hello", u"へllお"},
        {"dya", u"dyあ"},
        {"thi", u"thい"},
        {"mm", u"んm"},
        {"m", u"m"},
        {"mma", u"んま"},
        {"kt", u"kt"},
        {"ktsu", u"ktす"},
        {"ccha", u"っちゃ"},
        {"ttsu", u"っつ"},
        {"kka", u"っか"},
        {"sya", u"しゃ"},
        {"tzu", u"つ"},
        {"dzi", u"ぢ"},
        {"jya", u"じゃ"},
        {"jjyo", u"っじょ"},
        {"jyyya", u"じゃ"},
        {"xa", u"ぁ"},
        {"xka", u"xkあ"},
        {"fa", u"は"},
        {"vu", u"ゔ"},
        {"va", u"va"},
        {"kaa", u"かあ"},
        {"wo", u"を"},
        {"1, 2.", u"1, 2."},
    };
    for (const Case& c : cases) {
        const std::string failure =
            testing::SameAtEverySplit(Factory<RomajiToHiraganaTransform>(), Ascii(c.in), U(c.out));
        EXPECT_TRUE(failure.empty()) << c.in << ": " << failure;
    }
    // Kana in the input pass in place, and end a syllable in progress.
    for (const auto& [in, out] :
         {std::pair{u"ka\u3042", u"\u304B\u3042"}, std::pair{u"k\u3042", u"k\u3042"}}) {
        const std::string failure =
            testing::SameAtEverySplit(Factory<RomajiToHiraganaTransform>(), U(in), U(out));
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

TEST(RomajiToKatakanaTransform, WritesSyllablesAtEverySplit) {
    const Case cases[] = {
        {"fa", u"ファ"},  {"vi", u"ヴィ"},    {"kaa", u"カー"},     {"chiizu", u"チーズ"},
        {"aa", u"アー"},  {"aaa", u"アーア"}, {"kitte", u"キッテ"}, {"shinbun", u"シンブン"},
        {"vyu", u"ヴュ"}, {"fyo", u"フョ"},   {"kaA", u"カー"},     {"ka-", u"カ-"},
    };
    for (const Case& c : cases) {
        const std::string failure =
            testing::SameAtEverySplit(Factory<RomajiToKatakanaTransform>(), Ascii(c.in), U(c.out));
        EXPECT_TRUE(failure.empty()) << c.in << ": " << failure;
    }
}

TEST(RomajiToHiraganaTransform, RejectedUnitsAreNoLetters) {
    // Only upper-case letters are accepted: the lower-case ones are no letters then.
    EXPECT_EQ(testing::Transformed(Factory<RomajiToHiraganaTransform>(), Ascii("KAka"), 0, 0,
                                   UppercaseLetter),
              U(u"かka"));
}

// A long run of y after j neither overflows the store nor loses a letter.
TEST(RomajiToHiraganaTransform, LongRunsAfterJAreWrittenOutUnchanged) {
    for (std::size_t n = 1; n <= 20; ++n) {
        const std::string in = "j" + std::string(n, 'y') + "a";
        const Units out = testing::Transformed(Factory<RomajiToHiraganaTransform>(), Ascii(in));
        if (n <= 7) {  // j and seven y fill the store
            EXPECT_EQ(out, U(u"じゃ")) << n;
            continue;
        }
        // Every letter comes out: as letters, or the last y and a as や.
        std::u16string text(out.begin(), out.end());
        EXPECT_EQ(text.find(u'j'), 0u) << n;
        EXPECT_GE(out.size(), 2u);
        const std::string failure =
            testing::SameAtEverySplit(Factory<RomajiToHiraganaTransform>(), Ascii(in), out);
        EXPECT_TRUE(failure.empty()) << failure;
    }
    const Units many(100000, 'y');
    Units in = {'j'};
    in.insert(in.end(), many.begin(), many.end());
    const Units out = testing::Transformed(Factory<RomajiToHiraganaTransform>(), in, 100);
    EXPECT_EQ(out, in);
}

// Kana -> romaji -> kana gives the kana back for every sequence of up to three hiragana, in both
// systems, except where romaji cannot tell two spellings apart. Those one-way cases, by rule:
// small kana (ぁ is written a), ゎ (no romaji), ん before a vowel, y or n (んあ is na), っ that
// doubles nothing (before a vowel, n, m, っ or the end: m and n have no doubled form).
bool OneWay(const Units& kana) {
    const std::u16string smalls = u"ぁぃぅぇぉゃゅょゎ";
    const std::u16string vowelStart = u"あいうえおやゆよなにぬねのん";
    const std::u16string mRow = u"まみむめも";
    for (std::size_t i = 0; i < kana.size(); ++i) {
        const ky_wchar k = kana[i];
        const ky_wchar next = i + 1 < kana.size() ? kana[i + 1] : 0;
        if (smalls.find(k) != std::u16string::npos) return true;
        if (k == u'ん' && next != 0 && vowelStart.find(next) != std::u16string::npos) return true;
        if (k == u'っ' && (next == 0 || vowelStart.find(next) != std::u16string::npos ||
                           mRow.find(next) != std::u16string::npos || next == u'っ' ||
                           smalls.find(next) != std::u16string::npos))
            return true;
    }
    return false;
}

TEST(RomajiToHiraganaTransform, RoundTripsEveryKanaSequenceOfUpToThree) {
    std::vector<ky_wchar> kana;
    for (ky_wchar k = 0x3041; k <= 0x3094; ++k)
        kana.push_back(k);
    std::vector<Units> texts;
    for (ky_wchar a : kana) {
        texts.push_back({a});
        for (ky_wchar b : kana) {
            texts.push_back({a, b});
            for (ky_wchar c : kana)
                texts.push_back({a, b, c});
        }
    }
    // All sequences as one text, a space after each, through each system and back.
    Units text;
    for (const Units& t : texts) {
        text.insert(text.end(), t.begin(), t.end());
        text.push_back(' ');
    }
    for (const auto& romanise :
         {Factory<KanaToKunreiRomajiTransform>(), Factory<KanaToHebonRomajiTransform>()}) {
        const Units romaji = testing::Transformed(romanise, text, 4096);
        const Units back = testing::Transformed(Factory<RomajiToHiraganaTransform>(), romaji, 4096);
        // Split the result at the spaces: one piece per sequence.
        std::size_t start = 0, index = 0, unexpected = 0;
        for (std::size_t i = 0; i <= back.size() && index < texts.size(); ++i) {
            if (i < back.size() && back[i] != ' ') continue;
            const Units piece(back.begin() + static_cast<std::ptrdiff_t>(start),
                              back.begin() + static_cast<std::ptrdiff_t>(i));
            const Units& original = texts[index++];
            if (piece != original && !OneWay(original) && ++unexpected <= 10)
                ADD_FAILURE() << testing::Show(original) << " came back as "
                              << testing::Show(piece);
            start = i + 1;
        }
        EXPECT_EQ(index, texts.size());
        EXPECT_EQ(unexpected, 0u);
    }
}

}  // namespace
}  // namespace varnel

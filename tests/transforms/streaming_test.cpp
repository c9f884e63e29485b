// Every transform, and chains of them, deliver the same text whatever the size of the
// upstream's ranges (one unit, around the 512-unit buffer, all at once) and however many units
// the reader takes per step. The text puts line ends, spaces before marks, bases before marks
// and two-unit outputs across every buffer boundary.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/chunked_sources.h"
#include "transform_driver.h"

namespace varnel {
namespace {

using testing::Factory;
using testing::TransformFactory;
using testing::Units;

struct Named {
    const char* name;
    TransformFactory make;
};

const Named kAll[] = {
    {"upper", Factory<ToUppercaseTransform>()},
    {"lower", Factory<ToLowercaseTransform>()},
    {"fullwidth", Factory<ToFullwidthTransform>()},
    {"halfwidth", Factory<ToHalfwidthTransform>()},
    {"katakana", Factory<ToKatakanaTransform>()},
    {"hiragana", Factory<ToHiraganaTransform>()},
    {"simplified", Factory<ToSimplifiedChineseTransform>()},
    {"traditional", Factory<ToTraditionalChineseTransform>()},
    {"decompose", Factory<DecomposeTransform>()},
    {"compose", Factory<ComposeTransform>()},
    {"canonical", Factory<ToCanonicalTransform>()},
    {"combining", Factory<ToCombiningMarkTransform>()},
    {"spacing", Factory<ToSpacingMarkTransform>()},
    {"select", Factory<SelectTransform>()},
    {"filter", Factory<FilterTransform>()},
    {"crlf", Factory<ToCRLFTransform>()},
    {"cr", Factory<ToCRTransform>()},
    {"lf", Factory<ToLFTransform>()},
    {"ps", Factory<ToParagraphSeparatorTransform>()},
    {"ls", Factory<ToLineSeparatorTransform>()},
    {"latin-number", Factory<ToLatinNumberTransform>()},
    {"kunrei", Factory<KanaToKunreiRomajiTransform>()},
    {"hepburn", Factory<KanaToHebonRomajiTransform>()},
    {"hiragana-from-romaji", Factory<RomajiToHiraganaTransform>()},
    {"katakana-from-romaji", Factory<RomajiToKatakanaTransform>()},
    {"entities",
     [](Char16Source& s, const InternalEncoding& e, const CharacterTest&) {
         return std::unique_ptr<Char16Source>(new FromSGMLEntityTransform(s, e));
     }},
};

// A text of pieces that each transform acts on, in an order that shifts by one unit per round
// so that every piece meets every buffer boundary.
Units MixedText() {
    const std::u16string pieces[] = {
        u"Stra\u00DFe ",
        u"\u00C0\u01D5",
        u"A\u0308\u0304",
        u"\r\n",
        u"\r",
        u"\n",
        u"\u2028\u2029",
        u" \u00B4",
        u"  \u0301",
        u"e\u0301",
        u"\uFF76\uFF9E",
        u"\u304B\u3099",
        u"\u30AC\u3000",
        u"\uFB01\uFB03",
        u"\u9580\u95E8",
        u"\u56FD\u570B",
        u"\uAC00",
        u"12",
        u"\u03B1\u0386",
        u"\uFE8D",
        u"\u1FBD",
        u"x",
        u"\u4E09\u4E07\u4E94\u5343",
        u"\u4E00\u5146",
        u"&eacute;&amp&#x263A;",
        u"Kyouto shimbun nn ccha kaa ",
        u"\u307E\u3063\u3061\u3083\u30FC",
    };
    Units text;
    for (int round = 0; text.size() < 6000; ++round) {
        text.insert(text.end(), static_cast<std::size_t>(round % 5), 'o');
        for (const std::u16string& p : pieces)
            text.insert(text.end(), p.begin(), p.end());
    }
    return text;
}

const std::size_t kChunks[] = {1, 2, 3, 7, 255, 511, 512, 513, 1023, 1024, 0};
const std::size_t kTakes[] = {0, 1, 7, 512};

TEST(Streaming, EveryTransformGivesOneTextForEveryRangeSize) {
    const Units text = MixedText();
    for (const Named& t : kAll) {
        SCOPED_TRACE(t.name);
        const CharacterTest& test =
            std::string(t.name) == "select" || std::string(t.name) == "filter"
                ? Ctype_alpha
                : AnyCharacterProperty;
        const Units whole = testing::Transformed(t.make, text, 0, 0, test);
        ASSERT_FALSE(whole.empty());
        for (std::size_t chunk : kChunks) {
            for (std::size_t take : kTakes) {
                ASSERT_EQ(testing::Transformed(t.make, text, chunk, take, test), whole)
                    << "chunk " << chunk << ", take " << take;
            }
        }
    }
}

// Accepts every code like AnyCharacterProperty, but is not it: the transforms ask it about
// each unit instead of taking the shortcut for the test that accepts everything.
class Everything final : public CharacterTest {
  protected:
    bool Test(uint32_t) const override { return true; }
};

TEST(Streaming, AskingATestThatAcceptsEverythingGivesTheSameText) {
    const Everything everything;
    const Units text = MixedText();
    for (const Named& t : kAll) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{513}, std::size_t{0}}) {
            EXPECT_EQ(testing::Transformed(t.make, text, chunk, 0, everything),
                      testing::Transformed(t.make, text, chunk, 0, AnyCharacterProperty))
                << t.name << ", chunk " << chunk;
        }
    }
}

// Three stages: decompose, upper-case, compose; each stage reads the one before through the
// source protocol.
Units ThroughChain(const Units& text, std::size_t chunk, std::size_t take) {
    testing::ChunkedChar16Source upstream(text, chunk == 0 ? text.size() : chunk);
    const InternalEncoding& u = InternalEncoding::Unicode();
    DecomposeTransform decompose(upstream, u, AnyCharacterProperty);
    ToUppercaseTransform upper(decompose, u, AnyCharacterProperty);
    ComposeTransform compose(upper, u, AnyCharacterProperty);
    ToCRLFTransform lines(compose, u, AnyCharacterProperty);
    return testing::ReadAll(lines, take);
}

TEST(Streaming, AChainGivesOneTextForEveryRangeSize) {
    const Units text = MixedText();
    const Units whole = ThroughChain(text, 0, 0);
    // Upper-casing between decomposition and composition keeps the accents: à becomes À.
    EXPECT_NE(std::find(whole.begin(), whole.end(), 0x00C0), whole.end());
    for (std::size_t chunk : kChunks) {
        for (std::size_t take : kTakes) {
            ASSERT_EQ(ThroughChain(text, chunk, take), whole)
                << "chunk " << chunk << ", take " << take;
        }
    }
}

}  // namespace
}  // namespace varnel

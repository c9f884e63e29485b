// The eight one-to-one transforms: every BMP unit through each transform agrees with its
// static mapping; the mappings meet the tables' figures and inverse relations and agree with
// ICU wherever the two agree by design; and the test argument selects what is changed.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "support/chunked_sources.h"
#include "transform_driver.h"

#if VARNEL_TEST_WITH_ICU
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#endif

namespace varnel {
namespace {

using testing::AllBmpUnits;
using testing::Factory;
using testing::Transformed;
using testing::TransformFactory;
using testing::U;
using testing::Units;

// Runs eight one-to-one transforms as streams and as static mappings and demands the same answer
// from both. kTransforms drives the whole-range tests: make builds the stream, map is the plain
// function and changed pins how many codes move. Other tests fix single codes, check that the
// width and Chinese mappings undo each other, and show how the character test, the encoding, the
// window size and a caller's own subclass act on a stream. With VARNEL_TEST_WITH_ICU set, the
// case, width and kana mappings are also compared with ICU, against tables of expected
// differences.
struct OneToOne {
    const char* name;
    TransformFactory make;
    uint32_t (*map)(uint32_t);
    int changed;  // codes of the BMP the mapping changes
};

// Changed counts: the case and width figures are the tables' sizes; kana is arithmetic (to
// hiragana also takes the small ka and ke and the 56 halfwidth katakana); the
// Chinese counts are what Unihan gives for the key ranges.
const OneToOne kTransforms[] = {
    {"upper", Factory<ToUppercaseTransform>(), ToUppercaseTransform::Transform, 673},
    {"lower", Factory<ToLowercaseTransform>(), ToLowercaseTransform::Transform, 704},
    {"fullwidth", Factory<ToFullwidthTransform>(), ToFullwidthTransform::Transform, 224},
    {"halfwidth", Factory<ToHalfwidthTransform>(), ToHalfwidthTransform::Transform, 224},
    {"katakana", Factory<ToKatakanaTransform>(), ToKatakanaTransform::Transform, 86},
    {"hiragana", Factory<ToHiraganaTransform>(), ToHiraganaTransform::Transform, 88 + 56},
    {"simplified", Factory<ToSimplifiedChineseTransform>(), ToSimplifiedChineseTransform::Transform,
     2586},
    {"traditional", Factory<ToTraditionalChineseTransform>(),
     ToTraditionalChineseTransform::Transform, 2597},
};

TEST(OneToOneTransforms, EveryBmpUnitThroughTheStreamMatchesTheStaticMapping) {
    const Units all = AllBmpUnits();
    for (const OneToOne& t : kTransforms) {
        SCOPED_TRACE(t.name);
        const Units out = Transformed(t.make, all, 0);
        ASSERT_EQ(out.size(), all.size());
        int changed = 0;
        for (uint32_t c = 0; c < 0x10000; ++c) {
            ASSERT_EQ(out[c], t.map(c)) << std::hex << c;
            changed += out[c] != c;
        }
        EXPECT_EQ(changed, t.changed);
        // Codes above the BMP must come back whole: cut to 16 bits, 0x10041 would become 0x0041,
        // the letter A, which lowercase and fullwidth would then change.
        EXPECT_EQ(t.map(0x10041), 0x10041u);
        EXPECT_EQ(t.map(0xFFFFFFFFu), 0xFFFFFFFFu);
    }
}

TEST(OneToOneTransforms, ARejectingTestPassesEverythingUnchanged) {
    const Units all = AllBmpUnits();
    for (const OneToOne& t : kTransforms) {
        // NonCharacter accepts just the codes that InUnicode20 rules out, so characters are
        // refused, and the codes it does accept have no mapping; the text comes back as it was.
        EXPECT_EQ(Transformed(t.make, all, 700, 0, NonCharacter), all) << t.name;
    }
}

// The mappings the wide case functions and the handles of ky_wctrans expose.
TEST(OneToOneTransforms, WideFunctionsApplyTheSameMappings) {
    for (uint32_t c = 0; c < 0x10000; ++c) {
        ASSERT_EQ(ky_towupper(c), ToUppercaseTransform::Transform(c));
        ASSERT_EQ(ky_towlower(c), ToLowercaseTransform::Transform(c));
        ASSERT_EQ(ky_towctrans(c, ky_wctrans("ToFullwidthTransform")),
                  ToFullwidthTransform::Transform(c));
        ASSERT_EQ(ky_towctrans(c, ky_wctrans("ToHalfwidthTransform")),
                  ToHalfwidthTransform::Transform(c));
        ASSERT_EQ(ky_towctrans(c, ky_wctrans("ToKatakanaTransform")),
                  ToKatakanaTransform::Transform(c));
        ASSERT_EQ(ky_towctrans(c, ky_wctrans("ToHiraganaTransform")),
                  ToHiraganaTransform::Transform(c));
    }
}

// One code through one mapping, in one direction: the way back needs a row of its own, since it
// may differ or not exist.
struct MappingCase {
    uint32_t (*map)(uint32_t);
    uint32_t code;
    uint32_t expected;
};

// A row with code equal to expected says that the mapping must leave the code alone, as uppercase
// does with U+00DF. Several rows show where mappings are not symmetric: U+01C5 goes to U+01C4 in
// uppercase and U+01C6 in lowercase, and U+4E48 and U+9EBD both go to the traditional U+9EBC,
// which returns only to U+9EBD.
const MappingCase kMappingCases[] = {
    // Case: Turkish dotted and dotless i, long s, the titlecase digraphs, no special casing.
    {ToLowercaseTransform::Transform, 0x0130, 0x0069},
    {ToUppercaseTransform::Transform, 0x0131, 0x0049},
    {ToUppercaseTransform::Transform, 0x017F, 0x0053},
    {ToUppercaseTransform::Transform, 0x01C6, 0x01C4},
    {ToUppercaseTransform::Transform, 0x01C5, 0x01C4},
    {ToLowercaseTransform::Transform, 0x01C5, 0x01C6},
    {ToUppercaseTransform::Transform, 0x00DF, 0x00DF},
    {ToUppercaseTransform::Transform, 0x03C2, 0x03C2},
    {ToUppercaseTransform::Transform, 0x1F80, 0x1F88},
    {ToLowercaseTransform::Transform, 0x018E, 0x0258},
    {ToUppercaseTransform::Transform, 0x0258, 0x018E},
    {ToLowercaseTransform::Transform, 0x10A0, 0x10D0},
    {ToUppercaseTransform::Transform, 0x10D0, 0x10D0},
    {ToLowercaseTransform::Transform, 0x2160, 0x2170},
    {ToUppercaseTransform::Transform, 0x24D0, 0x24B6},
    {ToUppercaseTransform::Transform, 0xFF41, 0xFF21},
    // Width: voiced kana have no halfwidth form; the halfwidth sound marks widen to the
    // combining marks; the spacing marks have no counterpart.
    {ToHalfwidthTransform::Transform, 0x30AC, 0x30AC},
    {ToHalfwidthTransform::Transform, 0x30AB, 0xFF76},
    {ToHalfwidthTransform::Transform, 0x3000, 0x0020},
    {ToFullwidthTransform::Transform, 0x0041, 0xFF21},
    {ToFullwidthTransform::Transform, 0xFF9E, 0x3099},
    {ToFullwidthTransform::Transform, 0xFF9F, 0x309A},
    {ToHalfwidthTransform::Transform, 0x309B, 0x309B},
    {ToFullwidthTransform::Transform, 0x20A9, 0xFFE6},
    {ToFullwidthTransform::Transform, 0xFFA0, 0x3164},
    // Kana.
    {ToHiraganaTransform::Transform, 0xFF71, 0x3042},
    {ToHiraganaTransform::Transform, 0xFF70, 0x30FC},
    {ToHiraganaTransform::Transform, 0x30F4, 0x3094},
    {ToHiraganaTransform::Transform, 0x30F5, 0x304B},
    {ToHiraganaTransform::Transform, 0x30F6, 0x3051},
    {ToHiraganaTransform::Transform, 0x30FD, 0x309D},
    {ToHiraganaTransform::Transform, 0xFF9E, 0xFF9E},
    {ToKatakanaTransform::Transform, 0x3094, 0x30F4},
    {ToKatakanaTransform::Transform, 0x309E, 0x30FE},
    {ToKatakanaTransform::Transform, 0x3095, 0x3095},
    // Chinese: the shared traditional characters simplify to one of their sources.
    {ToSimplifiedChineseTransform::Transform, 0x9EBC, 0x9EBD},
    {ToTraditionalChineseTransform::Transform, 0x4E48, 0x9EBC},
    {ToTraditionalChineseTransform::Transform, 0x9EBD, 0x9EBC},
    {ToSimplifiedChineseTransform::Transform, 0x9918, 0x9980},
    {ToSimplifiedChineseTransform::Transform, 0x53C3, 0x53C1},
    {ToSimplifiedChineseTransform::Transform, 0x555E, 0x75D6},
    {ToSimplifiedChineseTransform::Transform, 0x58DF, 0x5785},
    {ToSimplifiedChineseTransform::Transform, 0x935B, 0x7145},
    {ToSimplifiedChineseTransform::Transform, 0x9E7C, 0x7877},
    {ToTraditionalChineseTransform::Transform, 0x95E8, 0x9580},
    {ToSimplifiedChineseTransform::Transform, 0x9580, 0x95E8},
    {ToTraditionalChineseTransform::Transform, 0x56FD, 0x570B},
    {ToTraditionalChineseTransform::Transform, 0x4E07, 0x842C},
    {ToSimplifiedChineseTransform::Transform, 0x4E1F, 0x4E22},
    {ToTraditionalChineseTransform::Transform, 0x540E, 0x5F8C},
    {ToTraditionalChineseTransform::Transform, 0x53D1, 0x767C},
    {ToTraditionalChineseTransform::Transform, 0x5E72, 0x5E72},
    {ToSimplifiedChineseTransform::Transform, 0x4E7E, 0x4E7E},
    {ToSimplifiedChineseTransform::Transform, 0x5E79, 0x5E79},
    {ToSimplifiedChineseTransform::Transform, 0x9AEE, 0x9AEE},
};

TEST(OneToOneTransforms, SingleCodeMappings) {
    for (const MappingCase& c : kMappingCases) {
        EXPECT_EQ(c.map(c.code), c.expected) << std::hex << c.code;
    }
}

TEST(OneToOneTransforms, WidthAndChineseTablesAreInverses) {
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const uint32_t half = ToHalfwidthTransform::Transform(c);
        // Unchanged codes must be left out: U+0041 is its own halfwidth result, yet widens to
        // U+FF21. A changed one has to return, as U+30AB does through U+FF76.
        if (half != c) {
            ASSERT_EQ(ToFullwidthTransform::Transform(half), c) << std::hex << c;
        }
        const uint32_t full = ToFullwidthTransform::Transform(c);
        if (full != c) {
            ASSERT_EQ(ToHalfwidthTransform::Transform(full), c) << std::hex << c;
        }
    }
    // Every traditional character simplifies to one of the characters that map to it.
    std::map<uint32_t, std::set<uint32_t>> sources;
    // Collects the simplified sources of each traditional character, so that sources[0x9EBC] holds
    // 0x4E48 and 0x9EBD; the loop after it needs the finished map to judge
    // ToSimplifiedChineseTransform.
    for (uint32_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const uint32_t t = ToTraditionalChineseTransform::Transform(c);
        if (t == c) continue;
        EXPECT_TRUE(t >= 0x4E00 && t <= 0x9FA5) << std::hex << c;
        sources[t].insert(c);
    }
    int shared = 0;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const uint32_t s = ToSimplifiedChineseTransform::Transform(c);
        const auto found = sources.find(c);
        // A code that no source maps to must stay as it is, which stops the simplifying table from
        // having entries without a counterpart.
        if (found == sources.end()) {
            ASSERT_EQ(s, c) << std::hex << c;
            continue;
        }
        // The result has to be one of the sources: U+9EBC gives U+9EBD, which is in its set. As a
        // source never maps to itself, this also proves that the character changes.
        EXPECT_EQ(found->second.count(s), 1u) << std::hex << c;
        shared += found->second.size() > 1;
    }
    // Agrees with the counts in kTransforms: 2597 codes change towards traditional and 2586
    // towards simplified, and the 11 over are the second sources of the shared characters.
    EXPECT_EQ(shared, 11);
}

TEST(OneToOneTransforms, TheTestSelectsTheCharactersChanged) {
    const auto upper = Factory<ToUppercaseTransform>();
    EXPECT_EQ(Transformed(upper, U(u"straße")), U(u"STRAßE"));
    EXPECT_EQ(Transformed(upper, U(u"aα"), 0, 0, LatinScript), U(u"Aα"));
    EXPECT_EQ(Transformed(upper, U(u"aα"), 0, 0, GreekScript), U(u"aΑ"));
    // The kana and its sound mark stay two units, U+30AB and U+3099, and are not joined into
    // U+30AC; in the other direction U+30AC is left whole, since splitting it would change the
    // length.
    EXPECT_EQ(Transformed(Factory<ToFullwidthTransform>(), U(u"A \uFF76\uFF9E")),
              U(u"\uFF21\u3000\u30AB\u3099"));
    EXPECT_EQ(Transformed(Factory<ToHalfwidthTransform>(), U(u"\u30AC\u30AB\u3000")),
              U(u"\u30AC\uFF76 "));
}

// The test is asked about the character in Unicode 2.0: through the Unicode 1.1 encoding a
// Hangul syllable of 1.1 (U+3400) is a Hangul syllable, while the unit itself is mapped as is.
TEST(OneToOneTransforms, TheTestSeesTheEncodingsCharacter) {
    const Units in = {0x3400, 0x0061};
    const Units out = Transformed(Factory<ToUppercaseTransform>(), in, 0, 0, HangulScript,
                                  InternalEncoding::Unicode11());
    // Unchanged for two reasons: U+3400 is accepted as Hangul but has no uppercase, and the a is
    // refused. The second call turns the test round, and only the a changes.
    EXPECT_EQ(out, in);
    EXPECT_EQ(Transformed(Factory<ToUppercaseTransform>(), in, 0, 0, LatinScript,
                          InternalEncoding::Unicode11()),
              (Units{0x3400, 0x0041}));
}

TEST(OneToOneTransforms, AThousandUnitsComeInWindowsOfAtMost512) {
    Units in(1000);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<ky_wchar>(0x61 + i % 26);
    // Offers all 1000 units in a single piece, so the limit on the window's size comes from the
    // transform and not from upstream.
    testing::ChunkedChar16Source upstream(in, in.size());
    ToUppercaseTransform upper(upstream, InternalEncoding::Unicode(), AnyCharacterProperty);
    Units out;
    const ky_wchar* b = nullptr;
    const ky_wchar* e = nullptr;
    std::vector<std::size_t> windows;
    // GetBuffer sets the window from b to e and returns false at the end. The units are copied
    // before DoneWith(e) gives back the whole window, and that call is what lets the next one move
    // on.
    while (upper.GetBuffer(b, e)) {
        windows.push_back(static_cast<std::size_t>(e - b));
        out.insert(out.end(), b, e);
        upper.DoneWith(e);
    }
    // Two windows, 512 + 488 = 1000: the last is short and no empty one follows.
    EXPECT_EQ(windows, (std::vector<std::size_t>{512, 488}));
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i] - 0x20);
}

// A subclass written against the base classes alone: SimpleTransform's own refill calls
// TransformChar for every accepted unit.
class RotateLatin final : public SimpleTransform {
  public:
    RotateLatin(Char16Source& s, const InternalEncoding& e, const CharacterTest& t)
        : SimpleTransform(s, e, t) {}

  protected:
    // Changes the unit in place and leaves all but a to z alone: n is at 13, 13 + 13 = 26 and 26 %
    // 26 = 0, so it becomes a.
    void TransformChar(ky_wchar& unit) const override {
        if (unit >= 'a' && unit <= 'z') unit = static_cast<ky_wchar>('a' + (unit - 'a' + 13) % 26);
    }
};

TEST(OneToOneTransforms, ACallersSimpleTransformRunsOverEveryAcceptedUnit) {
    Units in;
    // Even places hold A and odd ones a lowercase letter, b for i = 1 and d for i = 3, so accepted
    // and refused units alternate in the second check.
    for (int i = 0; i < 1500; ++i)
        in.push_back(static_cast<ky_wchar>(i % 2 ? 'a' + i % 26 : 'A'));
    Units expected = in;
    for (ky_wchar& u : expected) {
        if (u >= 'a' && u <= 'z') u = static_cast<ky_wchar>('a' + (u - 'a' + 13) % 26);
    }
    EXPECT_EQ(Transformed(Factory<RotateLatin>(), in, 300, 7), expected);
    // With UppercaseLetter as the test, TransformChar can see only A, which it leaves alone; a
    // rotated b would show that a refused unit had reached it.
    EXPECT_EQ(Transformed(Factory<RotateLatin>(), in, 300, 0, UppercaseLetter), in);
}

#if VARNEL_TEST_WITH_ICU

// ICU is newer than Unicode 2.0: its results are compared on the characters Unicode 2.0
// assigns, and where ICU answers with a character 2.0 does not have, the difference is the
// repertoire's. The rest of the differences are these, each by design.
const std::map<uint32_t, const char*> kCaseDifferences = {
    {0x00B5, "micro sign: no uppercase in 2.0"},
    {0x0345, "ypogegrammeni: no uppercase in 2.0"},
    {0x03C2, "final sigma: no uppercase in 2.0"},
    {0x1E9B, "long s with dot: no uppercase in 2.0"},
    {0x1FBE, "prosgegrammeni: no uppercase in 2.0"},
    {0x018E, "2.0 pairs reversed E with U+0258, later with U+01DD"},
    {0x01DD, "2.0 pairs reversed E with U+0258, later with U+01DD"},
    {0x0258, "2.0 pairs reversed E with U+0258, later with U+01DD"},
    {0x019F, "barred O and U+0275 were paired after 2.0"},
    {0x0275, "barred O and U+0275 were paired after 2.0"},
    {0x01A6, "yr and U+0280 were paired after 2.0"},
    {0x0280, "yr and U+0280 were paired after 2.0"},
    {0x2126, "ohm sign: no lowercase in 2.0"},
    {0x212A, "kelvin sign: no lowercase in 2.0"},
    {0x212B, "angstrom sign: no lowercase in 2.0"},
};

// Serves twice in the case test: it picks the codes to compare and excuses an ICU answer outside
// the 2.0 repertoire.
bool InUnicode20(uint32_t c) {
    return !NonCharacter(c);
}

TEST(OneToOneTransformsAgainstIcu, SimpleCaseMappings) {
    int differences = 0;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (!InUnicode20(c)) continue;
        const uint32_t icuUpper = static_cast<uint32_t>(u_toupper(static_cast<UChar32>(c)));
        const uint32_t icuLower = static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c)));
        // Either mapping agrees when the results match or ICU's lies outside 2.0. For U+10A0 ours
        // is U+10D0, while ICU gives U+2D00, a later addition, so it is no difference.
        const bool upperAgrees =
            ToUppercaseTransform::Transform(c) == icuUpper || !InUnicode20(icuUpper);
        const bool lowerAgrees =
            ToLowercaseTransform::Transform(c) == icuLower || !InUnicode20(icuLower);
        if (upperAgrees && lowerAgrees) continue;
        ++differences;
        EXPECT_EQ(kCaseDifferences.count(c), 1u) << "unexpected difference at U+" << std::hex << c;
    }
    // With each difference known to be listed, equal totals mean that each listed code does still
    // differ; an entry on which ICU and the transform come to agree fails here.
    EXPECT_EQ(differences, static_cast<int>(kCaseDifferences.size()));
}

struct TransliteratorDifference {
    uint32_t first;
    uint32_t last;
    const char* why;
};

// The differences are permissions, not demands: a code within a range may agree with ICU and still
// pass, unlike the entries of kCaseDifferences, which must all differ.
struct TransliteratorCheck {
    const char* id;
    uint32_t (*map)(uint32_t);
    std::vector<TransliteratorDifference> differences;
};

// ICU's transliterators normalise first, split voiced kana, decompose the circled and squared
// katakana and pair the halfwidth Hangul letters with the conjoining jamo; the one-to-one
// transforms never split or join a character and follow the narrow forms of Unicode 2.0.
const TransliteratorDifference kSingletons = {0x0340, 0x0FB9, "ICU normalises marks first"};
const TransliteratorDifference kEnclosedKana = {0x32D0, 0x3357, "ICU decomposes circled kana"};

// Each id names source and target, and map is the transform towards the target. The ranges are
// matched against the input code, not the result.
const TransliteratorCheck kTransliterators[] = {
    {"Fullwidth-Halfwidth",
     ToHalfwidthTransform::Transform,
     {{0x1100, 0x11FF, "ICU narrows conjoining jamo; 2.0 narrows the compatibility letters"},
      {0x30AC, 0x30FA, "ICU splits voiced katakana into kana and sound mark"},
      {0x3131, 0x3164, "ICU keeps the compatibility letters"}}},
    {"Halfwidth-Fullwidth",
     ToFullwidthTransform::Transform,
     {{0xFFA0, 0xFFDC, "ICU widens halfwidth Hangul to conjoining jamo"}}},
    {"Hiragana-Katakana",
     ToKatakanaTransform::Transform,
     {kSingletons, kEnclosedKana, {0xFF61, 0xFF9F, "ICU also widens halfwidth katakana"}}},
    {"Katakana-Hiragana",
     ToHiraganaTransform::Transform,
     {kSingletons,
      {0x30F7, 0x30FA, "ICU writes VA-VO as hiragana and a sound mark"},
      kEnclosedKana,
      {0xFF61, 0xFF65, "ICU widens halfwidth punctuation"},
      {0xFF9E, 0xFF9F, "ICU widens the halfwidth sound marks"}}},
};

TEST(OneToOneTransformsAgainstIcu, Transliterators) {
    for (const TransliteratorCheck& check : kTransliterators) {
        SCOPED_TRACE(check.id);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> icu(
            icu::Transliterator::createInstance(check.id, UTRANS_FORWARD, status));
        ASSERT_TRUE(U_SUCCESS(status) && icu != nullptr);
        int agreed = 0;
        for (uint32_t c = 0; c < 0x10000; ++c) {
            if (!InUnicode20(c) || (c >= 0xD800 && c < 0xE000)) continue;
            icu::UnicodeString s(static_cast<UChar32>(c));
            icu->transliterate(s);
            const uint32_t ours = check.map(c);
            // Agreement needs a single unit equal to ours, so a split never counts: U+30AC becomes
            // two units in ICU and has to be covered by the range U+30AC to U+30FA. Only codes
            // that change add to agreed.
            if (s.length() == 1 && s.charAt(0) == ours) {
                agreed += ours != c;
                continue;
            }
            bool explained = false;
            for (const TransliteratorDifference& d : check.differences) {
                explained = explained || (c >= d.first && c <= d.last);
            }
            EXPECT_TRUE(explained) << "unexpected difference at U+" << std::hex << c;
        }
        // Keeps the listed ranges from hiding a mapping that does nothing: katakana, the smallest
        // of the four, changes 86 codes in all, so little may fall away.
        EXPECT_GT(agreed, 80);
    }
}

#endif  // VARNEL_TEST_WITH_ICU

}  // namespace
}  // namespace varnel

// Cases of the normalisation, mark, selection and line-end transforms: each row is a text, the
// test given to the transform and the text expected, run whole, one unit per upstream range
// and with a reader taking one unit at a time.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/chunked_sources.h"
#include "transform_driver.h"

namespace varnel {
namespace {

using testing::Factory;
using testing::Show;
using testing::Transformed;
using testing::TransformFactory;
using testing::U;
using testing::Units;

// Accepts nothing; not a named test, so the transforms must ask it.
class Nothing final : public CharacterTest {
  protected:
    bool Test(uint32_t) const override { return false; }
};
const Nothing kNothing;

// Rejects U+00C0 only.
class NotAGrave final : public CharacterTest {
  protected:
    bool Test(uint32_t code) const override { return code != 0x00C0; }
};
const NotAGrave kNotAGrave;

struct Case {
    const char* what;
    TransformFactory make;
    std::u16string in;
    const CharacterTest& test;
    std::u16string out;
};

const Case kCases[] = {
    // Decomposition: one level deep, Hangul whole, the test decides.
    {"decompose U+01D5", Factory<DecomposeTransform>(), u"\u01D5", AnyCharacterProperty,
     u"\u00DC\u0304"},
    {"decompose U+00C0", Factory<DecomposeTransform>(), u"\u00C0", AnyCharacterProperty,
     u"A\u0300"},
    {"decompose Hangul", Factory<DecomposeTransform>(), u"\uAC00", AnyCharacterProperty, u"\uAC00"},
    {"decompose rejected", Factory<DecomposeTransform>(), u"\u00C0\u00C1", kNotAGrave,
     u"\u00C0A\u0301"},
    {"decompose tonos", Factory<DecomposeTransform>(), u"\u0386\u1F71", AnyCharacterProperty,
     u"\u0391\u030D\u03B1\u0301"},
    // Composition: the first mark only, never twice, the pending unit at the end.
    {"compose A diaeresis", Factory<ComposeTransform>(), u"A\u0308", AnyCharacterProperty,
     u"\u00C4"},
    {"compose two marks", Factory<ComposeTransform>(), u"A\u0308\u0304", AnyCharacterProperty,
     u"\u00C4\u0304"},
    {"compose not again", Factory<ComposeTransform>(), u"U\u0308\u0304", AnyCharacterProperty,
     u"\u00DC\u0304"},
    {"compose kana", Factory<ComposeTransform>(), u"\u304B\u3099", AnyCharacterProperty, u"\u304C"},
    {"compose lone letter", Factory<ComposeTransform>(), u"A", AnyCharacterProperty, u"A"},
    {"compose empty", Factory<ComposeTransform>(), u"", AnyCharacterProperty, u""},
    {"compose rejected base", Factory<ComposeTransform>(), u"A\u0308e\u0301", UppercaseLetter,
     u"\u00C4e\u0301"},
    {"compose digit and stop", Factory<ComposeTransform>(), u"1. 9.", AnyCharacterProperty,
     u"1. 9."},
    {"compose after width", Factory<ComposeTransform>(), u"\u30AB\u3099", AnyCharacterProperty,
     u"\u30AC"},
    // Spacing accents to marks and back.
    {"combining after letter", Factory<ToCombiningMarkTransform>(), u"a\u00B4",
     AnyCharacterProperty, u"a\u0301"},
    {"combining after space", Factory<ToCombiningMarkTransform>(), u" \u00B4", AnyCharacterProperty,
     u"  \u0301"},
    {"combining at start", Factory<ToCombiningMarkTransform>(), u"\u00B4", AnyCharacterProperty,
     u"\u0301"},
    {"combining diaeresis", Factory<ToCombiningMarkTransform>(), u"a\u00A8 x", AnyCharacterProperty,
     u"a\u0308 x"},
    {"combining rejected", Factory<ToCombiningMarkTransform>(), u" \u00B4", kNothing, u" \u00B4"},
    {"spacing on space", Factory<ToSpacingMarkTransform>(), u"  \u0301", AnyCharacterProperty,
     u" \u00B4"},
    {"spacing after letter", Factory<ToSpacingMarkTransform>(), u"e\u0301", AnyCharacterProperty,
     u"e\u00B4"},
    {"spacing trailing space", Factory<ToSpacingMarkTransform>(), u"a b ", AnyCharacterProperty,
     u"a b "},
    {"spacing spaces only", Factory<ToSpacingMarkTransform>(), u"   ", AnyCharacterProperty,
     u"   "},
    {"spacing psili", Factory<ToSpacingMarkTransform>(), u"\u0313", AnyCharacterProperty,
     u"\u1FBF"},
    {"spacing rejected", Factory<ToSpacingMarkTransform>(), u" \u0301", kNothing, u" \u0301"},
    // Nominal forms.
    {"canonical ffi", Factory<ToCanonicalTransform>(), u"\uFB03", AnyCharacterProperty, u"\uFB03"},
    {"canonical fi", Factory<ToCanonicalTransform>(), u"\uFB01", AnyCharacterProperty, u"fi"},
    {"canonical sound mark", Factory<ToCanonicalTransform>(), u"\uFF9E", AnyCharacterProperty,
     u"\u309B"},
    {"canonical fullwidth A", Factory<ToCanonicalTransform>(), u"\uFF21", AnyCharacterProperty,
     u"A"},
    {"canonical Arabic", Factory<ToCanonicalTransform>(), u"\uFE8D\uFB4F", AnyCharacterProperty,
     u"\u0627\u05D0\u05DC"},
    // Selection.
    {"select digits", Factory<SelectTransform>(), u"a1b2", Ctype_digit, u"12"},
    {"filter digits", Factory<FilterTransform>(), u"a1b2", Ctype_digit, u"ab"},
    {"select nothing", Factory<SelectTransform>(), u"abc", kNothing, u""},
    {"filter everything", Factory<FilterTransform>(), u"abc", AnyCharacterProperty, u""},
    {"select marks", Factory<SelectTransform>(), u"A\u0308e\u0301", AnyMark, u"\u0308\u0301"},
    // Line ends.
    {"LF from CRLF", Factory<ToLFTransform>(), u"\r\n\r\n", AnyCharacterProperty, u"\n\n"},
    {"LF from CR CR", Factory<ToLFTransform>(), u"\r\r", AnyCharacterProperty, u"\n\n"},
    {"LF from PS", Factory<ToLFTransform>(), u"\u2029", AnyCharacterProperty, u"\n"},
    {"LF from LS LF", Factory<ToLFTransform>(), u"\u2028\n", AnyCharacterProperty, u"\n\n"},
    {"CRLF from LF", Factory<ToCRLFTransform>(), u"a\nb", AnyCharacterProperty, u"a\r\nb"},
    {"CRLF from CRLF", Factory<ToCRLFTransform>(), u"\r\n", AnyCharacterProperty, u"\r\n"},
    {"CRLF from LF CR", Factory<ToCRLFTransform>(), u"\n\r", AnyCharacterProperty, u"\r\n\r\n"},
    {"CR from CRLF LF", Factory<ToCRTransform>(), u"\r\n\n", AnyCharacterProperty, u"\r\r"},
    {"PS from CRLF", Factory<ToParagraphSeparatorTransform>(), u"\r\n", AnyCharacterProperty,
     u"\u2029"},
    {"LS from PS", Factory<ToLineSeparatorTransform>(), u"\u2029", AnyCharacterProperty, u"\u2028"},
    {"LF ignores the test", Factory<ToLFTransform>(), u"\r\nx\r", kNothing, u"\nx\n"},
};

TEST(TransformCases, Table) {
    for (const Case& c : kCases) {
        const Units expected = U(c.out);
        for (std::size_t chunk : {std::size_t{0}, std::size_t{1}}) {
            for (std::size_t take : {std::size_t{0}, std::size_t{1}}) {
                const Units out = Transformed(c.make, U(c.in), chunk, take, c.test);
                EXPECT_EQ(out, expected)
                    << c.what << " (chunk " << chunk << ", take " << take << "): " << Show(out);
            }
        }
    }
}

// A refill that drops all it reads reads on: the first read of a source whose first 600 units
// are all dropped still returns data, and end of data is reported at once when nothing is kept.
TEST(TransformCases, SelectionReadsPastDroppedUnits) {
    Units in(600, 'x');
    in.push_back('7');
    EXPECT_EQ(Transformed(Factory<SelectTransform>(), in, 100, 0, Ctype_digit), Units{'7'});
    testing::ChunkedChar16Source upstream(Units(2000, 'x'), 10);
    SelectTransform select(upstream, InternalEncoding::Unicode(), kNothing);
    const ky_wchar* b = nullptr;
    const ky_wchar* e = nullptr;
    EXPECT_FALSE(select.GetBuffer(b, e));
    EXPECT_EQ(b, nullptr);
}

// A copy shares the upstream and starts with an empty window; state such as a pending unit
// comes along.
TEST(TransformCases, CopiesShareTheUpstream) {
    testing::ChunkedChar16Source upstream(U(u"abcdef"), 3);
    ToUppercaseTransform upper(upstream, InternalEncoding::Unicode(), AnyCharacterProperty);
    const ky_wchar* b = nullptr;
    const ky_wchar* e = nullptr;
    ASSERT_TRUE(upper.GetBuffer(b, e));
    EXPECT_EQ(Units(b, e), U(u"ABCDEF"));
    upper.DoneWith(e);
    ToUppercaseTransform copy(upper);
    EXPECT_FALSE(copy.GetBuffer(b, e));

    testing::ChunkedChar16Source marks(U(u"A\u0308"), 1);
    ComposeTransform compose(marks, InternalEncoding::Unicode(), AnyCharacterProperty);
    ComposeTransform second(compose);
    EXPECT_EQ(testing::ReadAll(second), U(u"\u00C4"));
}

}  // namespace
}  // namespace varnel

// The UCS-2 and UTF-8 variants through the library's converters: names, marks and byte
// orders, the Unicode 1.1 repertoire, problems, split input, and conversion between any two
// of the encodings built here.
#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encodings/ucs2_encoding.h>
#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/string_sinks.h>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "support/chunked_sources.h"
#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

using testing::Bytes;
using testing::Units;

// An unknown name fails the test here and gives an empty result instead of a null dereference, so
// the remaining checks of the calling test still run.
Bytes EncodeWith(const char* name, const Units& units) {
    const ExternalEncoding* encoding = ExternalEncoding::Lookup(name);
    EXPECT_NE(encoding, nullptr) << name;
    return encoding ? testing::EncodeThroughSource(*encoding, units, 0) : Bytes();
}

Units DecodeWith(const char* name, const Bytes& bytes) {
    const ExternalEncoding* encoding = ExternalEncoding::Lookup(name);
    EXPECT_NE(encoding, nullptr) << name;
    return encoding ? testing::DecodeThroughSource(*encoding, bytes, 0) : Units();
}

// Most lookups compare addresses, not names: several spellings must lead to the one registered
// object that the accessor or LookupVariant returns.
TEST(UnicodeByteEncodings, Names) {
    InternalEncoding& u20 = InternalEncoding::Unicode20();
    InternalEncoding& u11 = InternalEncoding::Unicode11();
    const EncodingVariationID bom = EncodingVariationID::ByteOrderMark();
    EXPECT_EQ(TextEncoding::Lookup("UCS-2"), &ExternalEncoding::Unicode20ByteStream());
    EXPECT_EQ(TextEncoding::Lookup("Unicode20:BOM:UCS2"), &ExternalEncoding::Unicode20ByteStream());
    // The prefix changes the meaning. Plain "UCS-2" is the variant with a byte order mark, while
    // "Unicode:UCS-2" is the direct variant of Unicode 2.0 without one.
    EXPECT_EQ(TextEncoding::Lookup("Unicode:UCS-2"),
              u20.LookupVariant(EncodingVariationID::PlatformByteOrder()));
    EXPECT_EQ(TextEncoding::Lookup("BMP"), &ExternalEncoding::Unicode20BigEndian());
    // Added variation identifiers describe a path, so one LookupVariant call goes down two levels:
    // first to the mark variant, then to its big-endian variant.
    EXPECT_EQ(TextEncoding::Lookup("Mac"),
              u20.LookupVariant(bom + EncodingVariationID::BigEndian()));
    EXPECT_EQ(TextEncoding::Lookup("x86"),
              u20.LookupVariant(bom + EncodingVariationID::LittleEndian()));
    EXPECT_EQ(TextEncoding::Lookup("utf-8"), &ExternalEncoding::Unicode20UTF8());
    EXPECT_EQ(TextEncoding::Lookup("Unicode 1.1:utf-8"), &ExternalEncoding::Unicode11UTF8());
    // The byte stream variant sits two levels below Unicode 1.1, with the mark variant in between.
    // The big-endian one on the next check has no mark and is a direct child.
    EXPECT_EQ(ExternalEncoding::Unicode11ByteStream().GetParentEncoding()->GetParentEncoding(),
              &u11);
    EXPECT_EQ(ExternalEncoding::Unicode11BigEndian().GetParentEncoding(), &u11);
    EXPECT_STREQ(ExternalEncoding::Unicode11UTF8().Name(), "Unicode11:UTF8");
    EXPECT_EQ(ExternalEncoding::Unicode20UTF8().MimeName(), nullptr);
    EXPECT_STREQ(u11.LookupVariant(bom)->Name(), "Unicode11:BOM");
    EXPECT_STREQ(u20.LookupVariant(EncodingVariationID::PlatformByteOrder())->Name(),
                 "Unicode20:UCS2");
    EXPECT_STREQ(TextEncoding::Lookup("Unicode20:BOM:UTF8")->Name(), "Unicode20:BOM:UTF8");
    EXPECT_FALSE(ExternalEncoding::Unicode20ByteStream().IsByteOriented());
    EXPECT_TRUE(ExternalEncoding::Unicode20UTF8().IsByteOriented());
    // Six variations (UCS-2 in three byte orders, UTF-8, UTF-7, Java) over four internal
    // encodings.
    uint32_t variants = 0;
    // The expected 24 is six variations times four internal encodings. Adding a variation or an
    // internal encoding changes this count and must be followed here.
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i)
        variants += ExternalEncoding::Lookup(i)->IsVariantEncoding() ? 1 : 0;
    EXPECT_EQ(variants, 24u);
    EXPECT_EQ(InternalEncoding::Count(), 4u);
}

// The named UCS-2 encodings on this little-endian machine.
TEST(UnicodeByteEncodings, MarksAndByteOrders) {
    // The "UCS-2" row holds bytes in platform order, so its expectations are true on a
    // little-endian machine alone. ASSERT ends the test before the table is used elsewhere.
    ASSERT_FALSE(UCS2Encoding::PlatformIsBigEndian());
    struct Case {
        const char* name;
        Bytes encodedA;
        std::vector<std::pair<Bytes, Units>> decoded;
    };
    // The rows show who removes a mark. From FE FF FE FF 00 41 "BMP" drops the first mark, which
    // sets the byte order, and keeps the second as U+FEFF, whereas "big-endian" drops both.
    // Likewise "UTF-8" keeps a leading U+FEFF as text and "Unicode20:BOM:UTF8" drops it. A mark
    // against the named order wins, so "big-endian" reads FF FE 41 00 as 0x41.
    const Case cases[] = {
        {"UCS-2",
         {0xFF, 0xFE, 0x41, 0x00},
         {{{0xFE, 0xFF, 0x00, 0x41}, {0x41}},
          {{0x41, 0x00}, {0x41}},
          {{0x00, 0x41}, {0x4100}},
          {{0x41, 0x00, 0x42}, {0x41, 0xFFFD}}}},
        {"big-endian",
         {0xFE, 0xFF, 0x00, 0x41},
         {{{0xFE, 0xFF, 0xFE, 0xFF, 0x00, 0x41}, {0x41}},
          {{0xFF, 0xFE, 0x41, 0x00}, {0x41}},
          {{0x00, 0x41}, {0x41}}}},
        {"little-endian",
         {0xFF, 0xFE, 0x41, 0x00},
         {{{0x41, 0x00}, {0x41}}, {{0xFE, 0xFF, 0x00, 0x41}, {0x41}}}},
        {"BMP",
         {0x00, 0x41},
         {{{0xFE, 0xFF, 0xFE, 0xFF, 0x00, 0x41}, {0xFEFF, 0x41}}, {{0x00, 0x41}, {0x41}}}},
        {"Unicode20:BOM:UTF8",
         {0xEF, 0xBB, 0xBF, 0x41},
         {{{0xEF, 0xBB, 0xBF, 0x41}, {0x41}}, {{0x41}, {0x41}}}},
        {"UTF-8", {0x41}, {{{0xEF, 0xBB, 0xBF, 0x41}, {0xFEFF, 0x41}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeWith(c.name, {0x41}), c.encodedA) << c.name;
        EXPECT_EQ(EncodeWith(c.name, {}), Bytes()) << c.name << ": an empty text gets no mark";
        for (const auto& d : c.decoded)
            EXPECT_EQ(DecodeWith(c.name, d.first), d.second) << c.name;
    }
}

// The syllable is mapped before it becomes bytes: U+AC00 turns into U+3400, which is E3 90 80 in
// UTF-8. The syllable without a 1.1 code turns into U+FFFD, which is EF BF BD. Decoding runs the
// same steps backwards.
TEST(UnicodeByteEncodings, Unicode11Repertoire) {
    // Unicode 2.0's U+AC00 is U+3400 in Unicode 1.1; U+BB5E has no 1.1 code.
    EXPECT_EQ(EncodeWith("Unicode11:UTF8", {0xAC00, 0xBB5E}),
              (Bytes{0xE3, 0x90, 0x80, 0xEF, 0xBF, 0xBD}));
    EXPECT_EQ(DecodeWith("Unicode11:UTF8", {0xE3, 0x90, 0x80}), (Units{0xAC00}));
    // F0 90 80 80 is U+10000. The 1.1 variant answers with one replacement character for the whole
    // sequence, while the 2.0 variant, checked last in this test, gives the pair D800 DC00.
    EXPECT_EQ(DecodeWith("Unicode11:UTF8", {0xF0, 0x90, 0x80, 0x80}), (Units{0xFFFD}));
    // Surrogates lie outside the moved Hangul block, so they go through unchanged as two units,
    // while U+AC00 beside them moves to 0x3400.
    EXPECT_EQ(EncodeWith("Unicode11:BigEndian", {0xD800, 0xDC00, 0xAC00}),
              (Bytes{0xD8, 0x00, 0xDC, 0x00, 0x34, 0x00}));
    EXPECT_EQ(DecodeWith("Unicode20:UTF8", {0xF0, 0x90, 0x80, 0x80}), (Units{0xD800, 0xDC00}));
}

TEST(UnicodeByteEncodings, ProblemsThroughTheDefaultBehavior) {
    // C3 needs a continuation byte and 0x22 is not one. Only C3 is replaced; the 0x22 must be
    // decoded again as a character of its own, or broken input could swallow the text after it.
    EXPECT_EQ(DecodeWith("UTF-8", {0xC3, 0x22, 0x3C}), (Units{0xFFFD, 0x22, 0x3C}));
    // C0 AF is a two-byte spelling of 0x2F, which fits in one byte. The overlong pair gives one
    // replacement character, not the slash and not two replacements.
    EXPECT_EQ(DecodeWith("UTF-8", {0xC0, 0xAF}), (Units{0xFFFD}));
    // These bytes spell 0x110000, the first value above the last code point 0x10FFFF. All four
    // count as one problem.
    EXPECT_EQ(DecodeWith("UTF-8", {0xF4, 0x90, 0x80, 0x80}), (Units{0xFFFD}));
    // An unpaired high surrogate is written as its own three bytes, not reported. The two rows
    // differ in when that is known: here the following 0x41 shows there is no partner, in the next
    // one the end of the text does.
    EXPECT_EQ(EncodeWith("UTF-8", {0xD800, 0x41}), (Bytes{0xED, 0xA0, 0x80, 0x41}));
    EXPECT_EQ(EncodeWith("UTF-8", {0x41, 0xDBFF}), (Bytes{0x41, 0xED, 0xAF, 0xBF}));
}

// Input that the end cuts off in the middle of a character: the bytes left over make one
// illegal range naming exactly them, never a silent loss. The last rows are complete inputs.
struct CutOffCase {
    const char* encoding;
    Bytes bytes;
    Units text;  // what decodes before the cut
    Bytes cut;   // the bytes the end cut off
};

// In every row the bytes are a decodable beginning, possibly with a mark, followed by the cut
// bytes. The FC row is the longest: FC opens a six-byte sequence, so five bytes are pending when
// the input ends, and all five must be named. The lone FE for "UCS-2" could have been half of a
// mark and is still reported. An empty cut stands for complete input.
const CutOffCase kCutOff[] = {
    {"UTF-8", {0x41, 0xC3}, {0x41}, {0xC3}},
    {"UTF-8", {0x41, 0xE3, 0x81}, {0x41}, {0xE3, 0x81}},
    {"UTF-8", {0xF0, 0x9F, 0x98}, {}, {0xF0, 0x9F, 0x98}},
    {"UTF-8", {0x41, 0xFC, 0x80, 0x80, 0x80, 0x80}, {0x41}, {0xFC, 0x80, 0x80, 0x80, 0x80}},
    {"Unicode20:BOM:UTF8", {0xEF, 0xBB, 0xBF, 0xE3, 0x81}, {}, {0xE3, 0x81}},
    {"Unicode11:UTF8", {0xE3, 0x90}, {}, {0xE3, 0x90}},
    {"UCS-2", {0xFF, 0xFE, 0x41, 0x00, 0x42}, {0x41}, {0x42}},
    {"UCS-2", {0x41, 0x00, 0x42}, {0x41}, {0x42}},
    {"UCS-2", {0xFE}, {}, {0xFE}},
    {"big-endian", {0xFE, 0xFF, 0x00, 0x41, 0x4E}, {0x41}, {0x4E}},
    {"BMP", {0x00, 0x41, 0x00}, {0x41}, {0x00}},
    {"Unicode11:BOM:UCS2", {0x41, 0x00, 0x00}, {0x41}, {0x00}},
    {"UTF-8", {0x41, 0xC3, 0xA9}, {0x41, 0xE9}, {}},
    {"UTF-8", {0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}, {}},
    {"UCS-2", {0xFF, 0xFE, 0x41, 0x00}, {0x41}, {}},
};

// Drops every problem and keeps the bytes each illegal range names.
class RangeRecorder final : public VarnelBehavior {
  public:
    // The range from InputStart to ProblemPtr is copied at once, so the recorded bytes do not
    // depend on the converter's buffers later. Nothing is written as a substitute, which is why
    // the tests expect the text without U+FFFD.
    void HandleIllegalByteRange(const IllegalByteRange& problem) override {
        EXPECT_EQ(problem.ProblemPtr(), problem.InputEnd()) << "nothing follows the end";
        ranges.emplace_back(problem.InputStart(), problem.ProblemPtr());
    }
    // An empty entry is a tripwire. ExpectedRanges holds no empty range, so a problem of this kind
    // makes the comparison fail.
    void HandleNoCharacterDefinedForCodepoint(const NoCharacterDefinedForCodepoint&) override {
        ranges.push_back({});
    }
    std::vector<Bytes> ranges;
};

// The exception leaves through the converter's GetBuffer, so the test using it shows what state
// the converter is in after a behavior has thrown.
class Refuser final : public VarnelBehavior {
  public:
    void HandleIllegalByteRange(const IllegalByteRange&) override {
        throw std::runtime_error("cut off");
    }
};

// Units are appended to the caller's vector instead of being returned. What was read before an
// exception therefore survives, and a second call can carry on in the same vector.
void PullInto(Char16Source& source, Units& units) {
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        units.insert(units.end(), begin, end);
        source.DoneWith(end);
    }
}

Units Pull(Char16Source& source) {
    Units units;
    PullInto(source, units);
    return units;
}

// The cut bytes are expected as one range, however many they are. Complete input expects no range
// at all, which differs from a list with one empty range.
std::vector<Bytes> ExpectedRanges(const CutOffCase& c) {
    return c.cut.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.cut};
}

TEST(UnicodeByteEncodings, CutOffInputBecomesTheReplacementCharacter) {
    for (const CutOffCase& c : kCutOff) {
        SCOPED_TRACE(::testing::Message() << c.encoding << ", " << c.bytes.size() << " bytes");
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(c.encoding);
        Units expected = c.text;
        // One replacement character stands for the whole cut: 41 E3 81 becomes 0x41, 0xFFFD, not
        // one replacement for each of the two pending bytes.
        if (!c.cut.empty()) expected.push_back(0xFFFD);
        // The same expectation is checked through the pulling source and the pushing sink. Pieces
        // of one byte force the pending bytes to be collected over several reads before the end is
        // known.
        EXPECT_EQ(testing::DecodeThroughSource(encoding, c.bytes, 0), expected);
        EXPECT_EQ(testing::DecodeThroughSource(encoding, c.bytes, 1), expected);
        EXPECT_EQ(testing::DecodeThroughSink(encoding, c.bytes, 1), expected);
        EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding, c.bytes));
    }
}

TEST(UnicodeByteEncodings, CutOffInputIsOneRangeOfExactlyTheBytesLeftOver) {
    for (const CutOffCase& c : kCutOff) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(c.encoding);
        // Pieces of one byte and the input in one piece must give the same range. With single
        // bytes the cut bytes arrive separately, so the converter has to put them together again
        // to name them. The braces give both list elements the type std::size_t, which the loop
        // needs to deduce the list.
        for (std::size_t chunk : {std::size_t{1}, c.bytes.size()}) {
            SCOPED_TRACE(::testing::Message() << c.encoding << ", " << c.bytes.size()
                                              << " bytes in pieces of " << chunk);
            RangeRecorder fromSource;
            testing::ChunkedCharSource input(c.bytes, chunk);
            InternalEncodingConverter converter(input, encoding, InternalEncoding::Unicode());
            // The behavior has to be set before the first pull, as the default one would put
            // U+FFFD into the text.
            converter.SetBehavior(&fromSource);
            EXPECT_EQ(Pull(converter), c.text) << "a skipping behavior drops the cut bytes";
            EXPECT_EQ(fromSource.ranges, ExpectedRanges(c));

            RangeRecorder fromSink;
            // The output and the recorder are declared outside the block because the sink still
            // writes to both when it is destroyed at the closing brace.
            StringChar16Sink output;
            {
                ExternalEncodingConverterSink sink(encoding, InternalEncoding::Unicode(), output);
                sink.SetBehavior(&fromSink);
                // The last piece may be shorter than the chunk, so its end is held to the size of
                // the input.
                for (std::size_t i = 0; i < c.bytes.size(); i += chunk)
                    sink.Put(c.bytes.data() + i,
                             c.bytes.data() + std::min(c.bytes.size(), i + chunk));
                // While the sink is open, more bytes could still complete the character. For 41 C3
                // a following A9 would give 0xE9, so the sink may not report C3 yet.
                EXPECT_TRUE(fromSink.ranges.empty()) << "reported only when the sink finishes";
            }
            // The output is read after the block, when the sink has finished and passed on what it
            // held.
            EXPECT_EQ(Units(output.data(), output.data() + output.size()), c.text);
            EXPECT_EQ(fromSink.ranges, ExpectedRanges(c));
        }
    }
}

TEST(UnicodeByteEncodings, ABehaviorThatThrowsStopsAtTheCutAndKeepsTheText) {
    for (const CutOffCase& c : kCutOff) {
        // Rows without a cut raise no problem, so there would be nothing to throw.
        if (c.cut.empty()) continue;
        SCOPED_TRACE(c.encoding);
        Refuser refuser;
        BufferCharSource input(c.bytes.data(), c.bytes.data() + c.bytes.size());
        InternalEncodingConverter converter(input, *ExternalEncoding::Lookup(c.encoding),
                                            InternalEncoding::Unicode());
        converter.SetBehavior(&refuser);
        // One vector takes the units of both calls. For "UCS-2" with 41 00 42 the test does not
        // fix whether 0x41 arrives before or after the exception, but it must arrive exactly once,
        // and the second call must end without throwing again.
        Units units;
        EXPECT_THROW(PullInto(converter, units), std::runtime_error);
        // Reported once: reading on gives the rest of what came before the cut, then the end.
        PullInto(converter, units);
        EXPECT_EQ(units, c.text);
    }
}

TEST(UnicodeByteEncodings, SplitInputGivesTheSameResult) {
    // The fixed seed gives the same data on each run, so a failure can be repeated.
    std::mt19937 random(5);
    Units units(1500);
    // About half the units are ASCII and the others are spread over all values. That mixes runs of
    // plain text with characters of other lengths and with surrogates, paired or not.
    for (auto& u : units)
        u = static_cast<ky_wchar>(random() % 2 ? random() & 0x7F : random());
    Bytes bytes(1500);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random() % 3 ? random() & 0x7F : random());
    // The first two bytes are a big-endian mark. It switches "UCS-2" and "little-endian" away from
    // their own order, and a one-byte piece splits it. In UTF-8 neither byte can occur, so the
    // same input starts with errors there.
    bytes[0] = 0xFE;
    bytes[1] = 0xFF;
    for (const char* name : {"UCS-2", "big-endian", "little-endian", "BMP", "UTF-8",
                             "Unicode20:BOM:UTF8", "Unicode11:UTF8", "Unicode11:BOM:UCS2"}) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(name);
        EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding, bytes)) << name;
        EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(encoding, units)) << name;
    }
    // The list holds the accessor functions themselves, since references cannot be elements of a
    // list; each use calls the accessor again.
    for (ExternalEncoding& (*encoding)() : {ExternalEncoding::ISOLatin2, ExternalEncoding::IBM037,
                                            ExternalEncoding::HalfWidthKatakana}) {
        EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding(), bytes)) << encoding().Name();
        EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(encoding(), units)) << encoding().Name();
    }
}

// Bytes of one encoding into another, through the byte-to-byte converter source and sink.
TEST(UnicodeByteEncodings, AnyTwoConvertBothWays) {
    // Letters and digits that every encoding here holds, and the round trip through each.
    const Units text = {0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x20, 0x30, 0x31, 0x7A};
    std::vector<const ExternalEncoding*> all;
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding* e = ExternalEncoding::Lookup(i);
        // ISOLatinArabic decodes the digits as Arabic-Indic digits; bare JIS X 0208 has no
        // single-byte characters at all; the detecting encodings cannot write text.
        if (e != &ExternalEncoding::ISOLatinArabic() && e != &ExternalEncoding::ISO87JISX0208() &&
            e->IsValidForOutput())
            all.push_back(e);
    }
    // Without a lower limit, a registry that came up empty would leave the loops below with
    // nothing to do and the test would pass.
    ASSERT_GE(all.size(), 30u);
    for (const ExternalEncoding* from : all) {
        const Bytes source = testing::EncodeThroughSource(*from, text, 0);
        // This must hold before the pairs are compared: if the source bytes do not stand for the
        // text, none of the results below mean anything, so the test stops.
        ASSERT_EQ(testing::DecodeThroughSource(*from, source, 0), text) << from->Name();
        for (const ExternalEncoding* to : all) {
            // Encoding the text directly gives the reference. A conversion must match it byte for
            // byte, so a mark in the source bytes must not reach the target as a character, and a
            // target with a mark must get its own.
            const Bytes expected = testing::EncodeThroughSource(*to, text, 0);
            BufferCharSource input(source.data(), source.data() + source.size());
            // This class pulls bytes in one encoding and hands out bytes in the other, so the
            // caller does not see the Unicode units between the two stages.
            ExternalEncodingConverter converter(input, *from, *to);
            Bytes pulled;
            const unsigned char* begin = nullptr;
            const unsigned char* end = nullptr;
            while (converter.GetBuffer(begin, end)) {
                pulled.insert(pulled.end(), begin, end);
                converter.DoneWith(end);
            }
            EXPECT_EQ(pulled, expected) << from->Name() << " to " << to->Name();
            StringCharSink output;
            {
                // The inner block destroys the sink before the output is compared, because the
                // last bytes may be passed on only then.
                ExternalEncodingConverterSink sink(*from, *to, output);
                sink.Put(source.data(), source.data() + source.size());
            }
            EXPECT_EQ(Bytes(output.unsigned_data(), output.unsigned_data() + output.size()),
                      expected)
                << from->Name() << " to " << to->Name() << " (sink)";
        }
    }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// A bounded output takes whole characters only, through each kind of encoder.
TEST(ByteEncodingsIntoBoundedSinks, WholeCharactersAndTruncation) {
    struct Case {
        ExternalEncoding& (*encoding)();
        std::size_t units;
        int32_t capacity;
        int32_t stored;
        bool truncated;
    };
    // The stored size is the largest whole number of characters that fits. Four characters of
    // three bytes need 12; in 10 bytes three fit, which makes 9. Six units of two bytes need 12;
    // in 11 bytes five fit, which makes 10. The leftover byte stays unused and the output counts
    // as truncated. The row of 3000 units fits completely, so it must not be marked as truncated.
    const Case cases[] = {
        {ExternalEncoding::ISOLatin1, 11, 10, 10, true},
        {ExternalEncoding::ISOLatin1, 3000, 5000, 3000, false},
        {ExternalEncoding::Unicode20UTF8, 4, 10, 9, true},  // three bytes per character
        {ExternalEncoding::Unicode20BigEndian, 6, 11, 10, true},
    };
    for (const Case& c : cases) {
        // U+4E00 takes three bytes in UTF-8, so the capacity of 10 falls inside a character. For
        // the other rows a plain 0x41 is enough.
        const ky_wchar unit = c.encoding == ExternalEncoding::Unicode20UTF8 ? 0x4E00 : 0x41;
        const std::vector<ky_wchar> text(c.units, unit);
        std::vector<unsigned char> buffer(c.capacity);
        BufferCharSink output(buffer.data(), c.capacity);
        {
            InternalEncodingConverterSink sink(InternalEncoding::Unicode(), c.encoding(), output);
            sink.Put(text.data(), text.data() + text.size());
        }
        EXPECT_EQ(output.size(), c.stored) << c.encoding().Name();
        EXPECT_EQ(output.IsTruncated(), c.truncated) << c.encoding().Name();
    }
}

}  // namespace
}  // namespace varnel

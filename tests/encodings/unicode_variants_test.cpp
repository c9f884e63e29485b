// The sixteen UCS-2 and UTF-8 variants in the registry: identifiers, names and the other
// fields, and conversion both ways through each of the four converter classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encodings/byte_order_mark.h>
#include <varnel/encodings/ucs2_encoding.h>
#include <varnel/encodings/utf8_encoding.h>
#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/string_sinks.h>

#include "support/chunked_sources.h"
#include "support/iconv_reference.h"
#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;
using EVID = EncodingVariationID;

// One row of the expected registry. The tests below find the encoding by id and treat name,
// byteOriented and names as what it must answer.
struct Variant {
    const char* name;  // what Name() answers
    TextEncodingID id;
    bool byteOriented;
    // Every name it answers to, simple and composed.
    std::vector<const char*> names;
};

TextEncodingID Id(TextEncodingID base, EVID variations) {
    return base + variations;
}

// Sixteen rows: two Unicode versions, with and without a mark, times three byte orders and UTF-8.
// Some variants have a short name as their Name(), such as "BMP" for "Unicode20:big-endian", and
// keep the composed one as another name. The table is built on the first call and shared
// afterwards.
const std::vector<Variant>& Variants() {
    const TextEncodingID u20 = TextEncodingID::Unicode20();
    const TextEncodingID u11 = TextEncodingID::Unicode11();
    const EVID bom = EVID::ByteOrderMark();
    static const std::vector<Variant> variants = {
        {"UCS2",
         Id(u20, bom + EVID::PlatformByteOrder()),
         false,
         {"UCS2", "UCS-2", "ucs_2", "Unicode20:BOM:UCS2", "Unicode:ByteOrderMark:UCS-2"}},
        {"big-endian",
         Id(u20, bom + EVID::BigEndian()),
         false,
         {"big-endian", "BigEndian", "68k", "PowerPC", "Mac", "Macintosh", "Unicode 2.0:BOM:Mac"}},
        {"little-endian",
         Id(u20, bom + EVID::LittleEndian()),
         false,
         {"little-endian", "LittleEndian", "x86", "csUnicode20:bom:x86"}},
        {"Unicode20:BOM:UTF8",
         Id(u20, bom + EVID::UTF8()),
         true,
         {"Unicode20:BOM:UTF8", "Unicode:BOM:utf-8"}},
        {"BMP", Id(u20, EVID::BigEndian()), false, {"BMP", "BMPstring", "Unicode20:big-endian"}},
        {"Unicode20:UCS2",
         Id(u20, EVID::PlatformByteOrder()),
         false,
         {"Unicode20:UCS2", "Unicode:UCS-2"}},
        {"Unicode20:little-endian",
         Id(u20, EVID::LittleEndian()),
         false,
         {"Unicode20:little-endian", "ISO-10646-UCS-2:x86"}},
        {"UTF8", Id(u20, EVID::UTF8()), true, {"UTF8", "UTF-8", "utf_8", "Unicode20:UTF8"}},
        {"Unicode11:BOM:UCS2",
         Id(u11, bom + EVID::PlatformByteOrder()),
         false,
         {"Unicode11:BOM:UCS2"}},
        {"Unicode11:BOM:big-endian",
         Id(u11, bom + EVID::BigEndian()),
         false,
         {"Unicode11:BOM:big-endian", "UNICODE-1-1:ByteOrderMark:PowerPC"}},
        {"Unicode11:BOM:little-endian",
         Id(u11, bom + EVID::LittleEndian()),
         false,
         {"Unicode11:BOM:little-endian"}},
        {"Unicode11:BOM:UTF8", Id(u11, bom + EVID::UTF8()), true, {"Unicode11:BOM:UTF8"}},
        {"Unicode11:UCS2", Id(u11, EVID::PlatformByteOrder()), false, {"Unicode11:UCS2"}},
        {"Unicode11:big-endian",
         Id(u11, EVID::BigEndian()),
         false,
         {"Unicode11:big-endian", "Unicode 1.1:68k"}},
        {"Unicode11:little-endian",
         Id(u11, EVID::LittleEndian()),
         false,
         {"Unicode11:little-endian"}},
        {"Unicode11:UTF8", Id(u11, EVID::UTF8()), true, {"Unicode11:UTF8", "Unicode 1.1:utf-8"}},
    };
    return variants;
}

TEST(UnicodeVariants, EachIsRegisteredAndFoundByEveryName) {
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        ExternalEncoding* encoding = ExternalEncoding::Lookup(v.id);
        // The checks below use the pointer, so a missing variant has to end the test here.
        ASSERT_NE(encoding, nullptr);
        EXPECT_STREQ(encoding->Name(), v.name);
        EXPECT_EQ(encoding->MimeName(), nullptr);
        EXPECT_EQ(encoding->MimeNameInUnicode(), nullptr);
        EXPECT_EQ(encoding->CodePage(), 0u);
        EXPECT_EQ(encoding->IsByteOriented(), v.byteOriented);
        EXPECT_TRUE(encoding->IsValidForInput());
        EXPECT_TRUE(encoding->IsValidForOutput());
        EXPECT_EQ(encoding->SubstituteChar(), 0x1A);
        EXPECT_TRUE(encoding->IsBasedOnASCII());
        for (const char* name : v.names) {
            // The names are compared by the object they find. The lookup over all encodings and
            // the one over external encodings must agree, while the internal lookup must not find
            // these names at all.
            EXPECT_EQ(TextEncoding::Lookup(name), encoding) << name;
            EXPECT_EQ(ExternalEncoding::Lookup(name), encoding) << name;
            EXPECT_EQ(InternalEncoding::Lookup(name), nullptr) << name;
            EXPECT_TRUE(encoding->HasName(name)) << name;
        }
        // This goes the other way: the nicknames come from the encoding itself, so one that the
        // table above lacks, or that leads to another encoding, is noticed too.
        for (uint32_t n = 0; n < encoding->CountNicknames(); ++n)
            EXPECT_EQ(TextEncoding::Lookup(encoding->GetNickname(n)), encoding);
    }
}

TEST(UnicodeVariants, AccessorsAnswerWithTheUsualVariants) {
    EXPECT_EQ(&ExternalEncoding::Unicode20ByteStream(), TextEncoding::Lookup("UCS-2"));
    EXPECT_EQ(&ExternalEncoding::Unicode11ByteStream(), TextEncoding::Lookup("Unicode11:BOM:UCS2"));
    EXPECT_EQ(&ExternalEncoding::Unicode20BigEndian(), TextEncoding::Lookup("BMP"));
    EXPECT_EQ(&ExternalEncoding::Unicode11BigEndian(), TextEncoding::Lookup("Unicode11:BigEndian"));
    EXPECT_EQ(&ExternalEncoding::Unicode20UTF8(), TextEncoding::Lookup("UTF-8"));
    EXPECT_EQ(&ExternalEncoding::Unicode11UTF8(), TextEncoding::Lookup("Unicode11:UTF-8"));
    // The parts of a composed name have an order: the base comes first and its variations follow.
    // Turned round, the name finds nothing.
    EXPECT_EQ(TextEncoding::Lookup("UTF-8:Unicode"), nullptr);
}

TEST(UnicodeVariants, VariationsListWhatTheyMade) {
    struct Expected {
        const EncodingVariation& variation;
        uint32_t variants;
    };
    // The mark applies to the two Unicode versions and makes two variants. The byte orders and
    // UTF-8 apply to those two and to their two mark variants, which makes four each.
    const Expected expected[] = {
        {EncodingVariation::ByteOrderMark(), 2}, {EncodingVariation::PlatformByteOrder(), 4},
        {EncodingVariation::BigEndian(), 4},     {EncodingVariation::LittleEndian(), 4},
        {EncodingVariation::UTF8(), 4},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.variation.Name());
        EXPECT_EQ(&e.variation, EncodingVariation::Lookup(e.variation.GetEncodingVariationID()));
        ASSERT_EQ(e.variation.CountVariants(), e.variants);
        // The valid indexes run from 0 to the count minus one; the index just past them answers
        // null.
        EXPECT_EQ(e.variation.GetVariant(e.variants), nullptr);
        for (uint32_t i = 0; i < e.variants; ++i) {
            TextEncoding* variant = e.variation.GetVariant(i);
            // The links must agree in both directions: the variant names this variation as its
            // parent, and the parent encoding finds the same variant under this variation's
            // identifier.
            EXPECT_EQ(variant->GetParentVariation(), &e.variation);
            EXPECT_EQ(
                variant->GetParentEncoding()->LookupVariant(e.variation.GetEncodingVariationID()),
                variant);
        }
    }
    // A mark variant is an internal encoding with a name of its own. The marked byte variants hang
    // below it.
    EXPECT_STREQ(InternalEncoding::Unicode20().LookupVariant(EVID::ByteOrderMark())->Name(),
                 "Unicode20:BOM");
    EXPECT_STREQ(InternalEncoding::Unicode11().LookupVariant(EVID::ByteOrderMark())->Name(),
                 "Unicode11:BOM");
}

TEST(UnicodeVariants, EachVariationIsOfItsOwnClassAndMakesVariantsOfItsKind) {
    EXPECT_NE(dynamic_cast<const ByteOrderMarkVariation*>(&EncodingVariation::ByteOrderMark()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<const PlatformByteOrderVariation*>(&EncodingVariation::PlatformByteOrder()),
        nullptr);
    EXPECT_NE(dynamic_cast<const BigEndianVariation*>(&EncodingVariation::BigEndian()), nullptr);
    EXPECT_NE(dynamic_cast<const LittleEndianVariation*>(&EncodingVariation::LittleEndian()),
              nullptr);
    EXPECT_NE(dynamic_cast<const UTF8Variation*>(&EncodingVariation::UTF8()), nullptr);
    for (const Variant& v : Variants()) {
        const ExternalEncoding* e = ExternalEncoding::Lookup(v.id);
        // Exactly one of the two casts may succeed for each row, and byteOriented tells which:
        // UTF-8 variants are byte oriented, UCS-2 variants are not.
        const auto* ucs2 = dynamic_cast<const UCS2Encoding*>(e);
        const auto* utf8 = dynamic_cast<const UTF8Encoding*>(e);
        EXPECT_EQ(ucs2 != nullptr, !v.byteOriented) << v.name;
        EXPECT_EQ(utf8 != nullptr, v.byteOriented) << v.name;
        if (ucs2 != nullptr) {
            // The platform-order variant has no fixed order, so its answer is compared with the
            // machine's. That keeps this check valid on either kind of machine.
            const bool big = e->GetParentVariation() == &EncodingVariation::BigEndian() ||
                             (e->GetParentVariation() == &EncodingVariation::PlatformByteOrder() &&
                              UCS2Encoding::PlatformIsBigEndian());
            EXPECT_EQ(ucs2->IsBigEndian(), big) << v.name;
        }
        if (utf8 != nullptr) {
            // Only the variants of Unicode 2.0 join a surrogate pair into one four-byte sequence.
            // The id's base decides it, so a mark in between makes no difference.
            EXPECT_EQ(utf8->CombinesSurrogates(),
                      v.id.GetBaseEncodingID() == TextEncodingID::Unicode20())
                << v.name;
        }
    }
}

// Letters, an accented letter, a kanji, a Hangul syllable (moved in Unicode 1.1), a
// supplementary pair, and a U+FEFF that is not leading.
const Units kText = {0x41, 0xE9, 0x4E00, 0xAC00, 0xD800, 0xDC00, 0xFEFF, 0x0A};

// Reads a source to its end. The bytes are copied before DoneWith gives the buffer back, and
// DoneWith(end) says that all of it was used.
Bytes Pull(CharSource& source) {
    Bytes bytes;
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        bytes.insert(bytes.end(), begin, end);
        source.DoneWith(end);
    }
    return bytes;
}

Units Pull(Char16Source& source) {
    Units units;
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        units.insert(units.end(), begin, end);
        source.DoneWith(end);
    }
    return units;
}

// Text is taken as units of Unicode 2.0. For a 1.1 variant the converter therefore also has to
// move the syllables before the byte stage.
Bytes Encoded(const ExternalEncoding& encoding, const Units& text) {
    BufferChar16Source input(text.data(), text.data() + text.size());
    ExternalEncodingConverter converter(input, InternalEncoding::Unicode(), encoding);
    return Pull(converter);
}

TEST(UnicodeVariants, ConvertBothWaysThroughEveryConverter) {
    for (const Variant& v : Variants()) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(v.id);
        SCOPED_TRACE(encoding.Name());
        // These bytes serve as the reference for the encoding sink and as the input of all the
        // decoders below, so an empty result would make the later checks worthless.
        const Bytes bytes = Encoded(encoding, kText);
        ASSERT_FALSE(bytes.empty());

        StringCharSink encodedBySink;
        {
            // The sink is closed by the end of its block before its output is compared, since it
            // may still hold units until then.
            InternalEncodingConverterSink sink(InternalEncoding::Unicode(), encoding,
                                               encodedBySink);
            sink.Put(kText.data(), kText.data() + kText.size());
        }
        EXPECT_EQ(Bytes(encodedBySink.unsigned_data(),
                        encodedBySink.unsigned_data() + encodedBySink.size()),
                  bytes);

        // Pieces of three bytes cut every second UCS-2 unit in half, so the decoder has to keep a
        // byte from one piece to the next.
        testing::ChunkedCharSource input(bytes, 3);
        InternalEncodingConverter decoder(input, encoding, InternalEncoding::Unicode());
        EXPECT_EQ(Pull(decoder), kText);

        StringChar16Sink decodedBySink;
        {
            ExternalEncodingConverterSink sink(encoding, InternalEncoding::Unicode(),
                                               decodedBySink);
            // With one byte per Put, every character longer than a byte is spread over several
            // calls, and so is a mark at the start.
            for (unsigned char byte : bytes)
                sink.Put(&byte, &byte + 1);
        }
        EXPECT_EQ(Units(decodedBySink.data(), decodedBySink.data() + decodedBySink.size()), kText);

        // Into Unicode 1.1 the syllable moves to U+3400; the rest stays.
        BufferCharSource again(bytes.data(), bytes.data() + bytes.size());
        InternalEncodingConverter to11(again, encoding, InternalEncoding::Unicode11());
        Units in11 = kText;
        // Index 3 is the syllable U+AC00 in kText. For a 1.1 variant the bytes already hold
        // 0x3400, for a 2.0 variant it is mapped on the way; both must end up the same.
        in11[3] = 0x3400;
        EXPECT_EQ(Pull(to11), in11);
    }
}

// The UCS-2 variants over every BMP unit against iconv's UCS-2BE and UCS-2LE; the mark
// variants write U+FEFF in their order first. iconv refuses the surrogates, which the UCS-2
// variants write as they are: they are left out here and covered by the cases of the coders.
TEST(UnicodeVariants, UCS2VariantsAgreeWithIconvOverTheBmp) {
    // A missing iconv encoding skips the test with the reason, because without the reference there
    // is nothing to compare.
    if (const std::string missing = test::IconvMissing({"UCS-2BE", "UCS-2LE"}); !missing.empty())
        GTEST_SKIP() << missing;
    Units text;
    // The 32-bit counter is needed to get past 0xFFFF; a 16-bit one would wrap to zero and the
    // loop would not end. The text starts with U+0000, so its U+FEFF is not at the front, where
    // decoding would take it for a mark.
    for (uint32_t u = 0; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF) text.push_back(static_cast<ky_wchar>(u));
    struct Case {
        const char* name;
        const char* iconv;
        Bytes mark;
    };
    const Case cases[] = {
        {"BMP", "UCS-2BE", {}},
        {"Unicode20:little-endian", "UCS-2LE", {}},
        {"big-endian", "UCS-2BE", {0xFE, 0xFF}},
        {"little-endian", "UCS-2LE", {0xFF, 0xFE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(c.name);
        std::optional<Bytes> expected = test::IconvEncode(c.iconv, text);
        ASSERT_TRUE(expected.has_value());
        // The reference comes without a mark, so the expected one is put in front. For the first
        // two rows it is empty and nothing changes.
        expected->insert(expected->begin(), c.mark.begin(), c.mark.end());
        const Bytes bytes = Encoded(encoding, text);
        // Comparing inside EXPECT_TRUE keeps the contents of these long vectors out of a failure
        // message.
        EXPECT_TRUE(bytes == *expected);
        // An odd piece size makes the first cut fall inside a unit: 1001 bytes are 500 units and
        // one byte.
        testing::ChunkedCharSource input(bytes, 1001);
        InternalEncodingConverter decoder(input, encoding, InternalEncoding::Unicode());
        EXPECT_TRUE(Pull(decoder) == text);
    }
}

// Every variant, with marks, broken and overlong UTF-8, swallowing bait, odd lengths and
// unpaired surrogates in its input: the same result however the input is cut.
TEST(UnicodeVariants, EveryVariantStreamsAlikeInEveryChunking) {
    // The 47 bytes mean something to both kinds of variant. For UCS-2 they open with a
    // little-endian mark and end in an odd byte. For UTF-8 they hold sequences broken off by
    // ASCII, such as C3 22 and E4 B8 3C, the overlong C0 AF, an encoded surrogate, a value above
    // 0x10FFFF and a stray continuation byte.
    const Bytes bytes = {0xFF, 0xFE, 0x41, 0x00, 0xEF, 0xBB, 0xBF, 0xC3, 0x22, 0xE4, 0xB8, 0x3C,
                         0xC0, 0xAF, 0xF0, 0x90, 0x80, 0x80, 0xED, 0xA0, 0x80, 0x80, 0xF4, 0x90,
                         0x80, 0x80, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A,
                         0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0xE3, 0x81, 0x82, 0xFE};
    Units units = kText;
    // The added units are a high surrogate followed by a letter, a low one without a partner, and
    // a high one at the very end, which the encoder must still write when it finishes.
    units.insert(units.end(), {0xD800, 0x41, 0xDC00, 0xDBFF});
    for (const Variant& v : Variants()) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(v.id);
        EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding, bytes)) << v.name;
        EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(encoding, units)) << v.name;
    }
}

// An unpaired high surrogate at the very end is written by the encoder's Finish, when the
// sink's budget is no longer asked: it is taken only while the budget still has room for its
// three bytes, so a bounded sink never ends in a cut sequence.
TEST(UnicodeVariants, APendingHighSurrogateIsNeverCutByABoundedSink) {
    const Units text = {0x41, 0xD800};
    struct Case {
        int32_t capacity;
        Bytes stored;
        bool truncated;
    };
    // The letter takes one byte and the surrogate three. Capacity 4 holds both. With 3, two bytes
    // are left after the letter, too few for the surrogate, so it is refused as a whole and the
    // output counts as truncated. With 1, no room is left at all.
    const Case cases[] = {
        {4, {0x41, 0xED, 0xA0, 0x80}, false},
        {3, {0x41}, true},
        {1, {0x41}, true},
    };
    for (const Case& c : cases) {
        unsigned char buffer[8] = {};
        BufferCharSink output(buffer, c.capacity);
        {
            // The surrogate is still pending when Put returns, as a partner could follow.
            // Destroying the sink at the end of the block is what settles it, so the output is
            // looked at after that.
            InternalEncodingConverterSink sink(InternalEncoding::Unicode(),
                                               ExternalEncoding::Unicode20UTF8(), output);
            sink.Put(text.data(), text.data() + text.size());
        }
        EXPECT_EQ(Bytes(output.unsigned_data(), output.unsigned_data() + output.size()), c.stored)
            << c.capacity;
        EXPECT_EQ(output.IsTruncated(), c.truncated) << c.capacity;
    }
}

// The byte stage of a Unicode 1.1 variant carries Unicode 1.1 units.
TEST(UnicodeVariants, Unicode11VariantsWriteTheOldHangulCodes) {
    const Units syllable = {0xAC00};
    // U+AC00 is written as U+3400 in both forms: 34 00 in big-endian UCS-2 and E3 90 80 in UTF-8.
    EXPECT_EQ(Encoded(ExternalEncoding::Unicode11BigEndian(), syllable), (Bytes{0x34, 0x00}));
    EXPECT_EQ(Encoded(ExternalEncoding::Unicode11UTF8(), syllable), (Bytes{0xE3, 0x90, 0x80}));
    // The 1.1 variant does not combine surrogates, so the pair becomes two sequences of three
    // bytes. The 2.0 variant would write the same pair as the four bytes F0 90 80 80.
    EXPECT_EQ(Encoded(ExternalEncoding::Unicode11UTF8(), {0xD800, 0xDC00}),
              (Bytes{0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}));
}

// Every character through the converters' streams, where the byte stage's runs meet the
// 512-unit and 1024-byte buffers at every kind of boundary: the same bytes as iconv, and back.
TEST(UnicodeVariants, UTF8StreamsAgreeWithIconvOverEveryCharacter) {
    if (const std::string missing = test::IconvMissing({"UTF-8"}); !missing.empty())
        GTEST_SKIP() << missing;
    Units text;
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogate values are not characters by themselves and have no place in well-formed
        // UTF-8, so there is no reference for them.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c <= 0xFFFF) {
            text.push_back(static_cast<ky_wchar>(c));
        } else {
            // A character above 0xFFFF becomes two units. For 0x1F600, subtracting 0x10000 leaves
            // 0xF600; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
            text.push_back(static_cast<ky_wchar>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<ky_wchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    const Bytes bytes = Encoded(ExternalEncoding::Unicode20UTF8(), text);
    const std::optional<Bytes> expected = test::IconvEncode("UTF-8", text);
    ASSERT_TRUE(expected.has_value());
    // The size is compared first because a difference there gives a readable number, while the
    // comparison of the contents says only that they differ.
    ASSERT_EQ(bytes.size(), expected->size());
    EXPECT_TRUE(bytes == *expected);
    // 4093 leaves a remainder of 1 when divided by 3 or by 4. In a long run of three-byte or
    // four-byte characters each cut therefore falls one byte further into a character than the one
    // before, and every split position gets its turn.
    for (std::size_t chunk : {std::size_t{1000}, std::size_t{4093}}) {
        testing::ChunkedCharSource input(bytes, chunk);
        InternalEncodingConverter decoder(input, ExternalEncoding::Unicode20UTF8(),
                                          InternalEncoding::Unicode());
        const Units back = Pull(decoder);
        ASSERT_EQ(back.size(), text.size()) << chunk;
        EXPECT_TRUE(back == text) << chunk;
    }
}

}  // namespace
}  // namespace varnel

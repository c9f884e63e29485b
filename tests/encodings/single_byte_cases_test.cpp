// The single-byte encodings' own cases: forced direct mapping, the EBCDIC settings, the
// sentinel characters, registry entries, and split input.
#include <varnel/conversion/behavior.h>
#include <varnel/encoding/external_encoding.h>

#include <gtest/gtest.h>

#include <random>

#include "support/coder_driver.h"

namespace varnel {
namespace {

using test::Problem;
using test::Trace;

TEST(SingleByteEncodings, Cases) {
    struct Case {
        ExternalEncoding& (*encoding)();
        std::vector<unsigned char> bytes;
        Trace decoded;
    };
    const Case cases[] = {
        {ExternalEncoding::HalfWidthKatakana, {0x5C, 0x7E, 0xB1}, {0xA5, 0x203E, 0xFF71}},
        {ExternalEncoding::ASCII, {0x80, 0x1A}, {Problem(4), 0x1A}},
        {ExternalEncoding::ISOLatinArabic, {0x30, 0x39}, {0x0660, 0x0669}},
        // Code page 850's own character, not code page 437's U+00A2.
        {ExternalEncoding::PC850Multilingual, {0x9B, 0x9D}, {0x00F8, 0x00D8}},
        {ExternalEncoding::PC8CodePage437, {0x9B}, {0x00A2}},
        {ExternalEncoding::EBCDIK, {0xA1, 0xC1}, {0x203E, 0x41}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::Decode(c.encoding(), c.bytes), c.decoded) << c.encoding().Name();

    EXPECT_EQ(test::Encode(ExternalEncoding::ASCII(), {0x1A}), (Trace{Problem(5)}));
    // The same inside a run of ASCII long enough for the encoder's block loop.
    std::vector<ky_wchar> run(20, 0x61);
    run[9] = 0x1A;
    Trace runBytes(20, 0x61);
    runBytes[9] = Problem(5);
    EXPECT_EQ(test::Encode(ExternalEncoding::ASCII(), run), runBytes);
    EXPECT_EQ(test::Encode(ExternalEncoding::ISOLatin1(), run), runBytes);
    EXPECT_EQ(test::Encode(ExternalEncoding::ISOLatinArabic(), {0x30, 0x0660}),
              (Trace{0x30, 0x30}));
    EXPECT_EQ(test::Encode(ExternalEncoding::HalfWidthKatakana(), {0x5C, 0xA5, 0x7E, 0x203E}),
              (Trace{0x5C, 0x5C, 0x7E, 0x7E}));
    EXPECT_EQ(test::Encode(ExternalEncoding::IBM037(), {0x0100, 0x41}), (Trace{Problem(5), 0xC1}));
}

TEST(SingleByteEncodings, ForcedDirectMapping) {
    VarnelBehavior behavior;
    behavior.SetForcedDirectMapping();
    auto decode = [&](ExternalEncoding& e, std::vector<unsigned char> bytes) {
        test::DecoderPtr d = test::MakeDecoder(e);
        d->SetBehavior(&behavior);
        return test::Decode(*d, bytes);
    };
    auto encode = [&](ExternalEncoding& e, std::vector<ky_wchar> units) {
        test::EncoderPtr d = test::MakeEncoder(e);
        d->SetBehavior(&behavior);
        return test::Encode(*d, units);
    };
    EXPECT_EQ(decode(ExternalEncoding::HalfWidthKatakana(), {0x5C, 0x7E}), (Trace{0x5C, 0x7E}));
    EXPECT_EQ(encode(ExternalEncoding::ISOLatin1(), {0x5C}), (Trace{0x5C}));
    // EBCDIC ignores the set: U+005C is 0xE0 in code page 037, and 0x5C is '*'.
    EXPECT_EQ(encode(ExternalEncoding::IBM037(), {0x5C}), (Trace{0xE0}));
    EXPECT_EQ(decode(ExternalEncoding::IBM037(), {0x5C}), (Trace{0x2A}));
    // A set of the caller's own, including a byte without a character.
    behavior.SetForcedDirectMapping("\x80");
    EXPECT_EQ(decode(ExternalEncoding::ASCII(), {0x80, 0x5C}), (Trace{0x80, 0x5C}));
}

// Regression: the set's flags were cached by its address, so a set edited in place reached
// new decoders but not one already running.
TEST(SingleByteEncodings, ForcedSetEditedInPlaceReachesARunningDecoder) {
    char set[] = "\\";
    VarnelBehavior behavior;
    behavior.SetForcedDirectMapping(set);
    test::DecoderPtr decoder = test::MakeDecoder(ExternalEncoding::HalfWidthKatakana());
    decoder->SetBehavior(&behavior);
    EXPECT_EQ(test::Decode(*decoder, {0x5C, 0x7E}), (Trace{0x5C, 0x203E}));
    set[0] = '~';
    EXPECT_EQ(test::Decode(*decoder, {0x5C, 0x7E}), (Trace{0xA5, 0x7E}));
}

TEST(SingleByteEncodings, RegistryEntries) {
    struct Entry {
        ExternalEncoding& (*encoding)();
        const char* name;
        const char* mime;
        uint32_t codePage;
        unsigned char substitute;
    };
    const Entry entries[] = {
        {ExternalEncoding::ASCII, "ASCII", "US-ASCII", 367, 0x1A},
        {ExternalEncoding::ISOLatin1, "Latin1", "ISO-8859-1", 819, 0x1A},
        {ExternalEncoding::PC850Multilingual, "cp850", nullptr, 850, 0x1A},
        {ExternalEncoding::IBM037, "EBCDIC", nullptr, 37, 0x3F},
        {ExternalEncoding::EBCDIK, "EBCDIK", nullptr, 37, 0x3F},
    };
    for (const Entry& e : entries) {
        const ExternalEncoding& encoding = e.encoding();
        EXPECT_STREQ(encoding.Name(), e.name);
        EXPECT_EQ(encoding.MimeName() == nullptr, e.mime == nullptr);
        if (e.mime != nullptr) {
            EXPECT_STREQ(encoding.MimeName(), e.mime);
        }
        EXPECT_EQ(encoding.CodePage(), e.codePage);
        EXPECT_EQ(encoding.SubstituteChar(), e.substitute);
        EXPECT_EQ(encoding.IsBasedOnASCII(), e.substitute == 0x1A);
        EXPECT_TRUE(encoding.IsByteOriented());
    }
    EXPECT_EQ(ExternalEncoding::Lookup("iso_8859-1"), &ExternalEncoding::ISOLatin1());
    EXPECT_EQ(ExternalEncoding::Lookup("IBM850"), &ExternalEncoding::PC850Multilingual());
    // EBCDIK is registered first.
    EXPECT_EQ(ExternalEncoding::LookupCodePage(37), &ExternalEncoding::EBCDIK());
    EXPECT_EQ(ExternalEncoding::LookupCodePage(1252), &ExternalEncoding::CP1252());
}

// A byte without a character, or a unit without a code, at every place of a run of every
// length up to several of the coders' blocks (short runs and tails take masked steps):
// everything before it comes out, then the problem, then the rest. The runs are of non-ASCII
// letters, which the blocks look up rather than copy.
TEST(SingleByteEncodings, ProblemAtEveryPlaceOfABlock) {
    struct Case {
        ExternalEncoding& (*encoding)();
        unsigned char letter;  // a byte with a character
        ky_wchar letterUnit;   // its character
        unsigned char hole;    // a byte without one
        ky_wchar stranger;     // a unit without a code
    };
    const Case cases[] = {
        {ExternalEncoding::CP1251, 0xE0, 0x0430, 0x98, 0x0100},
        {ExternalEncoding::ISOLatinGreek, 0xE1, 0x03B1, 0xAE, 0x0430},
        {ExternalEncoding::ISOLatinThai, 0xA1, 0x0E01, 0xDB, 0x00E9},
        {ExternalEncoding::ASCII, 0x61, 0x61, 0x80, 0x00E9},
        // Rows below 0x80 that are not the identity: every row is looked up.
        {ExternalEncoding::HalfWidthKatakana, 0xB1, 0xFF71, 0x80, 0x00E9},
        // Every byte decodes to itself; units above U+00FF have no code.
        {ExternalEncoding::ISOLatin1, 0xE9, 0x00E9, 0xE9, 0x0100},
    };
    constexpr std::size_t kLongest = 70;
    for (const Case& c : cases) {
        const bool holes = c.hole != c.letter;
        for (std::size_t run = 1; run <= kLongest; ++run) {
            for (std::size_t at = 0; at < run; ++at) {
                std::vector<unsigned char> bytes(run, c.letter);
                bytes[at] = c.hole;
                std::vector<ky_wchar> units(run, c.letterUnit);
                units[at] = c.stranger;
                Trace decoded(run, c.letterUnit);
                if (holes) decoded[at] = Problem(kNoCharacterDefined);
                Trace encoded(run, c.letter);
                encoded[at] = Problem(kCharacterNotInRepertoire);
                EXPECT_EQ(test::Decode(c.encoding(), bytes), decoded)
                    << c.encoding().Name() << " run " << run << " at " << at;
                EXPECT_EQ(test::Encode(c.encoding(), units), encoded)
                    << c.encoding().Name() << " run " << run << " at " << at;
            }
        }
    }
}

// Tables without a byte lacking a character cannot fail a block, so instead every byte is
// put at every place of a block, next to every other, and must decode as it does alone.
TEST(SingleByteEncodings, EveryByteAtEveryPlaceOfABlock) {
    ExternalEncoding& (*const encodings[])() = {
        ExternalEncoding::IBM037, ExternalEncoding::EBCDIK, ExternalEncoding::HalfWidthKatakana,
        ExternalEncoding::ISOLatin1, ExternalEncoding::CP1251};
    for (ExternalEncoding& (*encoding)() : encodings) {
        Trace alone[256];
        for (int byte = 0; byte < 256; ++byte) {
            alone[byte] = test::Decode(encoding(), {static_cast<unsigned char>(byte)});
            ASSERT_EQ(alone[byte].size(), 1u) << encoding().Name() << " byte " << byte;
        }
        for (int start = 0; start < 256; start += 7) {
            std::vector<unsigned char> bytes;
            Trace expected;
            for (int i = 0; i < 3 * 256; ++i) {
                const int byte = (start + i * 97) % 256;
                if (alone[byte][0] == Problem(kNoCharacterDefined)) continue;
                bytes.push_back(static_cast<unsigned char>(byte));
                expected.push_back(alone[byte][0]);
            }
            EXPECT_EQ(test::Decode(encoding(), bytes), expected)
                << encoding().Name() << " from " << start;
        }
    }
}

// Any split of the input, any output room and any forced set give the same result as one call.
TEST(SingleByteEncodings, SplitInputGivesTheSameResult) {
    std::mt19937 random(7);
    // Runs of ASCII (the coders' block loops take those whole) between arbitrary values, with
    // the sentinel's character U+001A inside some runs.
    std::vector<unsigned char> bytes;
    std::vector<ky_wchar> units;
    while (bytes.size() < 3000) {
        const uint32_t run = random() % 40;
        for (uint32_t i = 0; i < run; ++i) {
            const uint32_t c = random() % 50 == 0 ? 0x1A : 0x20 + random() % 0x5F;
            bytes.push_back(static_cast<unsigned char>(c));
            units.push_back(static_cast<ky_wchar>(c));
        }
        bytes.push_back(static_cast<unsigned char>(random()));
        units.push_back(static_cast<ky_wchar>(random() % 3 == 0 ? random() : random() & 0xFF));
    }
    VarnelBehavior forced;
    forced.SetForcedDirectMapping();
    ExternalEncoding& (*const all[])() = {ExternalEncoding::ASCII, ExternalEncoding::CP1252,
                                          ExternalEncoding::HalfWidthKatakana,
                                          ExternalEncoding::IBM037, ExternalEncoding::ISOLatin2};
    for (auto encoding : all) {
        for (VarnelBehavior* behavior : {static_cast<VarnelBehavior*>(nullptr), &forced}) {
            auto decode = [&](std::size_t chunk, std::size_t room) {
                test::DecoderPtr d = test::MakeDecoder(encoding());
                if (behavior) d->SetBehavior(behavior);
                return test::Decode(*d, bytes, chunk, room);
            };
            auto encode = [&](std::size_t chunk, std::size_t room) {
                test::EncoderPtr d = test::MakeEncoder(encoding());
                if (behavior) d->SetBehavior(behavior);
                return test::Encode(*d, units, chunk, room);
            };
            const Trace decoded = decode(0, 512);
            const Trace encoded = encode(0, 1024);
            for (std::size_t chunk : {1, 2, 7, 1023}) {
                EXPECT_EQ(decode(chunk, 512), decoded) << encoding().Name() << " chunk " << chunk;
                EXPECT_EQ(encode(chunk, 1024), encoded) << encoding().Name() << " chunk " << chunk;
            }
            EXPECT_EQ(decode(0, 1), decoded) << encoding().Name();
            EXPECT_EQ(encode(0, 4), encoded) << encoding().Name();
            EXPECT_EQ(encode(0, 5), encoded) << encoding().Name();
        }
    }
}

}  // namespace
}  // namespace varnel

// The UTF-8 decoder and encoder, driven directly: glibc iconv over every BMP unit and every
// supplementary code point, then the cases that iconv cannot judge.
#include <varnel/conversion/behavior.h>
#include <varnel/encodings/utf8_decoder.h>
#include <varnel/encodings/utf8_encoder.h>

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <type_traits>

#include "support/coder_driver.h"
#include "support/iconv_reference.h"

namespace varnel {
namespace {

using test::Bytes;
using test::Problem;
using test::Trace;
using test::Units;

Trace Decode(bool supplementary, const Bytes& bytes, std::size_t chunk = 0,
             std::size_t room = 512) {
    UTF8Decoder decoder(supplementary);
    return test::Decode(decoder, bytes, chunk, room);
}

Trace Encode(bool supplementary, const Units& units, std::size_t chunk = 0,
             std::size_t room = 1024) {
    UTF8Encoder encoder(supplementary);
    return test::Encode(encoder, units, chunk, room);
}

Trace AsTrace(const Bytes& bytes) {
    return Trace(bytes.begin(), bytes.end());
}

Trace AsTrace(const Units& units) {
    return Trace(units.begin(), units.end());
}

TEST(UTF8AgainstIconv, EveryBmpUnitBothWays) {
    if (const std::string missing = test::IconvMissing({"UTF-8"}); !missing.empty())
        GTEST_SKIP() << missing;
    Units units;
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        if (u < 0xD800 || u > 0xDFFF) units.push_back(static_cast<ky_wchar>(u));
    }
    auto bytes = test::IconvEncode("UTF-8", units);
    ASSERT_TRUE(bytes.has_value());
    for (bool supplementary : {true, false}) {
        EXPECT_EQ(Encode(supplementary, units), AsTrace(*bytes));
        EXPECT_EQ(Decode(supplementary, *bytes), AsTrace(units));
    }
}

TEST(UTF8AgainstIconv, EverySupplementaryCodePointBothWays) {
    if (const std::string missing = test::IconvMissing({"UTF-8"}); !missing.empty())
        GTEST_SKIP() << missing;
    Units units;
    for (uint32_t c = 0x10000; c <= 0x10FFFF; ++c) {
        units.push_back(static_cast<ky_wchar>(0xD800 + ((c - 0x10000) >> 10)));
        units.push_back(static_cast<ky_wchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    auto bytes = test::IconvEncode("UTF-8", units);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(Encode(true, units), AsTrace(*bytes));
    EXPECT_EQ(Decode(true, *bytes), AsTrace(units));
}

struct DecodeCase {
    const char* what;
    Bytes bytes;
    Trace withPairs;     // Unicode 2.0 variants
    Trace withoutPairs;  // Unicode 1.1 variants
};

TEST(UTF8Decoder, Cases) {
    const DecodeCase cases[] = {
        {"one to three bytes",
         {0x41, 0xC3, 0xA9, 0xE4, 0xB8, 0x80},
         {0x41, 0xE9, 0x4E00},
         {0x41, 0xE9, 0x4E00}},
        {"four bytes", {0xF0, 0x90, 0x80, 0x80}, {0xD800, 0xDC00}, {Problem(4)}},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80, 0x41}, {Problem(4), 0x41}, {Problem(4), 0x41}},
        {"stray continuation byte", {0x80, 0x41}, {Problem(3), 0x41}, {Problem(3), 0x41}},
        // The byte that breaks a sequence survives: no swallowed quote or bracket.
        {"broken by ASCII", {0xC3, 0x41}, {Problem(3), 0x41}, {Problem(3), 0x41}},
        {"broken by a quote",
         {0xE4, 0xB8, 0x22, 0x3C},
         {Problem(3), 0x22, 0x3C},
         {Problem(3), 0x22, 0x3C}},
        {"broken by a lead", {0xE4, 0xC3, 0xA9}, {Problem(3), 0xE9}, {Problem(3), 0xE9}},
        // Overlong forms are illegal, so no filter on the bytes can be bypassed.
        {"overlong NUL", {0xC0, 0x80}, {Problem(3)}, {Problem(3)}},
        {"overlong slash", {0xC0, 0xAF, 0x41}, {Problem(3), 0x41}, {Problem(3), 0x41}},
        {"overlong three bytes", {0xE0, 0x80, 0xAF}, {Problem(3)}, {Problem(3)}},
        {"overlong four bytes", {0xF0, 0x8F, 0xBF, 0xBF}, {Problem(3)}, {Problem(3)}},
        {"overlong six bytes", {0xFC, 0x80, 0x80, 0x80, 0x80, 0xAF}, {Problem(3)}, {Problem(3)}},
        {"shortest three bytes", {0xE0, 0xA0, 0x80}, {0x0800}, {0x0800}},
        {"six bytes", {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}, {Problem(4)}, {Problem(4)}},
        {"0xFE starts six bytes", {0xFE, 0x80, 0x80, 0x80, 0x80, 0x80}, {Problem(3)}, {Problem(3)}},
        {"encoded surrogate taken as it comes", {0xED, 0xA0, 0x80}, {0xD800}, {0xD800}},
        {"cut off by the end", {0x41, 0xE4, 0xB8}, {0x41, Problem(3)}, {0x41, Problem(3)}},
        {"mark decodes as a character", {0xEF, 0xBB, 0xBF, 0x41}, {0xFEFF, 0x41}, {0xFEFF, 0x41}},
        {"last code point", {0xF4, 0x8F, 0xBF, 0xBF}, {0xDBFF, 0xDFFF}, {Problem(4)}},
        {"five bytes", {0xF8, 0x88, 0x80, 0x80, 0x80}, {Problem(4)}, {Problem(4)}},
        {"0xFF starts six bytes", {0xFF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}, {Problem(4)}, {Problem(4)}},
        {"overlong two bytes in three", {0xE0, 0x9F, 0xBF}, {Problem(3)}, {Problem(3)}},
        {"overlong five bytes", {0xF8, 0x87, 0xBF, 0xBF, 0xBF}, {Problem(3)}, {Problem(3)}},
        {"shortest two bytes", {0xC2, 0x80}, {0x80}, {0x80}},
        {"two strays",
         {0x41, 0xBF, 0x80, 0x42},
         {0x41, Problem(3), Problem(3), 0x42},
         {0x41, Problem(3), Problem(3), 0x42}},
        {"broken inside four", {0xF0, 0x90, 0x80, 0x2C}, {Problem(3), 0x2C}, {Problem(3), 0x2C}},
        {"broken by a lead that completes",
         {0xE4, 0xE4, 0xB8, 0x80},
         {Problem(3), 0x4E00},
         {Problem(3), 0x4E00}},
        {"stray after a break",
         {0xC3, 0x41, 0xA9},
         {Problem(3), 0x41, Problem(3)},
         {Problem(3), 0x41, Problem(3)}},
    };
    for (const DecodeCase& c : cases) {
        for (bool supplementary : {true, false}) {
            const Trace& want = supplementary ? c.withPairs : c.withoutPairs;
            EXPECT_EQ(Decode(supplementary, c.bytes), want) << c.what;
            // Every piece size, so every split point too.
            for (std::size_t chunk = 1; chunk < c.bytes.size(); ++chunk)
                EXPECT_EQ(Decode(supplementary, c.bytes, chunk), want) << c.what << ", " << chunk;
            EXPECT_EQ(Decode(supplementary, c.bytes, 0, 2), want) << c.what << ", room 2";
            EXPECT_EQ(Decode(supplementary, c.bytes, 1, 2), want) << c.what << ", 1, room 2";
        }
    }
}

// Long runs of three-byte sequences are decoded several at a time; a problem or an encoded
// surrogate inside the run must come out exactly as it does alone.
TEST(UTF8Decoder, RunsOfThreeByteSequencesAroundAnOddOne) {
    struct Case {
        const char* what;
        Bytes odd;
        Trace decoded;
    };
    const Case cases[] = {
        {"overlong", {0xE0, 0x80, 0xAF}, {Problem(3)}},
        {"broken by a quote", {0xE4, 0xB8, 0x22}, {Problem(3), 0x22}},
        {"stray continuation", {0x80}, {Problem(3)}},
        {"encoded surrogate", {0xED, 0xA0, 0x80}, {0xD800}},
        {"shortest", {0xE0, 0xA0, 0x80}, {0x0800}},
    };
    for (const Case& c : cases) {
        for (int before : {0, 1, 4, 5, 6, 11}) {
            Bytes bytes;
            Trace want;
            for (int i = 0; i < before; ++i) {
                bytes.insert(bytes.end(), {0xE4, 0xB8, 0x80});
                want.push_back(0x4E00);
            }
            bytes.insert(bytes.end(), c.odd.begin(), c.odd.end());
            want.insert(want.end(), c.decoded.begin(), c.decoded.end());
            for (int i = 0; i < 12; ++i) {
                bytes.insert(bytes.end(), {0xE3, 0x81, 0x82});
                want.push_back(0x3042);
            }
            EXPECT_EQ(Decode(true, bytes), want) << c.what << " after " << before;
            EXPECT_EQ(Decode(true, bytes, 1), want) << c.what << " after " << before;
            EXPECT_EQ(Decode(true, bytes, 0, 9), want) << c.what << " after " << before;
        }
    }
}

// With strict UTF-8 on the behavior, an encoded surrogate (and so each half of a CESU-8 pair)
// is an illegal sequence of its three bytes; off, it is the unit it names. Inside runs long
// enough for the block paths, split at every byte, and in a small output buffer alike.
TEST(UTF8Decoder, StrictBehaviorRefusesEncodedSurrogates) {
    struct Case {
        const char* what;
        Bytes odd;
        Trace lenient;
        Trace strict;
    };
    const Case cases[] = {
        {"high surrogate", {0xED, 0xA0, 0x80}, {0xD800}, {Problem(3)}},
        {"low surrogate", {0xED, 0xBF, 0xBF}, {0xDFFF}, {Problem(3)}},
        {"CESU-8 pair",
         {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80},
         {0xD83D, 0xDE00},
         {Problem(3), Problem(3)}},
        {"last before the surrogates", {0xED, 0x9F, 0xBF}, {0xD7FF}, {0xD7FF}},
        {"first after them", {0xEE, 0x80, 0x80}, {0xE000}, {0xE000}},
        {"a real pair", {0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}, {0xD83D, 0xDE00}},
    };
    VarnelBehavior strict;
    EXPECT_FALSE(strict.SetStrictUTF8(true));
    const VarnelBehavior copied(strict);
    EXPECT_TRUE(copied.StrictUTF8());
    EXPECT_FALSE(VarnelBehavior().StrictUTF8());
    for (const Case& c : cases) {
        for (int before : {0, 5, 11}) {
            for (bool on : {false, true}) {
                Bytes bytes;
                Trace want;
                for (int i = 0; i < before; ++i) {
                    bytes.insert(bytes.end(), {0xE4, 0xB8, 0x80});
                    want.push_back(0x4E00);
                }
                bytes.insert(bytes.end(), c.odd.begin(), c.odd.end());
                const Trace& odd = on ? c.strict : c.lenient;
                want.insert(want.end(), odd.begin(), odd.end());
                for (int i = 0; i < 12; ++i) {
                    bytes.insert(bytes.end(), {0xE3, 0x81, 0x82});
                    want.push_back(0x3042);
                }
                VarnelBehavior lenient;
                for (std::size_t chunk : {0, 1, 2}) {
                    UTF8Decoder decoder(true);
                    decoder.SetBehavior(on ? &strict : &lenient);
                    EXPECT_EQ(test::Decode(decoder, bytes, chunk), want)
                        << c.what << " after " << before << (on ? " strict" : "");
                }
                UTF8Decoder small(true);
                small.SetBehavior(on ? &strict : &lenient);
                EXPECT_EQ(test::Decode(small, bytes, 0, 7), want) << c.what << " in 7 units";
            }
        }
    }
}

// Decodes `bytes` one byte per call, so that a sequence comes from several ranges, then
// finishes once; the bytes the Finish problem names (empty when there was none).
Bytes CutOffBytes(ExternalDecoder& decoder, const Bytes& bytes) {
    ky_wchar buffer[16];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char* in = bytes.data() + i;
        // A byte that breaks a sequence is left for the next call.
        for (int calls = 0; in != bytes.data() + i + 1 && calls < 2; ++calls) {
            ky_wchar* out = buffer;
            decoder.Decode(in, bytes.data() + i + 1, out, buffer + 16);
        }
    }
    ky_wchar* out = buffer;
    const int32_t result = decoder.Finish(out, buffer + 16);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    decoder.UnfinishedInput(begin, end);
    EXPECT_EQ(result == kIllegalByteSequence, begin != nullptr);
    return Bytes(begin, end);
}

TEST(UTF8Decoder, FinishNamesTheCutSequenceOnceAndResetForgetsIt) {
    UTF8Decoder decoder(true);
    EXPECT_EQ(CutOffBytes(decoder, {0x41, 0xF0, 0x9F, 0x98}), (Bytes{0xF0, 0x9F, 0x98}));
    ky_wchar units[2];
    ky_wchar* out = units;
    EXPECT_EQ(decoder.Finish(out, units + 2), kFinished) << "reported once";
    // Only the sequence still open counts, not one broken before it.
    EXPECT_EQ(CutOffBytes(decoder, {0xE4, 0xC3}), (Bytes{0xC3}));
    EXPECT_EQ(CutOffBytes(decoder, {0xE4, 0xB8, 0x80}), Bytes());

    const auto openThenReset = [&] {
        const unsigned char lead[] = {0xE3, 0x81};
        const unsigned char* in = lead;
        EXPECT_EQ(decoder.Decode(in, lead + 2, out, units + 2), kInputExhausted);
        decoder.Reset();
    };
    openThenReset();
    EXPECT_EQ(CutOffBytes(decoder, {}), Bytes()) << "nothing left to report";
    openThenReset();
    EXPECT_EQ(test::Decode(decoder, {0x82}), (Trace{Problem(3)})) << "nothing left to complete";
}

TEST(UTF8Decoder, LeavesTheBreakingByteForTheNextCall) {
    UTF8Decoder decoder(true);
    const unsigned char bytes[] = {0xE4, 0xB8, 0x22};
    const unsigned char* in = bytes;
    ky_wchar buffer[4];
    ky_wchar* out = buffer;
    EXPECT_EQ(decoder.Decode(in, bytes + 3, out, buffer + 4), kIllegalByteSequence);
    EXPECT_EQ(in, bytes + 2);
    EXPECT_EQ(out, buffer);
    EXPECT_EQ(decoder.Decode(in, bytes + 3, out, buffer + 4), kInputExhausted);
    ASSERT_EQ(out, buffer + 1);
    EXPECT_EQ(buffer[0], 0x22);
}

TEST(UTF8Decoder, ResetDropsAPendingSequence) {
    UTF8Decoder decoder(true);
    const unsigned char lead[] = {0xE4, 0xB8};
    const unsigned char rest[] = {0x80};
    const unsigned char* in = lead;
    ky_wchar buffer[2];
    ky_wchar* out = buffer;
    EXPECT_EQ(decoder.Decode(in, lead + 2, out, buffer + 2), kInputExhausted);
    decoder.Reset();
    in = rest;
    EXPECT_EQ(decoder.Decode(in, rest + 1, out, buffer + 2), kIllegalByteSequence);
}

struct EncodeCase {
    const char* what;
    Units units;
    Trace withPairs;
    Trace withoutPairs;
};

TEST(UTF8Encoder, Cases) {
    const Trace loneHigh = {0xED, 0xA0, 0x80};
    const EncodeCase cases[] = {
        {"one to three bytes",
         {0x41, 0xE9, 0x4E00},
         {0x41, 0xC3, 0xA9, 0xE4, 0xB8, 0x80},
         {0x41, 0xC3, 0xA9, 0xE4, 0xB8, 0x80}},
        {"pair", {0xD800, 0xDC00}, {0xF0, 0x90, 0x80, 0x80}, {0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}},
        {"lone low surrogate", {0xDC00, 0x41}, {0xED, 0xB0, 0x80, 0x41}, {0xED, 0xB0, 0x80, 0x41}},
        // An unpaired high surrogate is kept, and so is the unit after it.
        {"high surrogate before ASCII",
         {0xD800, 0x41},
         {0xED, 0xA0, 0x80, 0x41},
         {0xED, 0xA0, 0x80, 0x41}},
        {"high surrogate before a pair",
         {0xD800, 0xD800, 0xDC00},
         {0xED, 0xA0, 0x80, 0xF0, 0x90, 0x80, 0x80},
         {0xED, 0xA0, 0x80, 0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}},
        {"high surrogate at the end",
         {0x41, 0xD800},
         {0x41, 0xED, 0xA0, 0x80},
         {0x41, 0xED, 0xA0, 0x80}},
        {"last BMP unit", {0xFFFF}, {0xEF, 0xBF, 0xBF}, {0xEF, 0xBF, 0xBF}},
    };
    for (const EncodeCase& c : cases) {
        for (bool supplementary : {true, false}) {
            const Trace& want = supplementary ? c.withPairs : c.withoutPairs;
            EXPECT_EQ(Encode(supplementary, c.units), want) << c.what;
            for (std::size_t chunk = 1; chunk < c.units.size(); ++chunk)
                EXPECT_EQ(Encode(supplementary, c.units, chunk), want) << c.what << ", " << chunk;
            EXPECT_EQ(Encode(supplementary, c.units, 0, 6), want) << c.what << ", room 6";
            EXPECT_EQ(Encode(supplementary, c.units, 1, 6), want) << c.what << ", 1, room 6";
        }
    }
}

TEST(UTF8Encoder, BudgetCountsAPairAsFourBytes) {
    UTF8Encoder encoder(true);
    const ky_wchar units[] = {0xD800, 0xDC00};
    const ky_wchar* in = units;
    unsigned char buffer[16];
    unsigned char* out = buffer;
    EXPECT_EQ(encoder.Encode(in, units + 2, out, buffer + 16, 3), kBudgetExhausted);
    EXPECT_EQ(out, buffer);
}

// A pending high surrogate is written at the end unless the budget ran out before it: then
// the text was cut there, and nothing more may go out.
TEST(UTF8Encoder, FinishWritesAPendingHighSurrogateWithinTheBudgetOnly) {
    unsigned char buffer[8];
    {
        UTF8Encoder encoder(true);
        const ky_wchar units[] = {0xD800};
        const ky_wchar* in = units;
        unsigned char* out = buffer;
        EXPECT_EQ(encoder.Encode(in, units + 1, out, buffer + 8, -1), kInputExhausted);
        EXPECT_EQ(out, buffer);
        unsigned char* tight = buffer + 6;
        EXPECT_EQ(encoder.Finish(tight, buffer + 8), kOutputFull);
        EXPECT_EQ(encoder.Finish(out, buffer + 8), kFinished);
        EXPECT_EQ(out, buffer + 3);
    }
    {
        UTF8Encoder encoder(true);
        const ky_wchar units[] = {0xD800, 0x41};
        const ky_wchar* in = units;
        unsigned char* out = buffer;
        EXPECT_EQ(encoder.Encode(in, units + 2, out, buffer + 8, 2), kBudgetExhausted);
        EXPECT_EQ(in, units);
        EXPECT_EQ(encoder.Finish(out, buffer + 8), kFinished);
        EXPECT_EQ(out, buffer);
    }
    {
        // Taken while its three bytes fit, so Finish may write it.
        UTF8Encoder encoder(true);
        const ky_wchar units[] = {0xD800};
        const ky_wchar* in = units;
        unsigned char* out = buffer;
        EXPECT_EQ(encoder.Encode(in, units + 1, out, buffer + 8, 3), kInputExhausted);
        EXPECT_EQ(encoder.Finish(out, buffer + 8), kFinished);
        EXPECT_EQ(out, buffer + 3);
    }
}

TEST(UTF8Encoder, BudgetNeverSplitsACharacter) {
    UTF8Encoder encoder(true);
    const ky_wchar units[] = {0x41, 0x4E00};
    unsigned char buffer[16];
    const ky_wchar* in = units;
    unsigned char* out = buffer;
    EXPECT_EQ(encoder.Encode(in, units + 2, out, buffer + 16, 2), kBudgetExhausted);
    EXPECT_EQ(out - buffer, 1);
    EXPECT_EQ(encoder.Encode(in, units + 2, out, buffer + 16, 100), kBudgetExhausted);
    encoder.Reset();
    EXPECT_EQ(encoder.Encode(in, units + 2, out, buffer + 16, 3), kInputExhausted);
    EXPECT_EQ(out - buffer, 4);
}

// Any split of random text, any output room: the same as one whole call.
TEST(UTF8Coders, SplitInputGivesTheSameResult) {
    std::mt19937 random(11);
    Units units(4000);
    for (auto& u : units) {
        const uint32_t pick = random() % 8;
        u = static_cast<ky_wchar>(pick < 3   ? random() & 0x7F
                                  : pick < 5 ? 0xD800 + random() % 0x800
                                             : random());
    }
    Bytes bytes(4000);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random() % 4 == 0 ? random() : 0x80 + random() % 0x40);
    for (bool supplementary : {true, false}) {
        const Trace encoded = Encode(supplementary, units);
        const Trace decoded = Decode(supplementary, bytes);
        for (std::size_t chunk : {1, 2, 3, 5, 1000}) {
            EXPECT_EQ(Encode(supplementary, units, chunk), encoded) << chunk;
            EXPECT_EQ(Decode(supplementary, bytes, chunk), decoded) << chunk;
        }
        EXPECT_EQ(Encode(supplementary, units, 0, 6), encoded);
        EXPECT_EQ(Encode(supplementary, units, 0, 7), encoded);
        EXPECT_EQ(Decode(supplementary, bytes, 0, 2), decoded);
        // Encoding is lossless: decoding the bytes gives the units back.
        Bytes roundTrip(encoded.begin(), encoded.end());
        EXPECT_EQ(Decode(supplementary, roundTrip), AsTrace(units));
    }
}

// Text that mixes ASCII with two- and three-byte characters, and sequences that are odd in it:
// ill-formed, overlong, surrogates, out of range, cut short, and the edges of each length.
const Bytes kMixedText = {0x61, 0xC3, 0xA9, 0xD0, 0xB6, 0xE3, 0x81, 0x82, 0x20,
                          0xE4, 0xB8, 0xAD, 0xD7, 0x90, 0x2E, 0xDF, 0xBF};
const Bytes kOddSequences[] = {
    {0xC0, 0x80},
    {0xC1, 0xBF},
    {0xE0, 0x80, 0x80},
    {0xE0, 0x9F, 0xBF},
    {0xE0, 0xA0, 0x80},
    {0xED, 0x9F, 0xBF},
    {0xED, 0xA0, 0x80},
    {0xED, 0xBF, 0xBF},
    {0xEF, 0xBF, 0xBF},
    {0xF0, 0x9F, 0x98, 0x80},
    {0xF4, 0x90, 0x80, 0x80},
    {0x80},
    {0xBF, 0xBF},
    {0xC3},
    {0xE4, 0xB8},
    {0xF8, 0x88, 0x80, 0x80},
    {0xFF},
    {0xC2, 0x80},
    {0x7F},
};

// Text that mixes ASCII with two- and three-byte characters, as most non-Latin text does: the
// coders take it a block at a time. One odd sequence or unit is put at every place of a span
// longer than two blocks; each result must equal the one of a byte-by-byte (unit-by-unit)
// run, which never takes a block.
TEST(UTF8Coders, OddOneAtEveryPlaceOfMixedText) {
    constexpr std::size_t kSpan = 100;
    const Bytes& background = kMixedText;
    for (const Bytes& o : kOddSequences) {
        for (std::size_t at = 0; at < kSpan; ++at) {
            Bytes bytes;
            for (std::size_t i = 0; bytes.size() < at; ++i)
                bytes.push_back(background[i % background.size()]);
            bytes.insert(bytes.end(), o.begin(), o.end());
            for (std::size_t i = 0; i < 3 * kSpan; ++i)
                bytes.push_back(background[i % background.size()]);
            for (bool supplementary : {true, false}) {
                EXPECT_EQ(Decode(supplementary, bytes), Decode(supplementary, bytes, 1))
                    << test::ByteDump(o) << " at " << at;
            }
        }
    }

    const Units text = {0x61, 0xE9, 0x0436, 0x3042, 0x20, 0x4E2D, 0x05D0, 0x2E, 0x07FF};
    const Units oddUnits[] = {{0xD83D, 0xDE00}, {0xD800}, {0xDBFF, 0x61}, {0xDC00},
                              {0xDFFF, 0xD800}, {0x7F},   {0x80},         {0x07FF},
                              {0x0800},         {0xFFFF}, {0xD7FF},       {0xE000}};
    for (const Units& o : oddUnits) {
        for (std::size_t at = 0; at < kSpan; ++at) {
            Units units;
            for (std::size_t i = 0; units.size() < at; ++i)
                units.push_back(text[i % text.size()]);
            units.insert(units.end(), o.begin(), o.end());
            for (std::size_t i = 0; i < 2 * kSpan; ++i)
                units.push_back(text[i % text.size()]);
            for (bool supplementary : {true, false}) {
                EXPECT_EQ(Encode(supplementary, units), Encode(supplementary, units, 1))
                    << std::hex << o[0] << " at " << std::dec << at;
            }
        }
    }
}

// Strings shorter than a block, cut from mixed text at every byte (between characters and
// inside them), with an odd sequence between two such pieces: each sequence is tested on its
// bytes at once there. Every result, strict or not, in any room, must equal the one of a
// byte-by-byte run.
TEST(UTF8Decoder, ShortStringsAgreeWithByteByByte) {
    VarnelBehavior strict;
    strict.SetStrictUTF8(true);
    VarnelBehavior lenient;
    auto decode = [&](bool on, bool supplementary, const Bytes& bytes, std::size_t chunk,
                      std::size_t room) {
        UTF8Decoder decoder(supplementary);
        decoder.SetBehavior(on ? &strict : &lenient);
        return test::Decode(decoder, bytes, chunk, room);
    };
    constexpr std::size_t kLongest = 20;
    for (const Bytes& o : kOddSequences) {
        for (std::size_t before = 0; before <= kLongest; ++before) {
            for (std::size_t after = 0; after <= kLongest; ++after) {
                Bytes bytes(kMixedText.begin(), kMixedText.begin() + before % kMixedText.size());
                bytes.insert(bytes.end(), o.begin(), o.end());
                for (std::size_t i = 0; i < after; ++i)
                    bytes.push_back(kMixedText[(before + i) % kMixedText.size()]);
                for (bool on : {false, true}) {
                    for (bool supplementary : {true, false}) {
                        for (std::size_t room : {2, 3, 512}) {
                            EXPECT_EQ(decode(on, supplementary, bytes, 0, room),
                                      decode(on, supplementary, bytes, 1, room))
                                << test::ByteDump(bytes) << (on ? " strict" : "") << " room "
                                << room;
                        }
                    }
                }
            }
        }
    }
}

// Every lead and first continuation byte, with a third byte at each edge of the byte classes,
// after a character, as the end of the input and with one more byte after it: a string that
// ends in the sequence, and one read four bytes at a time.
TEST(UTF8Decoder, EveryShortSequenceAgreesWithByteByByte) {
    VarnelBehavior strict;
    strict.SetStrictUTF8(true);
    const unsigned char thirds[] = {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xE0, 0xFF};
    for (bool on : {false, true}) {
        UTF8Decoder whole(true);
        UTF8Decoder byByte(true);
        if (on) {
            whole.SetBehavior(&strict);
            byByte.SetBehavior(&strict);
        }
        for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
            for (unsigned second = 0; second <= 0xFF; ++second) {
                for (unsigned char third : thirds) {
                    // After a character, as the first sequence of a call is tested alone.
                    Bytes bytes = {0xC3, 0xA9, static_cast<unsigned char>(lead),
                                   static_cast<unsigned char>(second), third};
                    for (int more = 0; more < 2; ++more) {
                        whole.Reset();
                        byByte.Reset();
                        ASSERT_EQ(test::Decode(whole, bytes, 0, 4),
                                  test::Decode(byByte, bytes, 1, 4))
                            << test::ByteDump(bytes) << (on ? " strict" : "");
                        bytes.push_back(0x61);
                    }
                }
            }
        }
    }
}

// The encoder's short strings the same way: mixed units cut at every place around an odd one
// (a surrogate alone or paired, the edges of each length), in rooms down to one step.
TEST(UTF8Encoder, ShortStringsAgreeWithUnitByUnit) {
    const Units text = {0x3042, 0x4E2D, 0x61, 0xE9, 0x0436, 0x30AB, 0x20, 0x05D0, 0x2E, 0xFF5E};
    const Units odd[] = {{0xD83D, 0xDE00}, {0xD800}, {0xDBFF, 0x61}, {0xDC00}, {0xDFFF, 0xD800},
                         {0x7F},           {0x80},   {0x07FF},       {0x0800}, {0xFFFF}};
    constexpr std::size_t kLongest = 20;
    for (const Units& o : odd) {
        for (std::size_t before = 0; before <= kLongest; ++before) {
            for (std::size_t after = 0; after <= kLongest; ++after) {
                Units units;
                for (std::size_t i = 0; i < before; ++i)
                    units.push_back(text[i % text.size()]);
                units.insert(units.end(), o.begin(), o.end());
                for (std::size_t i = 0; i < after; ++i)
                    units.push_back(text[(before + i) % text.size()]);
                for (bool supplementary : {true, false}) {
                    for (std::size_t room : {6, 7, 8, 1024}) {
                        EXPECT_EQ(Encode(supplementary, units, 0, room),
                                  Encode(supplementary, units, 1, room))
                            << std::hex << o[0] << std::dec << " after " << before << " room "
                            << room;
                    }
                }
            }
        }
    }
}

// Where one call stops in `room`: the input it took, the output it wrote and its result. With
// `byByte` the input comes a byte (or unit) a call into the same room, up to the first result
// that is not kInputExhausted, which is where the exact loops stop.
template <class Coder, class In, class Out>
std::tuple<std::size_t, std::vector<Out>, int32_t> StopOf(Coder& coder,
                                                          const std::vector<In>& input,
                                                          std::size_t room, bool byByte) {
    std::vector<Out> buffer(room);
    const In* in = input.data();
    const In* const end = in + input.size();
    Out* out = buffer.data();
    int32_t result = kInputExhausted;
    auto call = [&](const In* pieceEnd) {
        if constexpr (std::is_same_v<Coder, UTF8Encoder>) {
            return coder.Encode(in, pieceEnd, out, buffer.data() + room, EncodeBudget::kUnlimited);
        } else {
            return coder.Decode(in, pieceEnd, out, buffer.data() + room);
        }
    };
    if (!byByte) {
        result = call(end);
    } else {
        while (in != end && (result = call(in + 1)) == kInputExhausted) {
        }
    }
    buffer.resize(static_cast<std::size_t>(out - buffer.data()));
    return {static_cast<std::size_t>(in - input.data()), buffer, result};
}

auto DecodeStop(UTF8Decoder& decoder, const Bytes& bytes, std::size_t room, bool byByte) {
    return StopOf<UTF8Decoder, unsigned char, ky_wchar>(decoder, bytes, room, byByte);
}

auto EncodeStop(UTF8Encoder& encoder, const Units& units, std::size_t room, bool byUnit) {
    return StopOf<UTF8Encoder, ky_wchar, unsigned char>(encoder, units, room, byUnit);
}

// Calls `check` with the cuts of `text` repeated, of every length up to `longest` at every
// offset in it, and with each of `odd` inserted at every place of the first `length` elements
// of that repetition, for the lengths up to `longest` in steps of `oddStride`.
template <class Sequence, class Odd, class Check>
void ForEachCutOf(const Sequence& text, const Odd& odd, std::size_t longest, std::size_t oddStride,
                  const Check& check) {
    Sequence cycle;
    while (cycle.size() < 2 * longest)
        cycle.insert(cycle.end(), text.begin(), text.end());
    for (std::size_t length = 0; length <= longest; ++length) {
        for (std::size_t offset = 0; offset < text.size(); ++offset)
            check(Sequence(cycle.begin() + offset, cycle.begin() + offset + length));
    }
    for (const Sequence& o : odd) {
        for (std::size_t length = 0; length <= longest; length += oddStride) {
            for (std::size_t at = 0; at <= length; ++at) {
                Sequence sequence(cycle.begin(), cycle.begin() + length);
                sequence.insert(sequence.begin() + at, o.begin(), o.end());
                check(sequence);
            }
        }
    }
}

// Strings up to a little past a 64-byte load, which the wide steps take masked to the input:
// cut from mixed text at every length and every offset (so they start and end inside a
// sequence too), and with an odd sequence at every place of them. Strict or not, in rooms
// down to the step's own bounds, each must equal a byte-by-byte run.
TEST(UTF8Decoder, StringsOfEveryLengthUpToALoadAgreeWithByteByByte) {
    VarnelBehavior strict;
    strict.SetStrictUTF8(true);
    VarnelBehavior lenient;
    auto check = [&](const Bytes& bytes) {
        const std::size_t n = bytes.size();
        for (bool on : {false, true}) {
            for (bool supplementary : {true, false}) {
                for (std::size_t room :
                     {std::size_t{2}, n / 2 + 1, n, n + 1, n + 2, std::size_t{512}}) {
                    if (room < 2) continue;
                    UTF8Decoder whole(supplementary);
                    UTF8Decoder byByte(supplementary);
                    whole.SetBehavior(on ? &strict : &lenient);
                    byByte.SetBehavior(on ? &strict : &lenient);
                    ASSERT_EQ(test::Decode(whole, bytes, 0, room),
                              test::Decode(byByte, bytes, 1, room))
                        << test::ByteDump(bytes) << (on ? " strict" : "") << " room " << room;
                    whole.Reset();
                    byByte.Reset();
                    ASSERT_EQ(DecodeStop(whole, bytes, room, false),
                              DecodeStop(byByte, bytes, room, true))
                        << test::ByteDump(bytes) << (on ? " strict" : "") << " room " << room;
                }
            }
        }
    };
    ForEachCutOf(kMixedText, kOddSequences, 70, 3, check);
}

// The encoder's strings up to a little past two masked steps of 16 units the same way.
TEST(UTF8Encoder, StringsOfEveryLengthUpToTwoStepsAgreeWithUnitByUnit) {
    // Text with units of three bytes, and text of one- and two-byte units only (Latin,
    // Cyrillic, Hebrew, Arabic), which the steps take another way.
    const Units texts[] = {
        {0x3042, 0x4E2D, 0x61, 0xE9, 0x0436, 0x30AB, 0x20, 0x05D0, 0x2E, 0xFF5E, 0x7F, 0x80, 0x07FF,
         0x0800, 0xFFFF},
        {0x61, 0xE9, 0x0436, 0x20, 0x05D0, 0x2E, 0x07FF, 0x7F, 0x80, 0x0627, 0x00}};
    const Units odd[] = {{0xD83D, 0xDE00}, {0xD800}, {0xDBFF, 0x61}, {0xDC00},
                         {0xDFFF, 0xD800}, {0x0800}, {0xFFFF}};
    auto check = [&](const Units& units) {
        const std::size_t n = units.size();
        for (bool supplementary : {true, false}) {
            // Around the room the whole string needs with the exact loop's six bytes for the
            // last unit, too.
            const std::size_t t = Encode(supplementary, units).size();
            for (std::size_t room : {std::size_t{6}, std::size_t{7}, n * 3 / 2 + 6, t + 4, t + 5,
                                     t + 6, 3 * n + 6, std::size_t{1024}}) {
                if (room < 6) continue;
                ASSERT_EQ(Encode(supplementary, units, 0, room),
                          Encode(supplementary, units, 1, room))
                    << "length " << n << " room " << room;
                UTF8Encoder whole(supplementary);
                UTF8Encoder byUnit(supplementary);
                ASSERT_EQ(EncodeStop(whole, units, room, false),
                          EncodeStop(byUnit, units, room, true))
                    << "length " << n << " room " << room;
            }
        }
    };
    for (const Units& text : texts)
        ForEachCutOf(text, odd, 40, 1, check);
}

}  // namespace
}  // namespace varnel

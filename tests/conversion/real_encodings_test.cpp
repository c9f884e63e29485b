// The converters over the library's own encodings: the default behavior's substitutes, a
// conversion between two byte encodings both ways, the two-stage decoding source, and a
// behavior set on a converter reaching every stage of a variant encoding's chain.
#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/decoding_source.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/conversion/reporting_proxy_source.h>
#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>

#include "reading.h"
#include "support/chunked_sources.h"
#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

using testing::ReadAll;

Bytes EncodeUnits(const Units& units, const ExternalEncoding& to) {
    BufferChar16Source input(units.data(), units.data() + units.size());
    ExternalEncodingConverter converter(input, InternalEncoding::Unicode(), to);
    return ReadAll<unsigned char>(converter);
}

TEST(RealEncodings, DefaultSubstituteIsTheEncodingsOwn) {
    EXPECT_EQ(EncodeUnits({'A', 0x4E00}, ExternalEncoding::ISOLatin1()), (Bytes{0x41, 0x1A}));
    EXPECT_EQ(EncodeUnits({'A', 0x4E00}, ExternalEncoding::IBM037()), (Bytes{0xC1, 0x3F}));
}

// Latin-1 bytes to EBCDIC and back through sources and sinks; é is 0xE9 in Latin-1, 0x51 in
// code page 037.
TEST(RealEncodings, ByteToByteBothWays) {
    const Bytes latin1 = {'H', 0xE9, '!'};
    const Bytes ebcdic = {0xC8, 0x51, 0x5A};
    BufferCharSource input(latin1.data(), latin1.data() + latin1.size());
    ExternalEncodingConverter forth(input, ExternalEncoding::ISOLatin1(),
                                    ExternalEncoding::IBM037());
    EXPECT_EQ(&forth.ActualInputEncoding(), &ExternalEncoding::ISOLatin1());
    EXPECT_EQ(ReadAll<unsigned char>(forth), ebcdic);

    unsigned char storage[8] = {};
    BufferCharSink output(storage, sizeof storage);
    {
        ExternalEncodingConverterSink back(ExternalEncoding::IBM037(),
                                           ExternalEncoding::ISOLatin1(), output);
        back.Put(ebcdic.data(), ebcdic.data() + ebcdic.size());
    }
    EXPECT_EQ(Bytes(output.unsigned_data(), output.unsigned_data() + output.size()), latin1);

    // Bounded output: 11 characters into room for 10.
    unsigned char ten[10];
    BufferCharSink bounded(ten, sizeof ten);
    {
        InternalEncodingConverterSink sink(InternalEncoding::Unicode(),
                                           ExternalEncoding::ISOLatin1(), bounded);
        const Units eleven(11, 'x');
        sink.Put(eleven.data(), eleven.data() + eleven.size());
    }
    EXPECT_EQ(bounded.size(), 10);
    EXPECT_TRUE(bounded.IsTruncated());
}

// A byte stage to Unicode 1.1 units, then Unicode 1.1 to 2.0, owned and reported as one.
TEST(RealEncodings, ReportingProxySourceChainsTwoStagesAndOwnsThem) {
    const auto& latin1 = static_cast<const CodecEncoding&>(ExternalEncoding::ISOLatin1());
    const Bytes bytes = {'a', 0xE9};
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    LinearAllocator heap(nullptr, 0);
    auto* earlier = new DecodingSource(input, latin1, latin1.CreateDecoder(heap),
                                       InternalEncoding::Unicode11());
    Char16Source* later = InternalEncoding::Unicode11().CreateDecodingSource(*earlier, heap);
    ReportingProxySource chain(latin1, later, earlier);
    EXPECT_EQ(&chain.DetectedEncoding(), &latin1);
    EXPECT_EQ(ReadAll<ky_wchar>(chain), (Units{'a', 0xE9}));
}

// What a behavior saw: the kind of each problem and the encodings its record named.
class Recorder final : public VarnelBehavior {
  public:
    struct Seen {
        char kind;  // 'I' illegal bytes, 'R' not in the repertoire
        const TextEncoding* input;
        const TextEncoding* output;
    };
    void HandleIllegalByteRange(const IllegalByteRange& problem) override {
        seen.push_back({'I', &problem.InputEncoding(), &problem.OutputEncoding()});
    }
    void HandleNoCharacterDefinedForCodepoint(
        const NoCharacterDefinedForCodepoint& problem) override {
        seen.push_back({'N', &problem.InputEncoding(), &problem.OutputEncoding()});
    }
    void HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem) override {
        seen.push_back({'R', &problem.InputEncoding(), &problem.OutputEncoding()});
    }
    std::vector<Seen> seen;
};

template <class Unit>
class Collector final : public std::conditional_t<sizeof(Unit) == 1, CharSink, Char16Sink> {
  public:
    void Flush() override {}
    std::vector<Unit> units;

  protected:
    void PutBuffer(const Unit* begin, const Unit* end) override {
        units.insert(units.end(), begin, end);
    }
};

// The UTF-8 variants decode through two stages (bytes to the parent's units, then those to
// Unicode 2.0) owned by a proxy the converter owns in turn. A behavior set on the converter
// after it is built must still reach the byte decoder at the bottom, and, when the output is
// another byte encoding, the encoder of the last stage.
TEST(RealEncodings, SetBehaviorReachesEveryStageOfAVariantChain) {
    // 'a', a continuation byte without a lead, U+3042 (not in Latin-1), 'b'.
    const Bytes bytes = {'a', 0x80, 0xE3, 0x81, 0x82, 'b'};
    const ExternalEncoding* variants[] = {
        &ExternalEncoding::Unicode20UTF8(),
        &ExternalEncoding::Unicode11UTF8(),
        ExternalEncoding::Lookup("Unicode20:BOM:UTF8"),
        ExternalEncoding::Lookup("Unicode11:BOM:UTF8"),
    };
    const ExternalEncoding& latin1 = ExternalEncoding::ISOLatin1();
    const Units decoded = {'a', 0x3042, 'b'};
    for (const ExternalEncoding* variant : variants) {
        ASSERT_NE(variant, nullptr);
        SCOPED_TRACE(variant->Name());
        const TextEncoding* parent = variant->GetParentEncoding();
        auto expectIllegal = [&](const Recorder::Seen& seen) {
            EXPECT_EQ(seen.kind, 'I');
            EXPECT_EQ(seen.input, variant);
            EXPECT_EQ(seen.output, parent) << "the byte stage delivers the parent's units";
        };
        auto expectNotInLatin1 = [&](const Recorder::Seen& seen) {
            EXPECT_EQ(seen.kind, 'R');
            EXPECT_EQ(seen.input, &InternalEncoding::Unicode());
            EXPECT_EQ(seen.output, &latin1);
        };

        Recorder toUnits;
        BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
        InternalEncodingConverter source(input, *variant, InternalEncoding::Unicode());
        source.SetBehavior(&toUnits);
        EXPECT_EQ(ReadAll<ky_wchar>(source), decoded);
        ASSERT_EQ(toUnits.seen.size(), 1u);
        expectIllegal(toUnits.seen[0]);

        Recorder toBytes;
        BufferCharSource again(bytes.data(), bytes.data() + bytes.size());
        ExternalEncodingConverter transcoder(again, *variant, latin1);
        transcoder.SetBehavior(&toBytes);
        EXPECT_EQ(ReadAll<unsigned char>(transcoder), (Bytes{'a', 'b'}));
        ASSERT_EQ(toBytes.seen.size(), 2u);
        expectIllegal(toBytes.seen[0]);
        expectNotInLatin1(toBytes.seen[1]);

        Recorder intoUnits;
        Collector<ky_wchar> units;
        {
            ExternalEncodingConverterSink sink(*variant, InternalEncoding::Unicode(), units);
            sink.SetBehavior(&intoUnits);
            sink.Put(bytes.data(), bytes.data() + bytes.size());
        }
        EXPECT_EQ(units.units, decoded);
        ASSERT_EQ(intoUnits.seen.size(), 1u);
        expectIllegal(intoUnits.seen[0]);

        Recorder intoBytes;
        Collector<unsigned char> out;
        {
            ExternalEncodingConverterSink sink(*variant, latin1, out);
            sink.SetBehavior(&intoBytes);
            sink.Put(bytes.data(), bytes.data() + bytes.size());
        }
        EXPECT_EQ(out.units, (Bytes{'a', 'b'}));
        ASSERT_EQ(intoBytes.seen.size(), 2u);
        expectIllegal(intoBytes.seen[0]);
        expectNotInLatin1(intoBytes.seen[1]);
    }
}

TEST(RealEncodings, SingleByteStreamsAgreeInEveryChunking) {
    Bytes all;
    for (int repeat = 0; repeat < 5; ++repeat) {
        for (int byte = 0; byte < 256; ++byte)
            all.push_back(static_cast<unsigned char>(byte));
    }
    EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(ExternalEncoding::IBM037(), all));
    Units units;
    for (int unit = 0; unit < 1300; ++unit)
        units.push_back(static_cast<ky_wchar>(unit * 7));
    EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(ExternalEncoding::ISOLatin1(), units));
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

struct Refused {};

class Refusing final : public VarnelBehavior {
  public:
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem&) override {
        throw Refused();
    }
};

// Inserts the given bytes as input at every decoding problem, and counts the calls.
// With `marked`, a '<' is inserted as output first.
class Inserting final : public VarnelBehavior {
  public:
    explicit Inserting(const Bytes& inserted, bool marked = false)
        : inserted_(inserted), marked_(marked) {}
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        // Bounds the runaway that the tests below are about, so they fail instead of hanging.
        if (++calls > 50) throw Refused();
        static const ky_wchar kMark[] = {'<'};
        if (marked_) problem.InsertOutput(kMark, kMark + 1);
        problem.InsertInput(inserted_.data(), inserted_.data() + inserted_.size());
    }
    int calls = 0;

  private:
    Bytes inserted_;
    bool marked_;
};

// Regression: input a handler inserts that leaves the decoder inside a sequence used to bring
// the same problem back for ever (the odd last byte of UCS-2 with "?" inserted; a UTF-8 lead
// byte inserted at a broken sequence or at a sequence cut off by the end), and the sink's stall
// guard dropped the rest of the Put where the source went on. What inserted input leaves
// unfinished is a problem inside inserted input, dropped without a report; sources and sinks
// give the same text. Inserted bytes that the following input completes still combine.
TEST(RealEncodings, InsertedInputLeftUnfinishedEndsTheSameInSourcesAndSinks) {
    struct Case {
        const char* encoding;
        Bytes bytes;
        Bytes inserted;
        Units expected;
    };
    const Case cases[] = {
        {"Unicode:UCS-2", {'a', 0, 'b'}, Bytes{'?'}, {'a'}},
        {"UTF-8", Bytes{'a', 0xC3, '"', 'b'}, Bytes{0xC3}, {'a', '"', 'b'}},
        {"UTF-8", Bytes{'a', 0xE3, 0x81}, Bytes{0xE3}, {'a'}},
        {"UTF-8", Bytes{'a', 0x80, 0xA9}, Bytes{0xC3}, {'a', 0xE9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const ExternalEncoding* encoding = ExternalEncoding::Lookup(c.encoding);
        ASSERT_NE(encoding, nullptr);
        Inserting behavior(c.inserted);

        BufferCharSource input(c.bytes.data(), c.bytes.data() + c.bytes.size());
        InternalEncodingConverter converter(input, *encoding, InternalEncoding::Unicode());
        converter.SetBehavior(&behavior);
        try {
            EXPECT_EQ(ReadAll<ky_wchar>(converter), c.expected);
        } catch (const Refused&) {
            ADD_FAILURE() << "the source asked the handler again and again";
        }
        EXPECT_EQ(behavior.calls, 1);

        behavior.calls = 0;
        Collector<ky_wchar> output;
        {
            ExternalEncodingConverterSink sink(*encoding, InternalEncoding::Unicode(), output);
            sink.SetBehavior(&behavior);
            sink.Put(c.bytes.data(), c.bytes.data() + c.bytes.size());
        }
        EXPECT_EQ(output.units, c.expected);
        EXPECT_EQ(behavior.calls, 1);
    }
}

// Whatever a handler inserts, decoding comes to an end, and a source and a sink give the same
// text after the same handler calls, fed whole or one byte at a time. Random short inputs of
// bytes that start, continue and break sequences in each encoding; the handler inserts bytes
// of the same kinds.
TEST(RealEncodings, AnyInsertionEndsAndSourcesAgreeWithSinks) {
    const char* const names[] = {"UTF-8",  "Unicode:UCS-2", "UCS-2", "Shift_JIS",
                                 "EUC-JP", "EUC-KR",        "Big5",  "cp1251"};
    const Bytes insertions[] = {{},           {'?'},  {0xC3}, {0xE3, 0x81}, {0x82},
                                {0x81, 0x40}, {0xA4}, {0x8E}, {0xFF},       {0}};
    const Bytes alphabet = {'a',  '"',  0x00, 0x40, 0x80, 0x81, 0x82, 0x8E, 0x8F,
                            0xA0, 0xA4, 0xA9, 0xC3, 0xE3, 0xED, 0xF0, 0xFE, 0xFF};
    std::mt19937 random(2026);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const ExternalEncoding* encoding = ExternalEncoding::Lookup(name);
        ASSERT_NE(encoding, nullptr);
        for (int trial = 0; trial < 300; ++trial) {
            Bytes bytes(random() % 24);
            for (unsigned char& byte : bytes)
                byte = alphabet[random() % alphabet.size()];
            const Bytes& inserted = insertions[random() % std::size(insertions)];
            const bool marked = random() % 2 == 0;

            std::vector<std::pair<Units, int>> results;
            for (std::size_t chunk : {bytes.size(), std::size_t{1}}) {
                Inserting behavior(inserted, marked);
                testing::ChunkedCharSource input(bytes, chunk);
                InternalEncodingConverter converter(input, *encoding, InternalEncoding::Unicode());
                converter.SetBehavior(&behavior);
                Units read;
                try {
                    read = ReadAll<ky_wchar>(converter);
                } catch (const Refused&) {
                    ADD_FAILURE() << "the source asked the handler again and again";
                }
                results.push_back({read, behavior.calls});
            }
            for (std::size_t chunk : {bytes.size(), std::size_t{1}}) {
                Inserting behavior(inserted, marked);
                Collector<ky_wchar> output;
                {
                    ExternalEncodingConverterSink sink(*encoding, InternalEncoding::Unicode(),
                                                       output);
                    sink.SetBehavior(&behavior);
                    for (std::size_t at = 0; at < bytes.size();
                         at += std::max<std::size_t>(chunk, 1))
                        sink.Put(bytes.data() + at,
                                 bytes.data() +
                                     std::min(bytes.size(), at + std::max<std::size_t>(chunk, 1)));
                    try {
                        sink.Finish();
                    } catch (const Refused&) {
                        ADD_FAILURE() << "the sink asked the handler again and again";
                    }
                }
                results.push_back({output.units, behavior.calls});
            }
            for (std::size_t i = 1; i < results.size(); ++i) {
                EXPECT_EQ(results[i], results[0])
                    << "way " << i << ", " << ::testing::PrintToString(bytes) << " inserting "
                    << ::testing::PrintToString(inserted);
            }
            EXPECT_LE(results[0].second, static_cast<int>(bytes.size()) + 1);
        }
    }
}

// Regression: the transcoding stage behind UCS-2 with a byte-order mark asked its input again
// before publishing what it had converted, so a problem the byte stage refused there (here the
// odd last byte) threw away up to a buffer of units. Everything before the problem comes out.
TEST(RealEncodings, RefusedProblemBehindATranscodingStageKeepsTheUnitsBeforeIt) {
    const ExternalEncoding* ucs2 = ExternalEncoding::Lookup("UCS-2");
    ASSERT_NE(ucs2, nullptr);
    constexpr int kUnits = 700;  // more than one 512-unit buffer
    Bytes bytes = {0xFE, 0xFF};
    for (int i = 0; i < kUnits; ++i) {
        bytes.push_back(0);
        bytes.push_back('a');
    }
    bytes.push_back('b');
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    InternalEncodingConverter converter(input, *ucs2, InternalEncoding::Unicode());
    Refusing refusing;
    converter.SetBehavior(&refusing);
    int refused = 0;
    const Units read = testing::ReadThrough<ky_wchar, Refused>(converter, refused);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(read, Units(kUnits, 'a'));
}

// A buffer sink of the caller's own that watches for truncation: the encoding sink in front of
// it stops at the last whole character that fits (é takes two UTF-8 bytes and does not) and
// says so through the virtual MarkAsTruncated.
class WatchedBufferSink final : public BufferCharSink {
  public:
    using BufferCharSink::BufferCharSink;
    void MarkAsTruncated() override {
        ++marks;
        BufferCharSink::MarkAsTruncated();
    }
    int marks = 0;
};

TEST(RealEncodings, AConverterSinkTellsASubclassedBufferSinkThatItIsFull) {
    unsigned char buffer[4];
    WatchedBufferSink watched(buffer, 4);
    {
        InternalEncodingConverterSink sink(InternalEncoding::Unicode(),
                                           ExternalEncoding::Unicode20UTF8(), watched);
        const ky_wchar text[] = {'a', 'b', 'c', 0x00E9, 'd'};
        sink.Put(text, text + 5);
    }
    EXPECT_EQ(watched.marks, 1);
    EXPECT_TRUE(watched.IsTruncated());
    EXPECT_EQ(std::string(watched.data(), 3), "abc");
    EXPECT_EQ(watched.size(), 3);
}

}  // namespace
}  // namespace varnel

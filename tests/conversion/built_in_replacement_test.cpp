// Under the built-in behavior the converting sources and sinks answer problems in place, without
// a problem record or a handler call, and the coders replace runs of bad input themselves. A
// subclass that only forwards to the built-in handlers gets the records and the calls; both must
// give the same output, for every encoding in both directions, however the input is cut and
// read, with the behavior's settings changed too.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/buffer_sinks.h>

#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

class ForwardingBehavior final : public VarnelBehavior {
  public:
    void HandleIllegalByteRange(const IllegalByteRange& problem) override {
        ++calls;
        VarnelBehavior::HandleIllegalByteRange(problem);
    }
    void HandleNoCharacterDefinedForCodepoint(
        const NoCharacterDefinedForCodepoint& problem) override {
        ++calls;
        VarnelBehavior::HandleNoCharacterDefinedForCodepoint(problem);
    }
    void HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem) override {
        ++calls;
        VarnelBehavior::HandleCharacterNotInRepertoire(problem);
    }
    int calls = 0;
};

// Installed as the default for the streams made during its life.
class DefaultBehaviorScope {
  public:
    explicit DefaultBehaviorScope(VarnelBehavior& behavior)
        : previous_(VarnelBehavior::SetDefaultBehavior(behavior)) {}
    ~DefaultBehaviorScope() { VarnelBehavior::SetDefaultBehavior(previous_); }
    DefaultBehaviorScope(const DefaultBehaviorScope&) = delete;
    DefaultBehaviorScope& operator=(const DefaultBehaviorScope&) = delete;

  private:
    VarnelBehavior* previous_;
};

// Mostly bad bytes: long runs of high bytes, lead bytes that ASCII or another lead breaks,
// sequences cut short or running long, with a little ASCII and well-formed UTF-8 between.
testing::Bytes InvalidHeavyBytes(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> high(0x80, 0xFF);
    std::uniform_int_distribution<int> continuation(0x80, 0xBF);
    std::uniform_int_distribution<int> length(1, 40);
    testing::Bytes bytes;
    while (bytes.size() < 2600) {
        const int kind = pick(random);
        const int count = length(random);
        for (int i = 0; i < count; ++i) {
            if (kind < 45) {
                bytes.push_back(static_cast<unsigned char>(high(random)));
            } else if (kind < 60) {
                bytes.push_back(static_cast<unsigned char>(continuation(random)));
            } else if (kind < 75) {
                // A lead byte and fewer or more continuation bytes than it asks for.
                bytes.push_back(static_cast<unsigned char>(0xC0 + pick(random) % 64));
                for (int c = pick(random) % 7; c > 0; --c)
                    bytes.push_back(static_cast<unsigned char>(continuation(random)));
            } else if (kind < 88) {
                bytes.push_back(static_cast<unsigned char>(0x20 + pick(random) % 95));
            } else {
                const unsigned char ideograph[] = {0xE4, 0xB8, 0x80, 0xC3, 0xA9,
                                                   0xF0, 0x90, 0x80, 0x80};
                bytes.insert(bytes.end(), ideograph, ideograph + sizeof ideograph);
            }
        }
    }
    return bytes;
}

// Built-in behaviors with settings that change what decoders do (strict UTF-8, the forced
// direct set of the table decoders), each against a forwarding subclass set up alike.
void Configure(VarnelBehavior& behavior, int setting) {
    if (setting == 1) behavior.SetStrictUTF8(true);
    if (setting == 2) behavior.SetForcedDirectMapping();
}

// How a test reads a conversion: `chunk` bytes or units a range (0: whole), `take` units or
// bytes a read (0: all there are).
struct Reading {
    std::size_t chunk;
    std::size_t take;
};

// Converts `input` through a source read as `reading` says and through a sink, under the
// forwarding behavior and under the built-in one: the two must give the same text each way.
template <typename Input, typename ThroughSource, typename ThroughSink>
void ExpectBuiltInEqualsForwarding(VarnelBehavior& builtIn, VarnelBehavior& forwarding,
                                   const Input& input, const Reading& reading,
                                   ThroughSource throughSource, ThroughSink throughSink) {
    decltype(throughSink(input, reading.chunk)) expected, expectedFromSink;
    {
        DefaultBehaviorScope scope(forwarding);
        expected = throughSource(input, reading.chunk, reading.take);
        expectedFromSink = throughSink(input, reading.chunk);
    }
    decltype(expected) actual, actualFromSink;
    {
        DefaultBehaviorScope scope(builtIn);
        actual = throughSource(input, reading.chunk, reading.take);
        actualFromSink = throughSink(input, reading.chunk);
    }
    ASSERT_EQ(actual, expected) << "chunk " << reading.chunk << " take " << reading.take;
    ASSERT_EQ(actualFromSink, expectedFromSink) << "chunk " << reading.chunk;
}

TEST(BuiltInReplacement, EqualsAForwardingSubclassForEveryEncodingCutAndRead) {
    // Whole, a byte a range, ranges around the 512-unit buffer, and one unit a read.
    const Reading readings[] = {{0, 0}, {1, 0}, {3, 0}, {511, 0}, {1000, 0}, {0, 1}, {7, 1}};
    const testing::Bytes inputs[] = {InvalidHeavyBytes(7), InvalidHeavyBytes(1999)};
    for (int setting = 0; setting < 3; ++setting) {
        VarnelBehavior builtIn;
        ForwardingBehavior forwarding;
        Configure(builtIn, setting);
        Configure(forwarding, setting);
        for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
            const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
            if (!encoding.IsValidForInput()) continue;
            SCOPED_TRACE(encoding.Name());
            SCOPED_TRACE(setting);
            for (const testing::Bytes& bytes : inputs) {
                for (const Reading& reading : readings) {
                    ExpectBuiltInEqualsForwarding(
                        builtIn, forwarding, bytes, reading,
                        [&](const testing::Bytes& in, std::size_t chunk, std::size_t take) {
                            return testing::DecodeThroughSource(encoding, in, chunk, take);
                        },
                        [&](const testing::Bytes& in, std::size_t chunk) {
                            return testing::DecodeThroughSink(encoding, in, chunk);
                        });
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// Bad input answered in place decodes alike however it is cut: one byte a range, around the
// buffer sizes, cut in two, read a unit at a time; sources and sinks agree.
TEST(BuiltInReplacement, InvalidHeavyInputDecodesAlikeInEveryChunking) {
    const testing::Bytes bytes = InvalidHeavyBytes(2024);
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
        if (!encoding.IsValidForInput() || testing::DecidesOnArrival(encoding)) continue;
        SCOPED_TRACE(encoding.Name());
        EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding, bytes));
    }
}

// Mostly units that most encodings cannot hold: runs of arbitrary BMP units, with ASCII,
// Latin-1, kana, ideographs, Hangul and lone surrogates between, so that stateful encoders are
// often inside a shifted run when a unit fails.
testing::Units UnencodableHeavyUnits(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> any(0, 0xFFFF);
    std::uniform_int_distribution<int> length(1, 30);
    const ky_wchar firsts[] = {0x20, 0xA0, 0x3041, 0x4E00, 0xAC00, 0xD800};
    const int spans[] = {0x5F, 0x60, 0x56, 0x200, 0x400, 0x800};
    testing::Units units;
    while (units.size() < 2600) {
        const int kind = pick(random);
        const int count = length(random);
        for (int i = 0; i < count; ++i) {
            if (kind < 40) {
                units.push_back(static_cast<ky_wchar>(any(random)));
                continue;
            }
            const int family = kind % 6;
            units.push_back(
                static_cast<ky_wchar>(firsts[family] + pick(random) * 97 % spans[family]));
        }
    }
    return units;
}

// Settings that change the answer or what encoders do: a substitute of three bytes, an empty
// one (the character vanishes), the forced direct set.
void ConfigureEncoding(VarnelBehavior& behavior, int setting) {
    if (setting == 1) behavior.SetExternalSubstitute("<?>");
    if (setting == 2) behavior.SetExternalSubstitute("");
    if (setting == 3) behavior.SetForcedDirectMapping();
}

TEST(BuiltInReplacement, EncodingEqualsAForwardingSubclassForEveryEncodingCutAndRead) {
    const Reading readings[] = {{0, 0}, {1, 0}, {3, 0}, {511, 0}, {1000, 0}, {0, 1}, {7, 3}};
    const testing::Units inputs[] = {UnencodableHeavyUnits(11), UnencodableHeavyUnits(2025)};
    for (int setting = 0; setting < 4; ++setting) {
        VarnelBehavior builtIn;
        ForwardingBehavior forwarding;
        ConfigureEncoding(builtIn, setting);
        ConfigureEncoding(forwarding, setting);
        for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
            const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
            if (!encoding.IsValidForOutput()) continue;
            SCOPED_TRACE(encoding.Name());
            SCOPED_TRACE(setting);
            for (const testing::Units& units : inputs) {
                for (const Reading& reading : readings) {
                    ExpectBuiltInEqualsForwarding(
                        builtIn, forwarding, units, reading,
                        [&](const testing::Units& in, std::size_t chunk, std::size_t take) {
                            return testing::EncodeThroughSource(encoding, in, chunk, take);
                        },
                        [&](const testing::Units& in, std::size_t chunk) {
                            return testing::EncodeThroughSink(encoding, in, chunk);
                        });
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// A bounded output is the encoder's budget: there the substitute goes through the output sink,
// which keeps what fits and marks the rest cut off, in place as through a handler.
TEST(BuiltInReplacement, EncodingIntoBoundedOutputEqualsAForwardingSubclass) {
    const testing::Units units = UnencodableHeavyUnits(5);
    const testing::Units head(units.begin(), units.begin() + 120);
    for (int setting = 0; setting < 2; ++setting) {
        VarnelBehavior builtIn;
        ForwardingBehavior forwarding;
        ConfigureEncoding(builtIn, setting);
        ConfigureEncoding(forwarding, setting);
        for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
            const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
            if (!encoding.IsValidForOutput()) continue;
            SCOPED_TRACE(encoding.Name());
            for (std::size_t room = 0; room <= 80; room += 7) {
                const auto encode = [&](VarnelBehavior& behavior, bool& truncated) {
                    std::vector<unsigned char> storage(room + 1);
                    BufferCharSink output(storage.data(), static_cast<int32_t>(room));
                    {
                        InternalEncodingConverterSink sink(InternalEncoding::Unicode(), encoding,
                                                           output);
                        sink.SetBehavior(&behavior);
                        sink.Put(head.data(), head.data() + head.size());
                    }
                    truncated = output.IsTruncated();
                    return testing::Bytes(output.unsigned_data(),
                                          output.unsigned_data() + output.size());
                };
                bool truncated = false;
                bool expectedTruncated = false;
                const testing::Bytes expected = encode(forwarding, expectedTruncated);
                EXPECT_EQ(encode(builtIn, truncated), expected) << "room " << room;
                EXPECT_EQ(truncated, expectedTruncated) << "room " << room;
            }
        }
    }
}

// The UTF-8 runs replaced inside the decoder keep one replacement per problem the subclass is
// told of, and the fixture shows the forms that must stay problems of their own.
TEST(BuiltInReplacement, UTF8KeepsOneReplacementPerProblem) {
    const ExternalEncoding& utf8 = *ExternalEncoding::Lookup("UTF-8");
    const testing::Bytes bytes = InvalidHeavyBytes(42);
    ForwardingBehavior forwarding;
    testing::Units forwarded;
    {
        DefaultBehaviorScope scope(forwarding);
        forwarded = testing::DecodeThroughSource(utf8, bytes, 0);
    }
    const testing::Units replaced = testing::DecodeThroughSource(utf8, bytes, 0);
    ASSERT_EQ(replaced, forwarded);
    int replacements = 0;
    for (ky_wchar unit : replaced)
        replacements += unit == 0xFFFD;
    EXPECT_GT(forwarding.calls, 500);
    EXPECT_EQ(replacements, forwarding.calls);

    // A stray continuation byte; a lead broken by ASCII, which stays; a lead broken by a lead;
    // an overlong form; a five-byte form above U+10FFFF; a lead cut off by the end.
    const testing::Bytes fixture = {0x80, 0xC3, 'A',  0xE4, 0xC3, 0xA9, 0xC0, 0x80,
                                    0xF8, 0x88, 0x80, 0x80, 0x80, 0xE4, 0xB8};
    const testing::Units expected = {0xFFFD, 0xFFFD, 'A', 0xFFFD, 0xE9, 0xFFFD, 0xFFFD, 0xFFFD};
    EXPECT_EQ(testing::DecodeThroughSource(utf8, fixture, 0), expected);
}

}  // namespace
}  // namespace varnel

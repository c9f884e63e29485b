// The four public converters: their stages, pass-through cases, finishing, budgets, and the
// behavior reaching every state object.
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include <varnel/streams/buffer_sinks.h>

#include "support/streaming_equivalence.h"
#include "toy_fixture.h"

namespace varnel {
namespace testing {
namespace {

static_assert(!std::is_copy_constructible_v<ExternalEncodingConverter> &&
                  !std::is_copy_assignable_v<ExternalEncodingConverter> &&
                  !std::is_copy_constructible_v<InternalEncodingConverter> &&
                  !std::is_copy_constructible_v<ExternalEncodingConverterSink> &&
                  !std::is_copy_constructible_v<InternalEncodingConverterSink>,
              "a copied converter would delete its stages twice");

// The toy codec that cannot encode, like an auto-detect encoding.
class DecodeOnly final : public CodecEncoding {
  public:
    explicit DecodeOnly(const ToyCodec& toy)
        : CodecEncoding(TextEncodingID(4), kNames, nullptr, 0), toy_(toy) {}
    bool IsValidForOutput() const override { return false; }
    bool IsByteOriented() const override { return true; }
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override {
        return toy_.CreateDecoder(allocator);
    }
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override {
        return toy_.CreateEncoder(allocator);
    }
    CharSource* CreateEncodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Sink* CreateEncodingSink(CharSink&, VarnelAllocator&) const override { return nullptr; }

  private:
    static constexpr const char* kNames[] = {"DecodeOnly", nullptr};
    const ToyCodec& toy_;
};

using Converters = ToyFixture;

TEST_F(Converters, SameEncodingSourcePassesBytesThroughUntouched) {
    const Bytes bytes = {'a', 0x80, 0xFF, 0x0E, 0x41, 0x81};
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    ExternalEncodingConverter converter(input, toy, toy);
    EXPECT_EQ(&converter.ActualInputEncoding(), &toy);
    EXPECT_EQ(ReadAll<unsigned char>(converter), bytes);
    EXPECT_TRUE(toy.Log().decoders.empty()) << "no stage is made";
}

// The sink always decodes and encodes again: illegal bytes are replaced, and destroying it
// finishes the front stage into the later one and that one into the output (here the closing
// shift-in of the shifted run).
TEST_F(Converters, SameEncodingSinkDecodesAndEncodesAgain) {
    const Bytes bytes = {'a', 0x80, 0x0E, 0x41};
    ByteSink output;
    {
        ExternalEncodingConverterSink converter(toy, toy, output);
        converter.Put(bytes.data(), bytes.data() + bytes.size());
        // U+FFFD is not in the toy repertoire, so the illegal byte comes out as 0x1A.
        EXPECT_EQ(output.units, (Bytes{'a', 0x1A, 0x0E, 0x41}));
        converter.Flush();
        EXPECT_EQ(output.flushes, 1);
    }
    EXPECT_EQ(output.units, (Bytes{'a', 0x1A, 0x0E, 0x41, 0x0F}));
}

// The later stage goes first: the encoding stage of a source, the front (decoding) stage of
// a sink, which must finish into the later one while it still exists.
TEST_F(Converters, StagesAreDeletedLaterStageFirst) {
    ToyCodec other(TextEncodingID(6), &toy.Log());
    std::vector<char>& destroyed = toy.Log().destroyed;
    const Bytes bytes = B("ab");
    {
        BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
        ExternalEncodingConverter source(input, toy, other);
    }
    EXPECT_EQ(destroyed, (std::vector<char>{'E', 'D'}));

    destroyed.clear();
    ByteSink output;
    { ExternalEncodingConverterSink sink(toy, other, output); }
    EXPECT_EQ(destroyed, (std::vector<char>{'D', 'E'}));
}

TEST_F(Converters, EncodingSourceClosesTheShiftAtTheEnd) {
    EXPECT_EQ(Encode({'a', 0x141, 0x142}), (Bytes{'a', 0x0E, 0x41, 0x42, 0x0F}));
    EXPECT_EQ(Encode({0x141, 0x201, 'z'}), (Bytes{0x0E, 0x41, 0x0F, 0x81, 0x01, 'z'}));
}

TEST_F(Converters, UnicodeToUnicodePassesUnitsThrough) {
    const Units units = {'a', 0xFFFF, 0xD800, 0};
    BufferChar16Source input(units.data(), units.data() + units.size());
    InternalEncodingConverter converter(input, Unicode(), Unicode());
    EXPECT_EQ(ReadAll<ky_wchar>(converter), units);

    UnitSink output;
    {
        InternalEncodingConverterSink sink(Unicode(), Unicode(), output);
        sink.Put(units.data(), units.data() + units.size());
    }
    EXPECT_EQ(output.units, units);
}

TEST_F(Converters, AnOutputEncodingThatCannotEncodeIsRefused) {
    DecodeOnly decodeOnly(toy);
    const Bytes bytes = B("abc");
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    try {
        ExternalEncodingConverter converter(input, toy, decodeOnly);
        FAIL() << "no exception";
    } catch (const InvalidOutputEncoding& error) {
        EXPECT_STREQ(error.what(), "Invalid output encoding: DecodeOnly");
        EXPECT_EQ(&error.GetEncoding(), &decodeOnly);
        const InvalidOutputEncoding copy(error);
        EXPECT_STREQ(copy.what(), error.what());
    }
    ASSERT_EQ(toy.Log().decoders.size(), 1u) << "the decoding stage was made, then deleted";
    EXPECT_EQ(toy.Log().destroyed, (std::vector<char>{'D'}));

    ByteSink bytesOut;
    EXPECT_THROW(ExternalEncodingConverterSink(toy, decodeOnly, bytesOut), InvalidOutputEncoding);
    EXPECT_THROW(InternalEncodingConverterSink(Unicode(), decodeOnly, bytesOut),
                 InvalidOutputEncoding);
    const Units units = {'a'};
    BufferChar16Source units16(units.data(), units.data() + 1);
    EXPECT_THROW(ExternalEncodingConverter(units16, Unicode(), decodeOnly), InvalidOutputEncoding);

    // Decoding with it is fine, and passing it through to itself needs no encoder.
    BufferCharSource again(bytes.data(), bytes.data() + bytes.size());
    ExternalEncodingConverter passThrough(again, decodeOnly, decodeOnly);
    EXPECT_EQ(ReadAll<unsigned char>(passThrough), bytes);
    BufferCharSource third(bytes.data(), bytes.data() + bytes.size());
    ExternalEncodingConverter toToy(third, decodeOnly, toy);
    EXPECT_EQ(&toToy.ActualInputEncoding(), &decodeOnly);
    EXPECT_EQ(ReadAll<unsigned char>(toToy), bytes);
}

// The sink's output capacity is the encoder's budget: only whole characters are stored, and
// once one does not fit the output is marked truncated and the rest dropped.
TEST_F(Converters, EncodingIntoABoundedSinkStopsAtWholeCharacters) {
    struct Case {
        Units input;
        int capacity;
        Bytes stored;
        bool truncated;
    };
    const Case cases[] = {
        {Units(11, 'a'), 10, Bytes(10, 'a'), true},
        {Units(3000, 'a'), 5000, Bytes(3000, 'a'), false},
        {Units(10, 'a'), 10, Bytes(10, 'a'), false},
        {{'a', 'b', 0x201}, 3, B("ab"), true},
        {{'a', 0x141}, 2, B("a"), true},  // shift-out and the byte go together or not at all
        // The closing shift-in that Finish owes no longer fits: the buffer sink cuts it.
        {{'a', 0x141}, 3, {'a', 0x0E, 0x41}, true},
        {{'a', 0x141}, 4, {'a', 0x0E, 0x41, 0x0F}, false},
        {{0x201, 'z'}, 0, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> storage(c.capacity + 1, 0xEE);
        BufferCharSink output(storage.data(), c.capacity);
        {
            InternalEncodingConverterSink converter(Unicode(), toy, output);
            converter.Put(c.input.data(), c.input.data() + c.input.size());
            converter.Put(c.input.data(), c.input.data() + (c.truncated ? c.input.size() : 0));
        }
        EXPECT_EQ(Bytes(output.unsigned_data(), output.unsigned_data() + output.size()), c.stored)
            << "capacity " << c.capacity;
        EXPECT_EQ(output.IsTruncated(), c.truncated) << "capacity " << c.capacity;
    }
}

// One behavior for the whole chain: the converter passes it to every stage and every state
// object, and at construction each took the default in force then.
TEST_F(Converters, SetBehaviorReachesEveryStateObject) {
    VarnelBehavior mine;
    VarnelBehavior* previous = VarnelBehavior::SetDefaultBehavior(mine);
    const Bytes bytes = B("abc");
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    ExternalEncodingConverter converter(input, toy, toy2);
    VarnelBehavior::SetDefaultBehavior(previous);

    ASSERT_EQ(toy.Log().decoders.size(), 1u);
    ASSERT_EQ(toy2.Log().encoders.size(), 1u);
    auto* decoder = static_cast<const ToyDecoder*>(toy.Log().decoders[0]);
    auto* encoder = static_cast<const ToyEncoder*>(toy2.Log().encoders[0]);
    EXPECT_EQ(decoder->GetBehavior(), &mine);
    EXPECT_EQ(encoder->GetBehavior(), &mine);
    EXPECT_EQ(converter.GetBehavior(), &mine) << "taken over from the last stage";

    VarnelBehavior other;
    EXPECT_EQ(converter.SetBehavior(&other), &mine);
    EXPECT_EQ(decoder->GetBehavior(), &other);
    EXPECT_EQ(encoder->GetBehavior(), &other);
    converter.SetBehavior(nullptr);
    EXPECT_EQ(decoder->GetBehavior(), VarnelBehavior::GetDefaultBehavior());

    ByteSink output;
    ExternalEncodingConverterSink sink(toy, toy2, output);
    sink.SetBehavior(&other);
    EXPECT_EQ(static_cast<const ToyDecoder*>(toy.Log().decoders[1])->GetBehavior(), &other);
    EXPECT_EQ(static_cast<const ToyEncoder*>(toy2.Log().encoders[1])->GetBehavior(), &other);
}

TEST_F(Converters, ToyCodecStreamsAgreeInEveryChunking) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes;
    for (int i = 0; i < 3000; ++i) {
        // Mostly ASCII and the codec's special bytes, so sequences and shifts are frequent.
        const int pick = byte(random);
        bytes.push_back(static_cast<unsigned char>(pick < 64    ? 0x81
                                                   : pick < 96  ? 0x0E
                                                   : pick < 128 ? 0x0F
                                                                : byte(random)));
    }
    EXPECT_TRUE(DecodesAlikeInEveryChunking(toy, bytes));

    Units units;
    for (int i = 0; i < 3000; ++i) {
        const int pick = byte(random);
        units.push_back(static_cast<ky_wchar>(pick < 80    ? 'a' + pick % 26
                                              : pick < 160 ? 0x120 + pick % 96
                                              : pick < 240 ? 0x200 + pick
                                                           : 0x4E00 + pick));
    }
    EXPECT_TRUE(EncodesAlikeInEveryChunking(toy, units));
}

}  // namespace
}  // namespace testing
}  // namespace varnel

// The UCS-2 byte stage, driven directly: byte orders, the mark in the first two bytes, odd
// bytes, and split input.
#include <varnel/encodings/ucs2_decoder.h>
#include <varnel/encodings/ucs2_encoder.h>

#include <gtest/gtest.h>

#include "support/coder_driver.h"

namespace varnel {
namespace {

using test::Trace;

// Every row goes through four fresh decoders: three differ in the chunk size handed to the driver,
// the fourth has room for one unit at a time. A row therefore checks both the decoding and that
// stopping and resuming changes nothing.
TEST(UCS2Decoder, MarksAndOrders) {
    struct Case {
        const char* what;
        bool bigEndian;
        std::vector<unsigned char> bytes;
        Trace expected;
    };
    // The same two bytes read differently by order: 00 41 with a little-endian default puts 0x41
    // in the high half and gives 0x4100, while a leading FE FF switches that decoder to big-endian
    // and gives 0x41. The mark itself yields no unit, so a mark alone gives an empty trace.
    const Case cases[] = {
        {"big-endian mark on a little-endian default", false, {0xFE, 0xFF, 0x00, 0x41}, {0x41}},
        {"little-endian default", false, {0x41, 0x00}, {0x41}},
        {"no mark, default order", false, {0x00, 0x41}, {0x4100}},
        {"little-endian mark on a big-endian default", true, {0xFF, 0xFE, 0x41, 0x00}, {0x41}},
        {"big-endian default", true, {0x00, 0x41, 0x4E, 0x00}, {0x41, 0x4E00}},
        // Only the first two bytes can be a mark.
        {"second mark is a character", true, {0xFE, 0xFF, 0xFE, 0xFF, 0x00, 0x41}, {0xFEFF, 0x41}},
        {"odd byte reported by Finish", true, {0x00, 0x41, 0x00}, {0x41, test::Problem(3)}},
        {"surrogates as they are", true, {0xD8, 0x00, 0xDC, 0x00}, {0xD800, 0xDC00}},
        {"mark after the first pair", false, {0x41, 0x00, 0xFF, 0xFE}, {0x41, 0xFEFF}},
        {"mark alone", false, {0xFF, 0xFE}, {}},
        {"one byte", true, {0xFE}, {test::Problem(3)}},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {0, 1, 3}) {
            // The decoder must be new for each pass. It keeps the order taken from a mark and the
            // fact that the first two bytes are past, so a reused one would read the next mark as
            // a character.
            UCS2Decoder decoder(c.bigEndian);
            EXPECT_EQ(test::Decode(decoder, c.bytes, chunk), c.expected) << c.what;
        }
        UCS2Decoder decoder(c.bigEndian);
        EXPECT_EQ(test::Decode(decoder, c.bytes, 0, 1), c.expected) << c.what << ", room 1";
    }
}

TEST(UCS2Decoder, ResetLooksForTheMarkAgain) {
    UCS2Decoder decoder(true);
    // This input leaves two things behind: little-endian order from the mark and the pending byte
    // 0x42. If Reset kept the order, the next 00 41 would come out as 0x4100; it must fall back to
    // the constructor's big-endian default.
    EXPECT_EQ(test::Decode(decoder, {0xFF, 0xFE, 0x41, 0x00, 0x42}),
              (Trace{0x41, test::Problem(3)}));
    decoder.Reset();
    EXPECT_EQ(test::Decode(decoder, {0x00, 0x41}), (Trace{0x41}));
    decoder.Reset();
    EXPECT_EQ(test::Decode(decoder, {0xFE, 0xFF, 0x00, 0x41}), (Trace{0x41}));
}

TEST(UCS2Decoder, FinishNamesTheOddByteOnceAndResetForgetsIt) {
    UCS2Decoder decoder(false);
    const unsigned char bytes[] = {0x41, 0x00, 0x42};
    const unsigned char* in = bytes;
    ky_wchar buffer[4];
    ky_wchar* out = buffer;
    // Decode takes all three bytes, although only two make a unit. The third is held inside the
    // decoder, which is why the result is kInputExhausted and the problem waits for Finish.
    EXPECT_EQ(decoder.Decode(in, bytes + 3, out, buffer + 4), kInputExhausted);
    EXPECT_EQ(decoder.Finish(out, buffer + 4), kIllegalByteSequence);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    // The held byte can still be read after Finish has reported it, so a caller can name the bytes
    // at fault.
    decoder.UnfinishedInput(begin, end);
    ASSERT_EQ(end - begin, 1);
    EXPECT_EQ(*begin, 0x42);
    EXPECT_EQ(decoder.Finish(out, buffer + 4), kFinished) << "reported once";
    EXPECT_EQ(out, buffer + 1);

    in = bytes + 2;
    // The odd byte is fed again without a Reset in between, so decoding can go on after a Finish.
    // The Reset that follows then has a pending byte to drop.
    EXPECT_EQ(decoder.Decode(in, bytes + 3, out, buffer + 4), kInputExhausted);
    decoder.Reset();
    decoder.UnfinishedInput(begin, end);
    EXPECT_EQ(begin, nullptr);
    EXPECT_EQ(decoder.Finish(out, buffer + 4), kFinished) << "the pending byte is forgotten";
}

TEST(UCS2Encoder, OrdersRoomAndBudget) {
    UCS2Encoder little(false);
    UCS2Encoder big(true);
    EXPECT_EQ(test::Encode(little, {0x41, 0xD800}), (Trace{0x41, 0x00, 0x00, 0xD8}));
    EXPECT_EQ(test::Encode(big, {0x41, 0xFEFF}), (Trace{0x00, 0x41, 0xFE, 0xFF}));
    EXPECT_EQ(test::Encode(big, {0x41, 0x42, 0x43}, 1, 2), (Trace{0, 0x41, 0, 0x42, 0, 0x43}));

    const ky_wchar units[] = {0x41, 0x42};
    unsigned char buffer[4];
    const ky_wchar* in = units;
    unsigned char* out = buffer;
    // One byte of room cannot take a two-byte unit, so nothing is written or consumed, and the
    // budget of -1 does not stop the call first.
    EXPECT_EQ(big.Encode(in, units + 2, out, buffer + 1, -1), kOutputFull);
    // A budget of 3 covers one unit of two bytes; the byte left over is too little for the second.
    // So out moves by 2, in by 1, and no half unit is written.
    EXPECT_EQ(big.Encode(in, units + 2, out, buffer + 4, 3), kBudgetExhausted);
    EXPECT_EQ(out - buffer, 2);
    EXPECT_EQ(in, units + 1);
    big.Reset();
    // The budget of 2 exactly fits the last unit. With input and budget used up together, the
    // answer is kInputExhausted.
    EXPECT_EQ(big.Encode(in, units + 2, out, buffer + 4, 2), kInputExhausted);
}

}  // namespace
}  // namespace varnel

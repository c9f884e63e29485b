/*
 * Checks how a byte grammar turns byte sequences into dense code numbers. Building a ByteGrammar
 * writes mult and base into the record array it is given, so the tests that use gb2312 share and
 * refill one array. Step then walks a sequence byte by byte with a caller-owned state, while the
 * IndexOf queries answer for a whole sequence at once.
 */
#include <varnel/encodings/byte_grammar.h>

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Two bytes A1-FE A1-FE, everything else one byte except 0xFF... as in GB 2312: 0x00-0xA0 and
// 0xFF single, 0xA1-0xFE lead into a trail state of 0xA1-0xFE.
ByteGrammarRecord gb2312[] = {
    {0, ByteGrammar::kFinal, 0, 0, 0},     {161, ByteGrammar::kLead, 4, 0, 0},
    {255, ByteGrammar::kFinal, 0, 0, 0},   {256, ByteGrammar::kIllegal, 0, 0, 0},
    {0, ByteGrammar::kIllegal, 0, 0, 0},   {161, ByteGrammar::kFinal, 0, 0, 0},
    {255, ByteGrammar::kIllegal, 0, 0, 0}, {256, ByteGrammar::kIllegal, 0, 0, 0},
};

TEST(ByteGrammar, DenseNumberingOfTheTwoByteExample) {
    ByteGrammar grammar(gb2312);
    EXPECT_EQ(grammar.CountCodes(), 8998u);
    EXPECT_EQ(grammar.CountRecords(), 8u);
    EXPECT_TRUE(grammar.HasLeadBytes());
    // Lead byte b contributes base + b * mult: -14973 + 161 * 94 = 161, the first number after the
    // 161 single bytes 0x00-0xA0. The pairs fill 94 * 94 = 8836 numbers, so 0xFF gets 8742 + 255 =
    // 8997, the last of 8998.
    EXPECT_EQ(gb2312[1].mult, 94);
    EXPECT_EQ(gb2312[1].base, -14973);
    EXPECT_EQ(gb2312[2].base, 8742);

    ByteGrammarState state;
    uint32_t code = 0;
    EXPECT_EQ(grammar.Step(state, 0xA1, code), ByteGrammar::kLead);
    EXPECT_FALSE(state.Initial());
    EXPECT_EQ(grammar.Step(state, 0xA1, code), ByteGrammar::kFinal);
    EXPECT_EQ(code, 161u);
    EXPECT_TRUE(state.Initial());
    EXPECT_EQ(grammar.Step(state, 0xFE, code), ByteGrammar::kLead);
    EXPECT_EQ(grammar.Step(state, 0xFE, code), ByteGrammar::kFinal);
    EXPECT_EQ(code, 161u + 94 * 94 - 1);
    EXPECT_EQ(grammar.Step(state, 0xFF, code), ByteGrammar::kFinal);
    EXPECT_EQ(code, 8997u);
    // An illegal trail byte returns to the initial state.
    EXPECT_EQ(grammar.Step(state, 0xB0, code), ByteGrammar::kLead);
    EXPECT_EQ(grammar.Step(state, 0x41, code), ByteGrammar::kIllegal);
    EXPECT_TRUE(state.Initial());
}

TEST(ByteGrammar, BuildingTwiceGivesTheSameNumbering) {
    ByteGrammar first(gb2312);
    // The second build starts from records whose mult and base are already filled in, and must not
    // add to them.
    ByteGrammar second(gb2312);
    EXPECT_EQ(second.CountCodes(), first.CountCodes());
    EXPECT_EQ(gb2312[1].base, -14973);
}

TEST(ByteGrammar, WholeSequenceQueries) {
    ByteGrammar grammar(gb2312);
    const unsigned char twoBytes[] = {0xB0, 0xA1, 0x41};
    uint32_t code = 0;
    // The result is the length of the first whole sequence, so the trailing 0x41 is left over; 0
    // means there is none. The code is 161 + 15 * 94 = 1571.
    EXPECT_EQ(grammar.IndexOfSequence(twoBytes, twoBytes + 3, code), 2u);
    EXPECT_EQ(code, 161u + (0xB0 - 0xA1) * 94);
    EXPECT_EQ(grammar.IndexOfSequence(twoBytes, twoBytes + 1, code), 0u);  // cut off
    const unsigned char broken[] = {0xB0, 0x41};
    EXPECT_EQ(grammar.IndexOfSequence(broken, broken + 2, code), 0u);
    // The number holds the sequence's bytes with the lead byte highest, and must spell exactly one
    // whole sequence.
    EXPECT_TRUE(grammar.IndexOfCodeNumber(0xB0A1, code));
    EXPECT_EQ(code, 161u + (0xB0 - 0xA1) * 94);
    EXPECT_TRUE(grammar.IndexOfCodeNumber(0x41, code));
    EXPECT_EQ(code, 0x41u);
    EXPECT_FALSE(grammar.IndexOfCodeNumber(0xB0, code));
    EXPECT_FALSE(grammar.IndexOfCodeNumber(0x4141, code));  // two sequences, not one
    EXPECT_TRUE(grammar.IsLeadByte(0xA1));
    EXPECT_FALSE(grammar.IsLeadByte(0xFF));
}

TEST(ByteGrammar, SingleByteGrammarNumbersEachByteAsItself) {
    ByteGrammar grammar(SingleByteGrammarRecords());
    EXPECT_EQ(grammar.CountCodes(), 256u);
    EXPECT_EQ(grammar.CountRecords(), 2u);
    EXPECT_FALSE(grammar.HasLeadBytes());
    // One state serves all 256 steps, since a final byte leaves it initial.
    ByteGrammarState state;
    for (int b = 0; b < 256; ++b) {
        uint32_t code = 0;
        ASSERT_EQ(grammar.Step(state, static_cast<unsigned char>(b), code), ByteGrammar::kFinal);
        ASSERT_EQ(code, static_cast<uint32_t>(b));
    }
}

}  // namespace
}  // namespace varnel

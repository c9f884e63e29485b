// The table-driven decoder and encoder over a small double-byte grammar, and the single-byte
// encodings' own cases.
#include <varnel/conversion/behavior.h>
#include <varnel/encodings/table_decoder.h>
#include <varnel/encodings/table_driven_encoding.h>
#include <varnel/encodings/table_encoder.h>

#include <gtest/gtest.h>

#include "encoding/registry_sandbox.h"
#include "encodings/table_coders_for.h"
#include "support/coder_driver.h"

namespace varnel {
namespace {

using test::Problem;
using test::Trace;

// 0x00-0x7F single; 0x80 and 0xFF illegal; 0x81-0xFE lead into trails 0x40-0x7E, 0x80-0xFC.
ByteGrammarRecord gTestGrammar[] = {
    {0x00, ByteGrammar::kFinal, 0, 0, 0},  {0x80, ByteGrammar::kIllegal, 0, 0, 0},
    {0x81, ByteGrammar::kLead, 5, 0, 0},   {0xFF, ByteGrammar::kIllegal, 0, 0, 0},
    {256, ByteGrammar::kIllegal, 0, 0, 0}, {0x00, ByteGrammar::kIllegal, 0, 0, 0},
    {0x40, ByteGrammar::kFinal, 0, 0, 0},  {0x7F, ByteGrammar::kIllegal, 0, 0, 0},
    {0x80, ByteGrammar::kFinal, 0, 0, 0},  {0xFD, ByteGrammar::kIllegal, 0, 0, 0},
    {256, ByteGrammar::kIllegal, 0, 0, 0},
};

constexpr uint32_t kSingles = 128;
// The trails form two runs, 63 values in 0x40-0x7E and 125 in 0x80-0xFC, 188 in all. 0x7F belongs
// to neither, so the mappings below must step over it.
constexpr uint32_t kTrails = 0x7F - 0x40 + 0xFD - 0x80;
// The code of 81 41 has no character; 0x5C decodes to the yen sign, as in JIS X 0201.
constexpr uint32_t kHole = kSingles + 1;

// The two hooks use different forms of a code. CodeToUnicode receives the dense number, singles
// first and then the pairs lead by lead, while UnicodeToCode returns the bytes themselves packed
// into an integer. For 81 40 these are 128 and 0x8140.
class TestEncoding final : public TableDrivenEncoding {
  public:
    TestEncoding()
        : TableDrivenEncoding(TextEncodingID::GB2312(), gTestGrammar, nullptr, nullptr, 0) {}

    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override {
        // False marks a sequence that the grammar accepts but that stands for nothing; the cases
        // below expect Problem(4) for it, with both bytes used up.
        if (code == kHole) return false;
        if (code == 0x5C) {
            result = 0xA5;
            return true;
        }
        result = static_cast<ky_wchar>(code < kSingles ? code : 0x4E00 + code);
        return true;
    }
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override {
        // 0x5C is left out because its byte decodes to 0xA5. It falls through to the range test
        // and fails there, so only forced mapping can encode it.
        if (character < kSingles && character != 0x5C) {
            result = character;
            return true;
        }
        if (character == 0xA5) {
            result = 0x5C;
            return true;
        }
        if (character < 0x4E00 + kSingles || character >= 0x4E00 + kSingles + 126 * kTrails)
            return false;
        uint32_t index = character - 0x4E00 - kSingles;
        uint32_t trail = index % kTrails;
        // Keeps both directions in agreement: 0x4E81 has index 1, and 1 + 128 is the code that
        // CodeToUnicode refuses.
        if (index + kSingles == kHole) return false;
        // The first 63 trail numbers map to 0x40-0x7E and the rest resume at 0x80. For 0x4EBF,
        // index 63 gives lead 0x81 and trail 0x80, so the result is 0x8180.
        result =
            ((0x81 + index / kTrails) << 8) | (trail < 0x3F ? 0x40 + trail : 0x80 + trail - 0x3F);
        return true;
    }
};

// Dense code of a two-byte sequence of the test grammar.
ky_wchar Pair(int lead, int trail) {
    // Inverse of the trail split in UnicodeToCode. Nothing is checked, so callers must pass a
    // valid lead and trail. Pair(0x81, 0x81) has t = 1 + 63 = 64 and gives 0x4EC0.
    uint32_t t = trail < 0x7F ? trail - 0x40 : trail - 0x80 + 0x3F;
    return static_cast<ky_wchar>(0x4E00 + kSingles + (lead - 0x81) * kTrails + t);
}

class TableCoders : public ::testing::Test {
  protected:
    detail::RegistrySandbox sandbox_;
    TestEncoding encoding_;
};

TEST_F(TableCoders, GrammarCountsItsCodes) {
    // 128 + 126 * 188 = 23816. The hole is included, since it exists in the mapping and not in the
    // grammar.
    EXPECT_EQ(encoding_.Grammar().CountCodes(), kSingles + 126 * kTrails);
}

struct DecodeCase {
    const char* what;
    std::vector<unsigned char> bytes;
    Trace expected;
};

TEST_F(TableCoders, DecodeCases) {
    // Problem(3) stands for bytes that the grammar rejects or the end cuts off, Problem(4) for a
    // complete sequence without a character. 0x81 is itself a valid trail, so 81 81 40 is a pair
    // followed by a single 0x40.
    const DecodeCase cases[] = {
        {"single and double",
         {0x41, 0x81, 0x40, 0xFE, 0xFC},
         {0x41, Pair(0x81, 0x40), Pair(0xFE, 0xFC)}},
        {"byte illegal in the initial state is consumed", {0x80, 0x41}, {Problem(3), 0x41}},
        // The swallowed-ASCII attack: the quote and the bracket after a stray lead survive.
        {"breaking byte decoded afresh", {0x81, 0x22, 0x3C}, {Problem(3), 0x22, 0x3C}},
        {"breaking byte that is itself illegal",
         {0x81, 0xFF, 0x41},
         {Problem(3), Problem(3), 0x41}},
        {"breaking byte that starts a sequence", {0x81, 0x81, 0x40}, {Pair(0x81, 0x81), 0x40}},
        {"illegal trail that is a character of its own",
         {0x90, 0x7F, 0x81, 0x40},
         {Problem(3), 0x7F, Pair(0x81, 0x40)}},
        {"code without a character, whole sequence consumed",
         {0x81, 0x41, 0x42},
         {Problem(4), 0x42}},
        {"lead byte cut off by the end is reported", {0x41, 0x81}, {0x41, Problem(3)}},
        {"breaking byte is a lead byte cut off by the end", {0x81, 0xFE}, {Problem(3), Problem(3)}},
        {"cut off after a broken sequence", {0x81, 0x22, 0x81}, {Problem(3), 0x22, Problem(3)}},
        {"mapped single byte", {0x5C}, {0xA5}},
    };
    // The trace must not depend on how the input is split or how little room the output has, which
    // exercises the state kept between calls. The direct decoder is built anew for each case, so
    // no state carries over.
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(test::Decode(encoding_, c.bytes), c.expected) << c.what;
        detail::TableDecoderFor<TestEncoding> direct(encoding_);
        EXPECT_EQ(test::Decode(direct, c.bytes, 1), c.expected) << c.what << ", direct hooks";
        EXPECT_EQ(test::Decode(encoding_, c.bytes, 1), c.expected) << c.what << ", byte by byte";
        EXPECT_EQ(test::Decode(encoding_, c.bytes, 0, 1), c.expected) << c.what << ", room 1";
    }
}

TEST_F(TableCoders, ForcedSetAppliesInTheInitialStateOnly) {
    VarnelBehavior behavior;
    behavior.SetForcedDirectMapping();
    test::DecoderPtr decoder = test::MakeDecoder(encoding_);
    decoder->SetBehavior(&behavior);
    // 0x5C alone now stays 0x5C instead of becoming 0xA5, but as the trail of 81 5C it still
    // completes the pair.
    EXPECT_EQ(test::Decode(*decoder, {0x5C, 0x7E, 0x81, 0x5C}),
              (Trace{0x5C, 0x7E, Pair(0x81, 0x5C)}));
    test::EncoderPtr encoder = test::MakeEncoder(encoding_);
    encoder->SetBehavior(&behavior);
    // Both units end as byte 0x5C: the first by forced mapping, the second through the table.
    EXPECT_EQ(test::Encode(*encoder, {0x5C, 0xA5}), (Trace{0x5C, 0x5C}));
}

TEST_F(TableCoders, DecodeEdges) {
    test::DecoderPtr decoder = test::MakeDecoder(encoding_);
    const unsigned char bytes[] = {0x41, 0x42};
    ky_wchar buffer[2] = {0, 0};
    const unsigned char* in = bytes;
    ky_wchar* out = buffer;
    EXPECT_EQ(decoder->Decode(in, bytes, out, buffer + 2), kInputExhausted);
    EXPECT_EQ(out, buffer);
    // Without room for a unit the input pointer must stay put, so that a retry with more room
    // loses nothing.
    EXPECT_EQ(decoder->Decode(in, bytes + 2, out, buffer), kOutputFull);
    EXPECT_EQ(in, bytes);
}

TEST_F(TableCoders, EncodeCases) {
    detail::TableEncoderFor<TestEncoding> direct(encoding_);
    EXPECT_EQ(test::Encode(direct, {0x41, Pair(0x81, 0x40), 0xA5, 0x3042}),
              (Trace{0x41, 0x81, 0x40, 0x5C, Problem(5)}));
    EXPECT_EQ(test::Encode(encoding_, {0x41, Pair(0x81, 0x40), 0xA5}),
              (Trace{0x41, 0x81, 0x40, 0x5C}));
    EXPECT_EQ(test::Encode(encoding_, {0x41, 0x3042, 0x42}), (Trace{0x41, Problem(5), 0x42}));
    EXPECT_EQ(test::Encode(encoding_, {Pair(0x81, 0x41)}), (Trace{Problem(5)}));
    // Four bytes of room before every unit.
    EXPECT_EQ(test::Encode(encoding_, {0x41, 0x42, 0x43}, 0, 4), (Trace{0x41, 0x42, 0x43}));
}

TEST_F(TableCoders, EncodeRoomAndBudget) {
    test::EncoderPtr encoder = test::MakeEncoder(encoding_);
    const ky_wchar units[] = {0x41, Pair(0x81, 0x40)};
    unsigned char buffer[8] = {};
    const ky_wchar* in = units;
    unsigned char* out = buffer;
    // Three free bytes are refused even though 0x41 needs only one; EncodeCases shows that four
    // are enough.
    EXPECT_EQ(encoder->Encode(in, units + 2, out, buffer + 3, -1), kOutputFull);
    EXPECT_EQ(in, units);
    EXPECT_EQ(encoder->Encode(in, units + 2, out, buffer + 8, 0), kBudgetExhausted);
    EXPECT_EQ(out, buffer);
    // Exhausted until Reset, whatever the budget; but empty input is still "input used up".
    EXPECT_EQ(encoder->Encode(in, units + 2, out, buffer + 8, 100), kBudgetExhausted);
    EXPECT_EQ(encoder->Encode(in, in, out, buffer + 8, 100), kInputExhausted);
    encoder->Reset();
    in = units + 1;
    // The pair needs two bytes and the budget allows one. Neither is written, since a lone lead
    // byte would leave a broken sequence in the output.
    EXPECT_EQ(encoder->Encode(in, units + 2, out, buffer + 8, 1), kBudgetExhausted);
    EXPECT_EQ(out, buffer);
    encoder->Reset();
    in = units;
    out = buffer;
    // One byte plus two meets the budget of 3 exactly, and that still counts as success.
    EXPECT_EQ(encoder->Encode(in, units + 2, out, buffer + 8, 3), kInputExhausted);
    EXPECT_EQ(out - buffer, 3);
}

TEST_F(TableCoders, ForcedUnitOverBudgetIsNotConsumed) {
    VarnelBehavior behavior;
    behavior.SetForcedDirectMapping();
    test::EncoderPtr encoder = test::MakeEncoder(encoding_);
    encoder->SetBehavior(&behavior);
    const ky_wchar units[] = {0x5C};
    unsigned char buffer[8] = {};
    const ky_wchar* in = units;
    unsigned char* out = buffer;
    // Forced mapping bypasses the table but not the budget. The unit must stay unread, or it would
    // vanish without having been written.
    EXPECT_EQ(encoder->Encode(in, units + 1, out, buffer + 8, 0), kBudgetExhausted);
    EXPECT_EQ(in, units);
}

}  // namespace
}  // namespace varnel

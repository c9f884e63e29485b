// Table decoders and a sequence that the end of the input cuts off: over a three-byte grammar,
// whatever the ranges, it becomes one illegal sequence naming exactly the bytes left over, in
// the decoder and through the converting streams.
#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encodings/table_decoder.h>
#include <varnel/encodings/table_driven_encoding.h>
#include <varnel/streams/string_sinks.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "encoding/registry_sandbox.h"
#include "encodings/table_coders_for.h"
#include "support/chunked_sources.h"
#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

using testing::Bytes;
using testing::Units;

// 0x00-0x7F single; 0x8E, then 0xA1-0xA2, then 0xA1-0xFE: three-byte codes, as the EUC forms
// write their single-shift planes.
ByteGrammarRecord gThreeByteGrammar[] = {
    {0x00, ByteGrammar::kFinal, 0, 0, 0},  {0x80, ByteGrammar::kIllegal, 0, 0, 0},
    {0x8E, ByteGrammar::kLead, 5, 0, 0},   {0x8F, ByteGrammar::kIllegal, 0, 0, 0},
    {256, ByteGrammar::kIllegal, 0, 0, 0}, {0x00, ByteGrammar::kIllegal, 0, 0, 0},
    {0xA1, ByteGrammar::kLead, 9, 0, 0},   {0xA3, ByteGrammar::kIllegal, 0, 0, 0},
    {256, ByteGrammar::kIllegal, 0, 0, 0}, {0x00, ByteGrammar::kIllegal, 0, 0, 0},
    {0xA1, ByteGrammar::kFinal, 0, 0, 0},  {0xFF, ByteGrammar::kIllegal, 0, 0, 0},
    {256, ByteGrammar::kIllegal, 0, 0, 0},
};

constexpr uint32_t kSingles = 128;
// Final bytes run from 0xA1 to 0xFE, so 0xFF - 0xA1 = 94. With two possible second bytes there are
// 188 triples, mapped to 0x3000-0x30BB.
constexpr uint32_t kFinals = 94;
constexpr ky_wchar kFirstTriple = 0x3000;

class ThreeByteEncoding final : public TableDrivenEncoding {
  public:
    ThreeByteEncoding()
        : TableDrivenEncoding(TextEncodingID::CNS11643EUC(), gThreeByteGrammar, nullptr, nullptr,
                              0) {}

    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override {
        // Never fails, so a complete triple always decodes and the problems in these tests come
        // only from broken or cut-off sequences. 8E A2 A1 has code 128 + 94 and becomes 0x305E.
        result = static_cast<ky_wchar>(code < kSingles ? code : kFirstTriple + code - kSingles);
        return true;
    }
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override {
        if (character < kSingles) {
            result = character;
            return true;
        }
        const uint32_t index = static_cast<uint32_t>(character - kFirstTriple);
        // A character below 0x3000 makes the subtraction above wrap, so it is rejected before the
        // index is used.
        if (character < kFirstTriple || index >= 2 * kFinals) return false;
        // Returns the three bytes packed, not the dense code that CodeToUnicode takes: 0x305E has
        // index 94, which gives 0x8EA2A1.
        result = 0x8E0000 | (0xA1 + index / kFinals) << 8 | (0xA1 + index % kFinals);
        return true;
    }
};

struct CutOffCase {
    Bytes bytes;
    Units text;  // what decodes before the cut, U+FFFD for each earlier problem
    Bytes cut;   // the bytes the end cut off
};

// The cuts fall after one byte and after two, both at the start and behind other text. The last
// case ends on a complete triple and checks that nothing is reported then.
const CutOffCase kCases[] = {
    {{0x41, 0x8E}, {0x41}, {0x8E}},
    {{0x8E, 0xA2}, {}, {0x8E, 0xA2}},
    {{0x8E, 0xA2, 0xA1, 0x8E, 0xA1}, {kFirstTriple + kFinals}, {0x8E, 0xA1}},
    // The sequence broken by 0x8E is reported then; the 0x8E starts the one the end cuts off.
    {{0x8E, 0x8E, 0xA1}, {0xFFFD}, {0x8E, 0xA1}},
    // A quotation mark that breaks a sequence after two lead bytes survives it.
    {{0x8E, 0xA1, 0x22, 0x8E}, {0xFFFD, 0x22}, {0x8E}},
    {{0x8E, 0xA1, 0xA1}, {kFirstTriple}, {}},
};

// Feeds the bytes in ranges of `chunk`, then finishes: the units, the last Finish result and
// the bytes UnfinishedInput names.
struct Decoded {
    Units units;
    int32_t finish;
    Bytes cut;
};

Decoded DecodeInRanges(ExternalDecoder& decoder, const Bytes& bytes, std::size_t chunk) {
    Decoded decoded{{}, kFinished, {}};
    ky_wchar buffer[16];
    for (std::size_t start = 0; start < bytes.size(); start += chunk) {
        const unsigned char* in = bytes.data() + start;
        const unsigned char* end = bytes.data() + std::min(bytes.size(), start + chunk);
        // Decode can stop at a problem before the range is used up, so it is called again until
        // nothing is left. Its result is ignored, and a problem simply adds no unit. The loop ends
        // only if the calls keep moving `in` forward.
        while (in != end) {
            ky_wchar* out = buffer;
            decoder.Decode(in, end, out, buffer + 16);
            decoded.units.insert(decoded.units.end(), buffer, out);
        }
    }
    ky_wchar* out = buffer;
    // Only here does the decoder learn that no more bytes will come, so a sequence still under way
    // turns into a problem in Finish and not in Decode.
    decoded.finish = decoder.Finish(out, buffer + 16);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    decoder.UnfinishedInput(begin, end);
    if (begin != nullptr) decoded.cut.assign(begin, end);
    // The second call must find nothing left, or a caller that repeats Finish until kFinished
    // would report the same bytes again.
    EXPECT_EQ(decoder.Finish(out, buffer + 16), kFinished) << "reported once";
    EXPECT_EQ(out, buffer);
    return decoded;
}

// Drops every problem and keeps the bytes that each range cut off by the end names.
class RangeRecorder final : public VarnelBehavior {
  public:
    void HandleIllegalByteRange(const IllegalByteRange& problem) override {
        // A range counts only if the problem lies at the very end of the input. A sequence broken
        // by a later byte, such as the first 8E of 8E 8E A1, must not be recorded, because
        // Expected lists the final cut alone. The bytes are copied, so the record does not depend
        // on the input's lifetime.
        if (problem.ProblemPtr() == problem.InputEnd() && problem.InputStart() != nullptr)
            cut.emplace_back(problem.InputStart(), problem.ProblemPtr());
    }
    std::vector<Bytes> cut;
};

// The decoder itself writes nothing for a problem.
Units WithoutSubstitutes(Units units) {
    // This cannot remove a real character, since ThreeByteEncoding yields nothing above 0x30BB.
    units.erase(std::remove(units.begin(), units.end(), 0xFFFD), units.end());
    return units;
}

// No cut means an empty list, not a list holding one empty range, so the comparison also fixes the
// number of reports at one or none.
std::vector<Bytes> Expected(const CutOffCase& c) {
    return c.cut.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.cut};
}

class TableCutOff : public ::testing::Test {
  protected:
    detail::RegistrySandbox sandbox_;
    ThreeByteEncoding encoding_;
};

TEST_F(TableCutOff, TheDecoderNamesExactlyTheBytesLeftOverInEveryChunking) {
    for (const CutOffCase& c : kCases) {
        // Ranges of one byte split every longer sequence, so the bytes named at the end must come
        // from what the decoder kept across calls and not from the last range alone.
        for (std::size_t chunk = 1; chunk <= c.bytes.size(); ++chunk) {
            SCOPED_TRACE(::testing::Message() << c.bytes.size() << " bytes, ranges of " << chunk);
            TableDecoder virtualHooks(encoding_);
            detail::TableDecoderFor<ThreeByteEncoding> directHooks(encoding_);
            ExternalDecoder* const decoders[] = {&virtualHooks, &directHooks};
            for (ExternalDecoder* decoder : decoders) {
                const Decoded decoded = DecodeInRanges(*decoder, c.bytes, chunk);
                EXPECT_EQ(decoded.units, WithoutSubstitutes(c.text));
                EXPECT_EQ(decoded.finish, c.cut.empty() ? kFinished : kIllegalByteSequence);
                EXPECT_EQ(decoded.cut, c.cut);
            }
        }
    }
}

TEST_F(TableCutOff, ResetForgetsTheSequenceUnderWay) {
    TableDecoder decoder(encoding_);
    const unsigned char bytes[] = {0x8E, 0xA1};
    const unsigned char* in = bytes;
    ky_wchar buffer[4];
    ky_wchar* out = buffer;
    // Two bytes of a triple are no error yet, as the third could still arrive in the next range.
    EXPECT_EQ(decoder.Decode(in, bytes + 2, out, buffer + 4), kInputExhausted);
    decoder.Reset();
    EXPECT_EQ(decoder.Finish(out, buffer + 4), kFinished);
    // Both pointers start out non-null, so the checks below prove that UnfinishedInput itself sets
    // them to null.
    const unsigned char* begin = bytes;
    const unsigned char* end = bytes;
    decoder.UnfinishedInput(begin, end);
    EXPECT_EQ(begin, nullptr);
    EXPECT_EQ(end, nullptr);
}

TEST_F(TableCutOff, TheStreamsReportOneRangeOfTheBytesLeftOver) {
    for (const CutOffCase& c : kCases) {
        for (std::size_t chunk : {std::size_t{1}, c.bytes.size()}) {
            SCOPED_TRACE(::testing::Message() << c.bytes.size() << " bytes, ranges of " << chunk);
            Units expected = c.text;
            // A single U+FFFD stands for the whole cut, however many bytes it has: 8E A2 yields
            // one, not two.
            if (!c.cut.empty()) expected.push_back(0xFFFD);
            EXPECT_EQ(testing::DecodeThroughSource(encoding_, c.bytes, chunk), expected);
            EXPECT_EQ(testing::DecodeThroughSink(encoding_, c.bytes, chunk), expected);

            RangeRecorder fromSource;
            testing::ChunkedCharSource input(c.bytes, chunk);
            InternalEncodingConverter converter(input, encoding_, InternalEncoding::Unicode());
            converter.SetBehavior(&fromSource);
            const ky_wchar* begin = nullptr;
            const ky_wchar* end = nullptr;
            // The converter has to be drained to the end, because the cut shows only once the
            // source has no more bytes.
            while (converter.GetBuffer(begin, end))
                converter.DoneWith(end);
            EXPECT_EQ(fromSource.cut, Expected(c));

            RangeRecorder fromSink;
            StringChar16Sink output;
            {
                // No call in this block signals the end of the input; destroying the sink at the
                // closing brace does. The recorder is therefore read after the block, and it and
                // the output are declared outside so that they outlive the sink.
                ExternalEncodingConverterSink sink(encoding_, InternalEncoding::Unicode(), output);
                sink.SetBehavior(&fromSink);
                for (std::size_t i = 0; i < c.bytes.size(); i += chunk)
                    sink.Put(c.bytes.data() + i,
                             c.bytes.data() + std::min(c.bytes.size(), i + chunk));
            }
            EXPECT_EQ(fromSink.cut, Expected(c));
        }
    }
}

TEST_F(TableCutOff, DecodesAlikeInEveryChunking) {
    // No expected text is passed here, so this checks agreement between chunkings, while the tests
    // above pin down the results themselves.
    for (const CutOffCase& c : kCases)
        EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding_, c.bytes));
}

}  // namespace
}  // namespace varnel

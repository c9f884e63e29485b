// The problem records the converting streams hand to their behavior, and the default answers.
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/conversion_problem.h>

#include "toy_fixture.h"

namespace varnel {
namespace testing {
namespace {

// What a handler saw, with the positions made relative to the record's input range.
struct Seen {
    // Tells which of Recorder's three handlers was called.
    enum Kind { kIllegal, kNoCharacter, kNotInRepertoire } kind;
    // True when the record carries no input range. Both offsets below then stay 0 and say nothing
    // about a position.
    bool inputNull;
    std::ptrdiff_t problemOffset;
    std::ptrdiff_t inputLength;
    // Held as unsigned so that one type fits both the units of decoding records and the bytes of
    // encoding records.
    std::vector<unsigned> output;  // OutputStart() to OutputEnd()
    // Addresses kept only to compare identity. Decoding and encoding records swap the two sides,
    // so untyped pointers hold either.
    const void* inputEncoding;
    const void* outputEncoding;
};

// Turns pointers into offsets and copies the output while the handler is still running, so a test
// can examine the result after the stream has moved on.
template <class Record>
Seen Describe(Seen::Kind kind, const Record& problem) {
    Seen seen{kind,
              problem.InputStart() == nullptr,
              0,
              0,
              {},
              &problem.InputEncoding(),
              &problem.OutputEncoding()};
    // Offsets are taken only from a real range; without one, the other two input pointers must be
    // null as well.
    if (!seen.inputNull) {
        seen.problemOffset = problem.ProblemPtr() - problem.InputStart();
        seen.inputLength = problem.InputEnd() - problem.InputStart();
    } else {
        EXPECT_EQ(problem.ProblemPtr(), nullptr);
        EXPECT_EQ(problem.InputEnd(), nullptr);
    }
    // Start equals end in a sink's records, so the loop then adds nothing.
    for (auto p = problem.OutputStart(); p != problem.OutputEnd(); ++p)
        seen.output.push_back(*p);
    return seen;
}

// Records every problem and inserts nothing, so the offending input is dropped.
class Recorder final : public VarnelBehavior {
  public:
    // Each specific handler is overridden separately so that the recorded kind shows which one the
    // stream's problem reached.
    void HandleIllegalByteRange(const IllegalByteRange& problem) override {
        seen.push_back(Describe(Seen::kIllegal, problem));
    }
    void HandleNoCharacterDefinedForCodepoint(
        const NoCharacterDefinedForCodepoint& problem) override {
        seen.push_back(Describe(Seen::kNoCharacter, problem));
    }
    void HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem) override {
        seen.push_back(Describe(Seen::kNotInRepertoire, problem));
    }
    std::vector<Seen> seen;
};

using ProblemRecords = ToyFixture;

// A B 80 C FF D 81: an illegal byte, a code without a character, a lead byte cut off by the end.
const Bytes kThreeProblems = {'A', 'B', 0x80, 'C', 0xFF, 'D', 0x81};

TEST_F(ProblemRecords, DecodingSourceReportsThePositionsOfEachProblem) {
    Recorder recorder;
    BufferCharSource input(kThreeProblems.data(), kThreeProblems.data() + kThreeProblems.size());
    InternalEncodingConverter converter(input, toy, Unicode());
    converter.SetBehavior(&recorder);

    EXPECT_EQ(ReadAll<ky_wchar>(converter), (Units{'A', 'B', 'C', 'D'}));
    ASSERT_EQ(recorder.seen.size(), 3u);

    const Seen& illegal = recorder.seen[0];
    EXPECT_EQ(illegal.kind, Seen::kIllegal);
    EXPECT_FALSE(illegal.inputNull);
    // A, B and 80 are consumed by then, so the position is 3 of 7.
    EXPECT_EQ(illegal.problemOffset, 3) << "just past the offending byte";
    EXPECT_EQ(illegal.inputLength, 7);
    EXPECT_EQ(illegal.output, (std::vector<unsigned>{'A', 'B'}));
    EXPECT_EQ(illegal.inputEncoding, &toy);
    EXPECT_EQ(illegal.outputEncoding, &Unicode());

    const Seen& unmapped = recorder.seen[1];
    EXPECT_EQ(unmapped.kind, Seen::kNoCharacter);
    // The source resumes reading its input at the problem position, so the next range starts
    // there: C FF D 81.
    EXPECT_EQ(unmapped.problemOffset, 2);
    // Of the 7 bytes, 3 were used up by the first problem, leaving 4; C and FF are then consumed,
    // which gives the offset 2.
    EXPECT_EQ(unmapped.inputLength, 4);
    // The output range still starts at A: units converted before an earlier problem stay in it
    // along with the newer ones.
    EXPECT_EQ(unmapped.output, (std::vector<unsigned>{'A', 'B', 'C'}));

    const Seen& atEnd = recorder.seen[2];
    EXPECT_EQ(atEnd.kind, Seen::kIllegal);
    // 81 is not a problem until the input ends without its second byte, and by then there is no
    // range left to point into.
    EXPECT_TRUE(atEnd.inputNull) << "reported by Finish, after the input ended";
    EXPECT_EQ(atEnd.output, (std::vector<unsigned>{'A', 'B', 'C', 'D'}));
}

TEST_F(ProblemRecords, DecodingSinkRecordsHaveAnEmptyOutputRange) {
    Recorder recorder;
    UnitSink output;
    {
        // The inner block ends the converter's life before the final checks, because its
        // destruction reports the cut-off 81. The recorder and the output are declared outside so
        // that they outlive it.
        ExternalEncodingConverterSink converter(toy, Unicode(), output);
        converter.SetBehavior(&recorder);
        converter.Put(kThreeProblems.data(), kThreeProblems.data() + kThreeProblems.size());
        ASSERT_EQ(recorder.seen.size(), 2u) << "the cut-off lead byte is reported at the end";
    }
    EXPECT_EQ(output.units, (Units{'A', 'B', 'C', 'D'}));
    ASSERT_EQ(recorder.seen.size(), 3u);
    EXPECT_EQ(recorder.seen[0].problemOffset, 3);
    EXPECT_EQ(recorder.seen[0].inputLength, 7);
    EXPECT_EQ(recorder.seen[1].kind, Seen::kNoCharacter);
    // Counted from the start of the single Put: A B 80 C FF is 5 bytes. The source gave 2 for the
    // same problem because its range had restarted after 80.
    EXPECT_EQ(recorder.seen[1].problemOffset, 5);
    EXPECT_TRUE(recorder.seen[2].inputNull);
    for (const Seen& seen : recorder.seen)
        EXPECT_TRUE(seen.output.empty());
}

TEST_F(ProblemRecords, EncodingStreamsReportTheUnitThatCannotBeWritten) {
    const Units units = {'a', 0x4E00, 'b', 0x4E01};
    Recorder recorder;
    BufferChar16Source input(units.data(), units.data() + units.size());
    ExternalEncodingConverter source(input, Unicode(), toy);
    source.SetBehavior(&recorder);
    EXPECT_EQ(ReadAll<unsigned char>(source), B("ab"));
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].kind, Seen::kNotInRepertoire);
    EXPECT_EQ(recorder.seen[0].problemOffset, 2);
    EXPECT_EQ(recorder.seen[0].inputLength, 4);
    EXPECT_EQ(recorder.seen[0].output, (std::vector<unsigned>{'a'}));
    EXPECT_EQ(recorder.seen[0].inputEncoding, &Unicode());
    EXPECT_EQ(recorder.seen[0].outputEncoding, &toy);
    // The range restarts at 'b', so 'b' and 4E01 make 2 of 2.
    EXPECT_EQ(recorder.seen[1].problemOffset, 2);
    EXPECT_EQ(recorder.seen[1].inputLength, 2);
    EXPECT_EQ(recorder.seen[1].output, (std::vector<unsigned>{'a', 'b'}));

    Recorder sinkRecorder;
    ByteSink output;
    {
        InternalEncodingConverterSink sink(Unicode(), toy, output);
        sink.SetBehavior(&sinkRecorder);
        sink.Put(units.data(), units.data() + units.size());
    }
    EXPECT_EQ(output.units, B("ab"));
    ASSERT_EQ(sinkRecorder.seen.size(), 2u);
    EXPECT_EQ(sinkRecorder.seen[0].problemOffset, 2);
    // One Put is one range for the sink, so the second problem lies after all 4 units.
    EXPECT_EQ(sinkRecorder.seen[1].problemOffset, 4);
    EXPECT_TRUE(sinkRecorder.seen[0].output.empty());
}

TEST_F(ProblemRecords, DefaultBehaviorSubstitutesAndGoesOn) {
    // One FFFD stands for each problem, including the lead byte cut off at the end.
    const Units replaced = {'A', 'B', 0xFFFD, 'C', 0xFFFD, 'D', 0xFFFD};
    EXPECT_EQ(Decode(kThreeProblems), replaced);
    EXPECT_EQ(DecodeIntoSink(kThreeProblems), replaced);

    const Units units = {'a', 0x4E00, 'b'};
    EXPECT_EQ(Encode(units), (Bytes{'a', 0x1A, 'b'}));
    EXPECT_EQ(EncodeIntoSink(units), (Bytes{'a', 0x1A, 'b'}));
}

TEST_F(ProblemRecords, ExternalSubstituteReplacesTheSubstituteByte) {
    const Units units = {'a', 0x4E00, 'b'};
    VarnelBehavior behavior;
    // The local object becomes the default for streams made from here on, so the previous one must
    // be put back before this function returns. The checks in between are EXPECTs, which do not
    // return early on failure.
    VarnelBehavior* previous = VarnelBehavior::SetDefaultBehavior(behavior);
    // The substitute need not be one byte long: here a single unit becomes two bytes.
    behavior.SetExternalSubstitute("??");
    EXPECT_EQ(Encode(units), B("a??b"));
    EXPECT_EQ(EncodeIntoSink(units), B("a??b"));
    behavior.SetExternalSubstitute("");
    EXPECT_EQ(Encode(units), B("ab")) << "an empty substitute drops the character";
    // Null differs from the empty string: it brings back the 1A substitute instead of dropping the
    // character.
    behavior.SetExternalSubstitute(nullptr);
    EXPECT_EQ(Encode(units), (Bytes{'a', 0x1A, 'b'}));
    VarnelBehavior::SetDefaultBehavior(previous);
}

// An override of a general handler answers both kinds of decoding problem.
TEST_F(ProblemRecords, GeneralHandlerCoversEverySpecificOne) {
    // Only the general handler is overridden. The bytes 80 and 81 are illegal and FF has no
    // character, so three marks in the result show that both kinds arrive here.
    class Question final : public VarnelBehavior {
      public:
        void HandleExternalToInternalConversionProblem(
            const ExternalToInternalConversionProblem& problem) override {
            static const ky_wchar kMark[] = {'?', 0};
            // With a null end, the inserted text stops at the terminating 0, which is not inserted
            // itself.
            problem.InsertOutput(kMark, nullptr);
        }
    } question;
    BufferCharSource input(kThreeProblems.data(), kThreeProblems.data() + kThreeProblems.size());
    InternalEncodingConverter converter(input, toy, Unicode());
    converter.SetBehavior(&question);
    EXPECT_EQ(ReadAll<ky_wchar>(converter), (Units{'A', 'B', '?', 'C', '?', 'D', '?'}));
}

}  // namespace
}  // namespace testing
}  // namespace varnel

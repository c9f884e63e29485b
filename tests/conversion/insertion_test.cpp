// What a handler inserts, where it comes out, and what happens when a handler throws.
#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/conversion_problem.h>

#include "support/chunked_sources.h"
#include "toy_fixture.h"

namespace varnel {
namespace testing {
namespace {

// Runs the given actions on every decoding (encoding) problem.
class Scripted final : public VarnelBehavior {
  public:
    std::function<void(const ExternalToInternalConversionProblem&)> onDecode;
    std::function<void(const InternalToExternalConversionProblem&)> onEncode;
    int calls = 0;

    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        ++calls;
        if (onDecode) onDecode(problem);
    }
    void HandleInternalToExternalConversionProblem(
        const InternalToExternalConversionProblem& problem) override {
        ++calls;
        if (onEncode) onEncode(problem);
    }
};

const ky_wchar kX[] = {'X', 0};
const ky_wchar kYZ[] = {'Y', 'Z', 0};

class Insertion : public ToyFixture {
  protected:
    Units DecodeWith(Scripted& behavior, const Bytes& bytes) {
        BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
        InternalEncodingConverter converter(input, toy, Unicode());
        converter.SetBehavior(&behavior);
        return ReadAll<ky_wchar>(converter);
    }
    Units DecodeIntoSinkWith(Scripted& behavior, const Bytes& bytes) {
        UnitSink output;
        {
            ExternalEncodingConverterSink converter(toy, Unicode(), output);
            converter.SetBehavior(&behavior);
            converter.Put(bytes.data(), bytes.data() + bytes.size());
        }
        return output.units;
    }
    Bytes EncodeWith(Scripted& behavior, const Units& units) {
        BufferChar16Source input(units.data(), units.data() + units.size());
        ExternalEncodingConverter converter(input, Unicode(), toy);
        converter.SetBehavior(&behavior);
        return ReadAll<unsigned char>(converter);
    }
    Bytes EncodeIntoSinkWith(Scripted& behavior, const Units& units) {
        ByteSink output;
        {
            InternalEncodingConverterSink converter(Unicode(), toy, output);
            converter.SetBehavior(&behavior);
            converter.Put(units.data(), units.data() + units.size());
        }
        return output.units;
    }
};

// Sources keep one pending insertion of each kind, so the last one wins; sinks pass each
// insertion on at once, so all of them come out.
TEST_F(Insertion, SourcesKeepTheLastInsertionSinksPassEveryOne) {
    Scripted behavior;
    behavior.onDecode = [](const ExternalToInternalConversionProblem& problem) {
        problem.InsertOutput(kX, nullptr);
        problem.InsertOutput(kYZ, nullptr);
    };
    EXPECT_EQ(DecodeWith(behavior, B("a\x80"
                                     "b")),
              (Units{'a', 'Y', 'Z', 'b'}));
    EXPECT_EQ(DecodeIntoSinkWith(behavior, B("a\x80"
                                             "b")),
              (Units{'a', 'X', 'Y', 'Z', 'b'}));

    behavior.onEncode = [](const InternalToExternalConversionProblem& problem) {
        problem.InsertOutput("1");
        problem.InsertOutput("23");
    };
    const Units units = {'a', 0x4E00, 'b'};
    EXPECT_EQ(EncodeWith(behavior, units), B("a23b"));
    EXPECT_EQ(EncodeIntoSinkWith(behavior, units), B("a123b"));
}

// Inserted output comes first, then the inserted input converted, then the rest; a problem
// inside the inserted input is dropped without a report (the handler is not entered again).
TEST_F(Insertion, InsertedInputIsConvertedAfterInsertedOutputAndItsProblemsDropped) {
    Scripted behavior;
    behavior.onDecode = [](const ExternalToInternalConversionProblem& problem) {
        problem.InsertInput("q\x80r");
        problem.InsertOutput(kX, nullptr);
    };
    const Units expected = {'a', 'X', 'q', 'r', 'b'};
    EXPECT_EQ(DecodeWith(behavior, B("a\x80"
                                     "b")),
              expected);
    EXPECT_EQ(behavior.calls, 1);
    // A sink passes each insertion on as it is made, so there the handler's order counts.
    EXPECT_EQ(DecodeIntoSinkWith(behavior, B("a\x80"
                                             "b")),
              (Units{'a', 'q', 'r', 'X', 'b'}));
    EXPECT_EQ(behavior.calls, 2);

    Scripted encoding;
    encoding.onEncode = [](const InternalToExternalConversionProblem& problem) {
        static const ky_wchar kInput[] = {'<', 0x4E01, '>', 0};
        problem.InsertOutput("!");
        problem.InsertInput(kInput, nullptr);
    };
    const Units units = {'a', 0x4E00, 'b'};
    EXPECT_EQ(EncodeWith(encoding, units), B("a!<>b"));
    EXPECT_EQ(EncodeIntoSinkWith(encoding, units), B("a!<>b"));
    EXPECT_EQ(encoding.calls, 2);
}

// Inserted output is written in the encoder's initial state: the encoder first returns to it
// (the toy codec's 0F shifts in), so a substitute never lands inside a shifted run, and the
// text after it shifts out again. Within one handler call a source keeps only the last
// insertion, but never drops the shift back written for an earlier one.
TEST_F(Insertion, InsertedOutputIsWrittenInTheEncodersInitialState) {
    const Units units = {0x141, 0x4E00, 0x142};
    const Bytes substituted = {0x0E, 0x41, 0x0F, 0x1A, 0x0E, 0x42, 0x0F};
    EXPECT_EQ(Encode(units), substituted);
    EXPECT_EQ(EncodeIntoSink(units), substituted);

    Scripted behavior;
    behavior.onEncode = [](const InternalToExternalConversionProblem& problem) {
        problem.InsertOutput("1");
        problem.InsertOutput("23");
    };
    EXPECT_EQ(EncodeWith(behavior, units), (Bytes{0x0E, 0x41, 0x0F, '2', '3', 0x0E, 0x42, 0x0F}));
    EXPECT_EQ(EncodeIntoSinkWith(behavior, units),
              (Bytes{0x0E, 0x41, 0x0F, '1', '2', '3', 0x0E, 0x42, 0x0F}));
    // Inserted input is encoded from that initial state too.
    behavior.onEncode = [](const InternalToExternalConversionProblem& problem) {
        static const ky_wchar kShifted[] = {0x143, 0};
        problem.InsertOutput("!");
        problem.InsertInput(kShifted, nullptr);
    };
    const Bytes expected = {0x0E, 0x41, 0x0F, '!', 0x0E, 0x43, 0x42, 0x0F};
    EXPECT_EQ(EncodeWith(behavior, units), expected);
    EXPECT_EQ(EncodeIntoSinkWith(behavior, units), expected);
}

// Whatever a handler inserts while encoding, sources and sinks write the same bytes after the
// same handler calls, given the units whole or one at a time: random text of plain, shifted,
// two-byte and unencodable units, and insertions of output and of input of the same kinds.
TEST_F(Insertion, EncodingSourcesAndSinksAgreeOnAnyInsertion) {
    const Units alphabet = {'a', 0x141, 0x15F, 0x201, 0x4E00, 0x0E};
    const std::vector<Units> insertions = {{}, {'q'}, {0x142}, {0x202, 0x143}, {0x4E01}};
    std::mt19937 random(20261224);
    for (int trial = 0; trial < 500; ++trial) {
        Units units(random() % 16);
        for (ky_wchar& unit : units)
            unit = alphabet[random() % alphabet.size()];
        const Units inserted = insertions[random() % insertions.size()];
        const bool marked = random() % 2 == 0;
        auto script = [&](Scripted& behavior) {
            behavior.onEncode = [&](const InternalToExternalConversionProblem& problem) {
                if (marked) problem.InsertOutput("*");
                problem.InsertInput(inserted.data(), inserted.data() + inserted.size());
            };
        };

        std::vector<std::pair<Bytes, int>> results;
        for (std::size_t chunk : {units.size(), std::size_t{1}}) {
            Scripted behavior;
            script(behavior);
            testing::ChunkedChar16Source input(units, chunk);
            ExternalEncodingConverter converter(input, Unicode(), toy);
            converter.SetBehavior(&behavior);
            results.push_back({ReadAll<unsigned char>(converter), behavior.calls});

            Scripted sinkBehavior;
            script(sinkBehavior);
            ByteSink output;
            {
                InternalEncodingConverterSink sink(Unicode(), toy, output);
                sink.SetBehavior(&sinkBehavior);
                const std::size_t step = std::max<std::size_t>(chunk, 1);
                for (std::size_t at = 0; at < units.size(); at += step)
                    sink.Put(units.data() + at, units.data() + std::min(units.size(), at + step));
            }
            results.push_back({output.units, sinkBehavior.calls});
        }
        for (std::size_t i = 1; i < results.size(); ++i)
            EXPECT_EQ(results[i], results[0]) << "way " << i << ", trial " << trial;
    }
}

// Inserted text long enough to fill several output buffers comes out whole.
TEST_F(Insertion, LongInsertionsSpanSeveralBuffers) {
    const Units longText(1300, 'w');
    Scripted behavior;
    behavior.onDecode = [&](const ExternalToInternalConversionProblem& problem) {
        problem.InsertOutput(longText.data(), longText.data() + longText.size());
    };
    Units expected = {'a'};
    expected.insert(expected.end(), longText.begin(), longText.end());
    expected.push_back('b');
    EXPECT_EQ(DecodeWith(behavior, B("a\xFF"
                                     "b")),
              expected);
    const Bytes longInput(longText.begin(), longText.end());
    behavior.onDecode = [&](const ExternalToInternalConversionProblem& problem) {
        problem.InsertInput(longInput.data(), longInput.data() + longInput.size());
    };
    EXPECT_EQ(DecodeWith(behavior, B("a\xFF"
                                     "b")),
              expected);

    const Bytes longBytes(2500, 'v');
    Scripted encoding;
    encoding.onEncode = [&](const InternalToExternalConversionProblem& problem) {
        problem.InsertOutput(longBytes.data(), longBytes.data() + longBytes.size());
    };
    Bytes expectedBytes = longBytes;
    expectedBytes.insert(expectedBytes.begin(), 'a');
    expectedBytes.push_back('b');
    EXPECT_EQ(EncodeWith(encoding, {'a', 0x4E00, 'b'}), expectedBytes);
}

struct Strict final : std::runtime_error {
    Strict() : std::runtime_error("strict") {}
};

// A throwing handler leaves the operation that was converting; what was converted before the
// problem is not lost, the offending input stays consumed, and the stream goes on.
TEST_F(Insertion, ThrowingHandlerLeavesTheSourceReadyToGoOn) {
    Scripted behavior;
    behavior.onDecode = [](const ExternalToInternalConversionProblem&) { throw Strict(); };
    const Bytes bytes =
        B("ab\x80"
          "cd\xFF"
          "e");
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    InternalEncodingConverter converter(input, toy, Unicode());
    converter.SetBehavior(&behavior);

    int thrown = 0;
    const Units read = ReadThrough<ky_wchar, Strict>(converter, thrown);
    EXPECT_EQ(thrown, 2);
    EXPECT_EQ(read, (Units{'a', 'b', 'c', 'd', 'e'}));
}

TEST_F(Insertion, ThrowingHandlerLeavesTheEncodingSourceReadyToGoOn) {
    Scripted behavior;
    behavior.onEncode = [](const InternalToExternalConversionProblem& problem) {
        problem.InsertOutput("*");
        throw Strict();
    };
    const Units units = {'a', 0x4E00, 'b', 0x141, 0x4E01, 'c'};
    BufferChar16Source input(units.data(), units.data() + units.size());
    ExternalEncodingConverter converter(input, Unicode(), toy);
    converter.SetBehavior(&behavior);
    int thrown = 0;
    const Bytes read = ReadThrough<unsigned char, Strict>(converter, thrown);
    EXPECT_EQ(thrown, 2);
    // What the handler inserted before throwing still comes out, after what came before, and
    // in the encoder's initial state.
    EXPECT_EQ(read, (Bytes{'a', '*', 'b', 0x0E, 0x41, 0x0F, '*', 'c'}));
}

TEST_F(Insertion, ThrowingHandlerLeavesTheSinkReadyToGoOn) {
    Scripted behavior;
    behavior.onEncode = [](const InternalToExternalConversionProblem&) { throw Strict(); };
    const Units units = {'a', 0x4E00, 'b'};
    ByteSink output;
    {
        InternalEncodingConverterSink converter(Unicode(), toy, output);
        converter.SetBehavior(&behavior);
        EXPECT_THROW(converter.Put(units.data(), units.data() + units.size()), Strict);
        EXPECT_EQ(output.units, B("a"));
        const ky_wchar more[] = {'c', 0};
        converter.Put(more, nullptr);
    }
    EXPECT_EQ(output.units, B("ac"));
}

TEST_F(Insertion, ThrowingHandlerLeavesTheDecodingSinkReadyToGoOn) {
    Scripted behavior;
    behavior.onDecode = [](const ExternalToInternalConversionProblem&) { throw Strict(); };
    const Bytes bytes =
        B("a\x80"
          "b");
    UnitSink output;
    {
        ExternalEncodingConverterSink converter(toy, Unicode(), output);
        converter.SetBehavior(&behavior);
        EXPECT_THROW(converter.Put(bytes.data(), bytes.data() + bytes.size()), Strict);
        EXPECT_EQ(output.units, (Units{'a'}));
        converter.Put("c");
        // A lead byte cut off by the end: Finish lets the handler's exception out, and the
        // sink takes input afresh after it.
        converter.Put("\x81");
        EXPECT_THROW(converter.Finish(), Strict);
        converter.Put("d");
        // Left to the destructor, which cannot let the exception out: it is swallowed and the
        // stage still goes.
        converter.Put("\x81");
    }
    EXPECT_EQ(output.units, (Units{'a', 'c', 'd'}));
    EXPECT_EQ(behavior.calls, 3);
    EXPECT_EQ(toy.Log().destroyed, (std::vector<char>{'D'}));
}

}  // namespace
}  // namespace testing
}  // namespace varnel

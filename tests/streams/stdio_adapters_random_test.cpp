// Random sequences of adapter calls, mixed with direct reads from the source, must give the
// same results whatever ranges the source delivers its bytes in.
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/stdio_adapters.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/chunked_sources.h"

namespace varnel {
namespace {

// Built once and replayed over each source, so that differing results can only come from the
// ranges.
struct Script {
    std::vector<unsigned char> input;
    std::vector<std::pair<int, int32_t>> calls;  // operation, argument
};

// Uses the raw generator output with a remainder. The standard fixes the sequence of mt19937 but
// not that of its distributions, so a seed gives the same scripts with every library.
Script MakeScript(std::mt19937& random) {
    // Weighted towards special bytes: line feeds end lines, zeros end C strings, and 0xFF would
    // equal -1 if it were read as a signed char.
    static const unsigned char alphabet[] = {'a', 'b', '\n', 0x00, 0xFF};
    // Includes -1, which pushes nothing back, and 0x141, which does not fit in a byte.
    static const int32_t pushbacks[] = {-1, '\n', 'x', 0x00, 0x141};
    Script script;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i)
        script.input.push_back(alphabet[random() % 5]);
    const int calls = 1 + static_cast<int>(random() % 20);
    for (int i = 0; i < calls; ++i) {
        const int op = static_cast<int>(random() % 6);
        int32_t argument = static_cast<int32_t>(random() % 9) - 2;  // sizes -2 to 6
        if (op == 1) argument = pushbacks[random() % 5];
        script.calls.emplace_back(op, argument);
    }
    return script;
}

// The observable results of running the script, as text.
std::string RunScript(const Script& script, CharSource& source) {
    StdioSource stdio(source);
    std::string trace;
    for (const auto& [op, argument] : script.calls) {
        // Large enough for a read without limit: 39 input bytes, one pushback and the zero make
        // 41.
        char line[128];
        std::memset(line, '#', sizeof line);
        const char* got = nullptr;
        switch (op) {
            case 0:
                trace += "c" + std::to_string(stdio.fgetc());
                break;
            case 1:
                trace += "u" + std::to_string(stdio.ungetc(argument));
                break;
            case 2:
                got = stdio.fgets(line, argument);
                break;
            case 3:
                got = stdio.gets(line, argument);
                break;
            case 4:
                trace += "e" + std::to_string(stdio.feof_());
                break;
            default: {
                const unsigned char* begin = nullptr;
                const unsigned char* end = nullptr;
                // Asks the source itself, going around the adapter and whatever is pushed back
                // there.
                if (!source.GetBuffer(begin, end)) {
                    trace += "d-";
                    break;
                }
                // Traces and consumes one byte only. The length of the range depends on the chunk
                // size and would make the traces differ.
                trace += "d" + std::to_string(*begin);
                source.DoneWith(begin + 1);
            }
        }
        if (op == 2 || op == 3) {
            // The text is cut at the first zero, so bytes behind a zero from the input do not
            // appear in the trace.
            trace += got == nullptr ? std::string("l-") : "l[" + std::string(line) + "]";
            // Nothing is written beyond what the size allows (n = -1: the line and its zero).
            const std::size_t limit = argument > 0 ? static_cast<std::size_t>(argument) : 0;
            // With size 3 the call may fill line[0] to line[2], so line[3] must still hold the
            // filler. With size 0 even line[0] must.
            if (argument >= 0 && limit < sizeof line) {
                EXPECT_EQ(line[limit], '#');
            }
        }
        trace += ' ';
    }
    return trace;
}

TEST(StdioSource, RangeBoundariesNeverChangeResults) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20261222);
    for (int round = 0; round < 2000; ++round) {
        const Script script = MakeScript(random);
        // The reference run gets the whole input as a single range.
        BufferCharSource whole(script.input.data(), script.input.data() + script.input.size());
        const std::string expected = RunScript(script, whole);
        for (std::size_t chunk : {1u, 2u, 3u}) {
            testing::ChunkedCharSource pieces(script.input, chunk);
            ASSERT_EQ(RunScript(script, pieces), expected)
                << "round " << round << " chunk " << chunk;
        }
    }
}

}  // namespace
}  // namespace varnel

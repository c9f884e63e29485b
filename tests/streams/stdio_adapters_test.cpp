/*
 * Checks the adapters that give a source the calls of C stdio: fgetc, ungetc, fgets, gets and
 * feof. The line cases are a table, each run over several chunk sizes with a guard behind the
 * permitted part of the buffer. Single tests then cover the pushback, the end of input, reading on
 * directly from the source, the 16-bit adapter and the binary mode of files. Adapter and source
 * share one reading position, while a pushed-back unit is held apart from the source's units.
 */
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/file_source.h>
#include <varnel/streams/stdio_adapters.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/chunked_sources.h"

namespace varnel {
namespace {

using testing::ChunkedChar16Source;
using testing::ChunkedCharSource;

// Converts each char to unsigned, so a negative char such as '\xff' becomes 255. The length comes
// from the string, so zeros inside it are kept.
std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A read: 'f' fgets, 'g' gets, 'c' fgetc; n the size; expected line (or null) or unit.
struct Read {
    char op;
    // Counts the terminating zero, so 3 leaves room for two units. Ignored for 'c'.
    int32_t n;
    const char* line;  // null: expect a null result (or -1 for fgetc)
};

// One row of the table. The reads run in order on the same adapter, so each one also checks what
// the one before left unread.
struct LineCase {
    const char* name;
    std::string input;
    int32_t pushback;  // pushed back before the reads, -1 for none
    std::vector<Read> reads;
};

class StdioLines : public ::testing::TestWithParam<LineCase> {};

// Every case runs over sources that deliver 1, 2, 3 and all bytes per range, so the range
// boundaries never change the lines.
TEST_P(StdioLines, ReadsLinesAtEveryChunkSize) {
    const LineCase& c = GetParam();
    // No input in the table reaches 64 bytes, so that size delivers everything in one range.
    for (std::size_t chunk : {1u, 2u, 3u, 64u}) {
        SCOPED_TRACE(chunk);
        ChunkedCharSource source(Bytes(c.input), chunk);
        StdioSource stdio(source);
        // Has to come before the reads, since the pushed-back unit is to be the first one they
        // see.
        if (c.pushback != -1) {
            ASSERT_EQ(stdio.ungetc(c.pushback), c.pushback);
        }
        for (const Read& r : c.reads) {
            char buffer[32];
            std::memset(buffer, '#', sizeof buffer);
            if (r.op == 'c') {
                // For 'c' only the first character of the expected text counts.
                EXPECT_EQ(stdio.fgetc(), r.line == nullptr ? -1 : r.line[0]);
                continue;
            }
            char* got = r.op == 'f' ? stdio.fgets(buffer, r.n) : stdio.gets(buffer, r.n);
            if (r.line == nullptr) {
                EXPECT_EQ(got, nullptr) << r.op << r.n;
            } else {
                // Stops the case on a wrong result, because the untouched filler has no
                // terminating zero for the string comparison below.
                ASSERT_EQ(got, buffer) << r.op << r.n;
                EXPECT_STREQ(buffer, r.line);
            }
            // For n = 3 the call may use buffer[0] to buffer[2], and buffer[3] must keep its '#'.
            // The sizes in the table must stay below the 32 bytes of the buffer.
            if (r.n > 0) {
                EXPECT_EQ(buffer[r.n], '#') << "wrote past n";
            }
        }
    }
}

// The cases with size 3 show how the limit and the line feed interact. For "ab\ncd", gets stores
// "ab" and its zero, which fills the buffer, and still takes the line feed; otherwise the second
// read would give an empty line instead of "cd". For "abcd\n" it stops after "ab" and the next
// call goes on with "cd". A size without room for a unit gives null and consumes nothing, as the
// fgetc after it proves. Size -1 lifts the limit for gets.
INSTANTIATE_TEST_SUITE_P(
    Cases, StdioLines,
    ::testing::Values(
        LineCase{"FgetsKeepsLineFeeds",
                 "ab\nz",
                 -1,
                 {{'f', 10, "ab\n"}, {'f', 10, "z"}, {'f', 10, nullptr}}},
        LineCase{"GetsDropsLineFeeds",
                 "ab\nz",
                 -1,
                 {{'g', 10, "ab"}, {'g', 10, "z"}, {'g', 10, nullptr}}},
        LineCase{
            "FgetsStopsAtTheSizeAndLeavesTheRest", "abyz", -1, {{'f', 3, "ab"}, {'c', 0, "y"}}},
        LineCase{"FgetsTooSmall", "ab", -1, {{'f', 1, nullptr}, {'f', 0, nullptr}, {'c', 0, "a"}}},
        LineCase{"GetsZeroOrBelowMinusOne",
                 "ab",
                 -1,
                 {{'g', 0, nullptr}, {'g', -2, nullptr}, {'c', 0, "a"}}},
        LineCase{"GetsWithoutLimit", "abcdef\ng", -1, {{'g', -1, "abcdef"}, {'g', -1, "g"}}},
        LineCase{"GetsEmptyLines", "\n\nx", -1, {{'g', 5, ""}, {'g', 5, ""}, {'g', 5, "x"}}},
        LineCase{"GetsLineThatExactlyFits", "ab\ncd", -1, {{'g', 3, "ab"}, {'g', 3, "cd"}}},
        LineCase{"GetsLongLineIsCut", "abcd\n", -1, {{'g', 3, "ab"}, {'g', 3, "cd"}}},
        LineCase{"PushbackStartsTheLine", "xy", 'A', {{'g', 10, "Axy"}, {'c', 0, nullptr}}},
        LineCase{"PushedLineFeedIsAnEmptyLine", "xy", '\n', {{'g', 10, ""}, {'g', 10, "xy"}}},
        LineCase{"FgetsPushedLineFeedEndsTheLine", "xy", '\n', {{'f', 10, "\n"}, {'f', 10, "xy"}}},
        LineCase{"FgetsStoresTheLowByteOfThePushback", "b", 0x141, {{'f', 10, "Ab"}}},
        // Regression: gets with no room for a unit kept the pushback but consumed the line
        // feed behind it, so the stream lost it.
        LineCase{"GetsWithoutRoomKeepsTheLineFeedBehindAPushback",
                 "\nz",
                 'A',
                 {{'g', 1, nullptr}, {'c', 0, "A"}, {'c', 0, "\n"}, {'c', 0, "z"}}}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(StdioSource, FgetcGivesThePushbackUnreduced) {
    BufferCharSource source("\xff");
    StdioSource stdio(source);
    // The value is wider than a byte and comes back whole from getc_. Only fgets cuts it down, to
    // the low byte 0x41.
    EXPECT_EQ(stdio.ungetc(0x141), 0x141);
    EXPECT_EQ(stdio.getc_(), 0x141);
    EXPECT_EQ(stdio.fgetc(), 0xFF);  // bytes are unsigned
    EXPECT_EQ(stdio.fgetc(), -1);
}

TEST(StdioSource, OnePushbackAtATime) {
    BufferCharSource source("z");
    StdioSource stdio(source);
    EXPECT_EQ(stdio.ungetc(0x41), 0x41);
    // The place is taken, so the call is refused with -1 and the first unit stays.
    EXPECT_EQ(stdio.ungetc(0x42), -1);
    EXPECT_EQ(stdio.fgetc(), 0x41);
    // Pushing back -1 leaves nothing pushed back.
    EXPECT_EQ(stdio.ungetc(-1), -1);
    // The -1 returned above looks the same as a refusal. That this call succeeds shows the place
    // is still free.
    EXPECT_EQ(stdio.ungetc(0x43), 0x43);
    EXPECT_EQ(stdio.fgetc(), 0x43);
    EXPECT_EQ(stdio.fgetc(), 'z');
}

TEST(StdioSource, FeofConsumesNothing) {
    BufferCharSource source("q");
    StdioSource stdio(source);
    EXPECT_EQ(stdio.feof_(), 0);
    EXPECT_EQ(stdio.fgetc(), 'q');
    // Already 1 once the last unit is taken. The feof of C would need a failed read first.
    EXPECT_EQ(stdio.feof_(), 1);
    stdio.ungetc('r');
    // A pushed-back unit counts as input, although the source itself is at its end.
    EXPECT_EQ(stdio.feof_(), 0);
    EXPECT_EQ(stdio.fgetc(), 'r');
    EXPECT_EQ(stdio.feof_(), 1);
}

TEST(StdioSource, DirectReadsContinueAfterTheAdapter) {
    BufferCharSource source("line\nrest");
    StdioSource stdio(source);
    char buffer[16];
    // Takes "line" and its line feed but nothing beyond, so the source goes on exactly at "rest".
    // An adapter that read ahead would lose units here.
    ASSERT_NE(stdio.gets(buffer, 16), nullptr);
    const char* begin = nullptr;
    const char* end = nullptr;
    ASSERT_TRUE(source.GetBuffer(begin, end));
    EXPECT_EQ(std::string(begin, end), "rest");
}

TEST(Stdio16Source, ReadsUnitsAndLines) {
    const std::vector<ky_wchar> units = {0x3042, 0x0A, 0xFFFF, 0x41};
    // One unit per range, so the first line has to be put together from two ranges.
    ChunkedChar16Source source(units, 1);
    Stdio16Source stdio(source);
    ky_wchar line[8];
    ASSERT_EQ(stdio.fgets(line, 8), line);
    EXPECT_EQ(line[0], 0x3042);
    EXPECT_EQ(line[1], 0x0A);
    EXPECT_EQ(line[2], 0);
    // 0xFFFF is an ordinary unit and stays distinct from the end result -1, as the return type is
    // wider than 16 bits.
    EXPECT_EQ(stdio.fgetc(), 0xFFFF);
    EXPECT_EQ(stdio.ungetc(0x1000A), 0x1000A);
    // The low 16 bits of the pushback are a line feed: an fgets line of its own.
    ASSERT_EQ(stdio.fgets(line, 8), line);
    EXPECT_EQ(line[0], 0x0A);
    // No limit is passed, so the array must hold the rest of the input: one unit and its zero.
    ASSERT_EQ(stdio.gets(line, -1), line);
    EXPECT_EQ(line[0], 0x41);
    EXPECT_EQ(line[1], 0);
    EXPECT_EQ(stdio.feof_(), 1);
    EXPECT_EQ(stdio.gets(line, 8), nullptr);
}

TEST(PutFileIntoBinaryMode, BytesPassUnchanged) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Must come before the first write. On Windows, text mode would turn line feeds into pairs and
    // take 0x1A for the end of the file.
    EXPECT_TRUE(PutFileIntoBinaryMode(file));
    const unsigned char bytes[] = {'a', '\r', '\n', 0x1A, 0x00, 'b'};
    std::fwrite(bytes, 1, sizeof bytes, file);
    // Switches the stream from writing to reading, which needs a reposition in between, and goes
    // back to the first byte.
    std::rewind(file);
    FileCharSource source(file);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    ASSERT_TRUE(source.GetBuffer(begin, end));
    EXPECT_EQ(std::vector<unsigned char>(begin, end),
              std::vector<unsigned char>(bytes, bytes + sizeof bytes));
    std::fclose(file);
    EXPECT_FALSE(PutFileIntoBinaryMode(nullptr));
}

}  // namespace
}  // namespace varnel

/*
 * Checks sinks that store text in a fixed buffer owned by the caller. Each put appends at the
 * sink's own fill position, stores as much as fits and writes a terminator only if a slot is left
 * over. Losing at least one unit marks the sink as truncated, after which nothing more is stored.
 * A table of put sequences covers the byte sink, and single tests cover construction, marking by
 * hand, null ends, copies and the 16-bit sink.
 */
#include <varnel/streams/buffer_sinks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace varnel {
namespace {

// After each put: the buffer's bytes (up to capacity), size, remaining room, truncation.
struct PutStep {
    std::string put;
    std::string bytes;  // the whole buffer afterwards, '#' for untouched
    // Units stored so far, without the terminator.
    int32_t size;
    // Capacity less size, so the slot holding the terminator still counts as room; zero once
    // truncated.
    int32_t remaining;
    bool truncated;
};

struct TruncationCase {
    const char* name;
    // May be zero or negative, and both mean that nothing may be written.
    int32_t capacity;
    std::vector<PutStep> steps;
};

class BufferSinkTruncation : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(BufferSinkTruncation, CutsAndTerminatesByTheRules) {
    const TruncationCase& c = GetParam();
    // Larger than the capacities in the table, so a write past the end lands on a '#' and is
    // noticed.
    std::string buffer(8, '#');
    BufferCharSink sink(&buffer[0], c.capacity);
    for (const PutStep& step : c.steps) {
        // An empty put passes two equal pointers that are not null, so it is an empty range and
        // not the form that looks for a terminator.
        sink.Put(step.put.data(), step.put.data() + step.put.size());
        EXPECT_EQ(buffer.substr(0, step.bytes.size()), step.bytes) << "after " << step.put;
        // Clamped first, because a negative capacity turned into size_t would be a huge offset and
        // substr would throw.
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(std::max(c.capacity, 0))),
                  std::string(8 - static_cast<std::size_t>(std::max(c.capacity, 0)), '#'))
            << "wrote past the capacity";
        EXPECT_EQ(sink.size(), step.size);
        EXPECT_EQ(sink.RemainingCapacity(), step.remaining);
        EXPECT_EQ(sink.IsTruncated(), step.truncated);
    }
}

using std::string_literals::operator""s;

// In the first case "abc" leaves two of five slots: a zero goes to index 3 and index 4 stays '#'.
// "de" then fills the buffer exactly, which overwrites the zero but is no truncation; only "f"
// sets the flag. Expected bytes with a zero inside need the s suffix, or the string would end
// there. The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BufferSinkTruncation,
    ::testing::Values(TruncationCase{"FitsThenExactThenOver",
                                     5,
                                     {{"abc", "abc\0#"s, 3, 2, false},
                                      {"de", "abcde", 5, 0, false},
                                      {"f", "abcde", 5, 0, true}}},
                      TruncationCase{"OverAtOnceThenEmpty",
                                     5,
                                     {{"abcdefg", "abcde", 5, 0, true}, {"", "abcde", 5, 0, true}}},
                      TruncationCase{"EmptyPutOnAFullBufferDoesNotTruncate",
                                     2,
                                     {{"ab", "ab", 2, 0, false}, {"", "ab", 2, 0, false}}},
                      TruncationCase{"CutMidRangeThenEverythingIsDiscarded",
                                     4,
                                     {{"a", "a\0##"s, 1, 3, false},
                                      {"bcdef", "abcd", 4, 0, true},
                                      {"x", "abcd", 4, 0, true}}},
                      TruncationCase{"CapacityZeroNeverWrites",
                                     0,
                                     {{"", "#", 0, 0, false}, {"a", "#", 0, 0, true}}},
                      TruncationCase{"NegativeCapacityIsZero", -3, {{"a", "#", 0, 0, true}}},
                      TruncationCase{"CapacityOneHoldsOnlyTheTerminator",
                                     1,
                                     {{"", "\0"s, 0, 1, false}, {"a", "a", 1, 0, false}}}),
    [](const ::testing::TestParamInfo<TruncationCase>& param) { return param.param.name; });

TEST(BufferCharSink, ConstructionTerminatesOnlyWhenThereIsRoom) {
    char buffer[2] = {'#', '#'};
    BufferCharSink none(buffer, 0);
    EXPECT_EQ(buffer[0], '#');
    // With one slot the terminator takes index 0, and the '#' behind it shows that the capacity
    // was respected.
    BufferCharSink one(buffer, 1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '#');
}

TEST(BufferCharSink, MarkAsTruncatedStopsStoringAndKeepsTheContent) {
    char buffer[10];
    BufferCharSink sink(buffer, 10);
    sink.Put("hi");
    CharSink& base = sink;
    base.MarkAsTruncated();  // through the virtual slot
    EXPECT_TRUE(sink.IsTruncated());
    // Eight slots are still free in the buffer, but a marked sink reports none.
    EXPECT_EQ(sink.RemainingCapacity(), 0);
    sink.Put("there");
    buffer[2] = 'X';  // c_str writes the terminator again
    EXPECT_STREQ(sink.c_str(), "hi");
    EXPECT_EQ(sink.size(), 2);
    EXPECT_EQ(sink.data(), buffer);
    EXPECT_EQ(sink.unsigned_c_str(), reinterpret_cast<unsigned char*>(buffer));
}

TEST(BufferCharSink, NullEndPutsUpToTheFirstZero) {
    char buffer[10];
    BufferCharSink sink(buffer, 10);
    // The letters behind the inner zero must not be copied, and the null pointer put afterwards
    // adds nothing.
    const char text[] = "ab\0cd";
    sink.Put(text);
    sink.Put(static_cast<const char*>(nullptr));
    EXPECT_STREQ(sink.c_str(), "ab");
    EXPECT_EQ(sink.size(), 2);
}

TEST(BufferCharSink, CopiesWriteIntoTheSameBufferEachFromItsOwnFill) {
    char buffer[10];
    BufferCharSink sink(buffer, 10);
    sink.Put("ab");
    // The copy starts at fill 2, so "XY" lands on indexes 2 and 3 and "cd" from the first sink
    // then overwrites it. Both sinks count four units and both see "abcd".
    BufferCharSink copy(sink);
    copy.Put("XY");
    sink.Put("cd");
    EXPECT_STREQ(sink.c_str(), "abcd");
    EXPECT_EQ(copy.size(), 4);
    EXPECT_EQ(std::memcmp(copy.data(), "abcd", 4), 0);
}

TEST(BufferChar16Sink, TruncatesLikeTheByteSink) {
    // The fourth unit lies beyond the capacity of 3 and acts as a guard.
    ky_wchar buffer[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    BufferChar16Sink sink(buffer, 3);
    const ky_wchar units[] = {0x3042, 0x3044, 0};
    sink.Put(units);
    EXPECT_EQ(sink.size(), 2);
    EXPECT_EQ(sink.RemainingCapacity(), 1);
    EXPECT_EQ(buffer[2], 0);
    // One slot is left, the one holding the terminator. The first unit replaces it, the second is
    // dropped and sets the truncation flag.
    sink.Put(units, units + 2);
    EXPECT_TRUE(sink.IsTruncated());
    EXPECT_EQ(sink.size(), 3);
    EXPECT_EQ(buffer[2], 0x3042);
    EXPECT_EQ(buffer[3], 0xAAAA);
    EXPECT_EQ(sink.c_str(), buffer);

    BufferChar16Sink marked(buffer, 4);
    // Marked before the first put, so the sink stays empty although the buffer has room.
    marked.MarkAsTruncated();
    marked.Put(units);
    EXPECT_EQ(marked.size(), 0);
    EXPECT_EQ(marked.RemainingCapacity(), 0);
}

}  // namespace
}  // namespace varnel

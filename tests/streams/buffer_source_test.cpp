/*
 * Checks sources that hand out a range of memory owned by the caller. The consumer asks for the
 * unread range with GetBuffer and reports with DoneWith how far it got; until it does, it is given
 * the same range again. Once the range is used up, GetBuffer returns false for good and leaves its
 * arguments alone. The byte and the 16-bit source share this protocol but differ in what a copy or
 * an assignment carries over.
 */
#include <varnel/conversion/behavior.h>
#include <varnel/streams/buffer_sources.h>

#include <gtest/gtest.h>

#include <vector>

namespace varnel {
namespace {

// One step of the consumer's protocol and what it must see.
struct PullStep {
    int doneWith;  // offset passed to DoneWith before the pull; -1 for none, -2 for null
    bool expectData;
    // Both offsets are ignored when no data is expected.
    int expectBegin;  // offsets into the caller's buffer
    int expectEnd;
};

struct PullCase {
    const char* name;
    std::vector<PullStep> steps;
};

class BufferSourceProtocol : public ::testing::TestWithParam<PullCase> {};

TEST_P(BufferSourceProtocol, FollowsTheRangeRules) {
    static const unsigned char bytes[] = {'a', 'b', 'c', 'd', 'e'};
    BufferCharSource source(bytes, bytes + 5);
    // A valid pointer put into both arguments before each pull, so that a source writing to them
    // at the end of the data would be noticed.
    const unsigned char* sentinel = bytes + 4;
    for (const PullStep& step : GetParam().steps) {
        // The cast selects the byte overload, since the source can also be read as plain char.
        if (step.doneWith == -2) source.DoneWith(static_cast<const unsigned char*>(nullptr));
        if (step.doneWith >= 0) source.DoneWith(bytes + step.doneWith);
        const unsigned char* begin = sentinel;
        const unsigned char* end = sentinel;
        // Later steps build on this one, so a wrong answer ends the test here.
        ASSERT_EQ(source.GetBuffer(begin, end), step.expectData);
        if (step.expectData) {
            EXPECT_EQ(begin, bytes + step.expectBegin);
            EXPECT_EQ(end, bytes + step.expectEnd);
        } else {
            // Arguments are left alone at the end of the data.
            EXPECT_EQ(begin, sentinel);
            EXPECT_EQ(end, sentinel);
        }
    }
}

// In the first case the full range 0 to 5 comes first, DoneWith(2) leaves 2 to 5, and DoneWith(5)
// leaves nothing. The pull after that has no DoneWith and must still report the end.
INSTANTIATE_TEST_SUITE_P(
    Steps, BufferSourceProtocol,
    ::testing::Values(
        PullCase{"PartialConsumptionKeepsTheRest",
                 {{-1, true, 0, 5}, {2, true, 2, 5}, {5, false, 0, 0}, {-1, false, 0, 0}}},
        PullCase{"NoDoneWithGivesTheSameRangeAgain", {{-1, true, 0, 5}, {-1, true, 0, 5}}},
        PullCase{"NullDoneWithChangesNothing", {{3, true, 3, 5}, {-2, true, 3, 5}}},
        PullCase{"DoneWithTheStartKeepsEverything", {{0, true, 0, 5}, {4, true, 4, 5}}},
        PullCase{"EndIsFinal", {{5, false, 0, 0}, {-2, false, 0, 0}, {-1, false, 0, 0}}}),
    [](const ::testing::TestParamInfo<PullCase>& param) { return param.param.name; });

TEST(BufferCharSource, NullEndStopsAtTheFirstZero) {
    const char text[] = "abc\0def";
    BufferCharSource source(text);
    const char* begin = nullptr;
    const char* end = nullptr;
    ASSERT_TRUE(source.GetBuffer(begin, end));
    EXPECT_EQ(begin, text);
    // The range stops before the zero, which is not part of the data, and "def" is not delivered.
    EXPECT_EQ(end, text + 3);

    BufferCharSource empty("");
    EXPECT_FALSE(empty.GetBuffer(begin, end));
    BufferCharSource none(static_cast<const char*>(nullptr));
    EXPECT_FALSE(none.GetBuffer(begin, end));
}

TEST(BufferCharSource, ReversedRangeIsEmpty) {
    static const unsigned char bytes[] = {1, 2, 3};
    // The end lies before the start; taken as a length, the difference would be negative, so the
    // source must treat it as no data.
    BufferCharSource source(bytes + 3, bytes);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    EXPECT_FALSE(source.GetBuffer(begin, end));
}

TEST(BufferCharSource, CopyIsAtEndButAssignmentTakesTheRange) {
    VarnelBehavior mine;
    static const unsigned char bytes[] = {'a', 'b', 'c'};
    BufferCharSource original(bytes, bytes + 3);
    original.SetBehavior(&mine);
    // One byte is consumed first, to show that assignment hands over the unread rest and not the
    // original range.
    original.DoneWith(bytes + 1);

    // The copy constructor carries the behavior but not the data, so the copy has nothing to read
    // although the original still has two bytes.
    BufferCharSource copy(original);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    EXPECT_FALSE(copy.GetBuffer(begin, end));
    EXPECT_EQ(copy.GetBehavior(), &mine);

    static const unsigned char other[] = {'x'};
    BufferCharSource assigned(other, other + 1);
    // Unlike the copy, this replaces the target's range with 'b' and 'c' and its behavior as well.
    assigned = original;
    ASSERT_TRUE(assigned.GetBuffer(begin, end));
    EXPECT_EQ(begin, bytes + 1);
    EXPECT_EQ(end, bytes + 3);
    EXPECT_EQ(assigned.GetBehavior(), &mine);
}

TEST(BufferChar16Source, NullEndStopsAtTheFirstZeroUnit) {
    // Only a zero unit ends the text; 0xFFFF is data like the others, which gives a length of two.
    static const ky_wchar units[] = {0x3042, 0xFFFF, 0, 0x41};
    BufferChar16Source source(units);
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    ASSERT_TRUE(source.GetBuffer(begin, end));
    EXPECT_EQ(end - begin, 2);
    source.DoneWith(end);
    EXPECT_FALSE(source.GetBuffer(begin, end));
}

TEST(BufferChar16Source, CopyReadsOnWithTheDefaultBehavior) {
    VarnelBehavior mine;
    static const ky_wchar units[] = {1, 2, 3, 4};
    BufferChar16Source original(units, units + 4);
    original.SetBehavior(&mine);
    original.DoneWith(units + 1);

    // The reverse of the byte source: the copy goes on from the unread position, but takes the
    // default behavior and not the one set on the original.
    BufferChar16Source copy(original);
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    ASSERT_TRUE(copy.GetBuffer(begin, end));
    EXPECT_EQ(begin, units + 1);
    EXPECT_EQ(end, units + 4);
    EXPECT_EQ(copy.GetBehavior(), VarnelBehavior::GetDefaultBehavior());

    // Assignment takes the range and keeps the target's own behavior.
    VarnelBehavior theirs;
    static const ky_wchar other[] = {9};
    BufferChar16Source assigned(other, other + 1);
    assigned.SetBehavior(&theirs);
    // Moves the original on, so the expected start of units + 3 can only come from this assignment
    // and not from an earlier state.
    original.DoneWith(units + 3);
    assigned = original;
    ASSERT_TRUE(assigned.GetBuffer(begin, end));
    EXPECT_EQ(begin, units + 3);
    EXPECT_EQ(assigned.GetBehavior(), &theirs);
}

}  // namespace
}  // namespace varnel

/*
 * Checks the sources and sinks that keep their text in a string object. The sources must hold
 * their own text: later changes to the caller's array or string, or a reallocation of shared
 * storage, may not reach the range that GetBuffer has handed out. Copying a source takes only the
 * units not yet marked with DoneWith. The sinks collect what Put brings, zeros included, and give
 * it back with a terminator that the size does not count.
 */
#include <varnel/conversion/behavior.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/string_sinks.h>
#include <varnel/streams/string_sources.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/chunked_sources.h"

namespace varnel {
namespace {

// Looks at the current range without calling DoneWith, so nothing is consumed and a test can call
// it repeatedly. "<end>" marks a source that has no range left.
std::string Unread(CharSource& source) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!source.GetBuffer(begin, end)) return "<end>";
    return std::string(begin, end);
}

TEST(StringCharSource, PublishesAPrivateCopy) {
    char text[] = "abcde";
    StringCharSource fromBytes(text);
    StringCharSource fromRange(text + 1, text + 3);
    ky_string s("xyz");
    StringCharSource fromString(s);
    // Both originals change after the sources are built and before they are read, so a source that
    // merely pointed at them would show the new text.
    text[0] = 'Q';
    s += "more";
    EXPECT_EQ(Unread(fromBytes), "abcde");
    EXPECT_EQ(Unread(fromRange), "bc");
    EXPECT_EQ(Unread(fromString), "xyz");

    StringCharSource empty("");
    // An empty text gives no range at all, instead of a range of length zero.
    EXPECT_EQ(Unread(empty), "<end>");
    // The braces matter: with parentheses this line would declare a function.
    StringCharSource emptyString{ky_string()};
    EXPECT_EQ(Unread(emptyString), "<end>");
}

TEST(StringCharSource, KeepsZeroBytesOfAString) {
    const char bytes[] = {'a', '\0', 'b'};
    // The explicit length carries the zero into the string; without it the text would end after
    // 'a'.
    ky_string s(bytes, 3);
    StringCharSource source(s);
    EXPECT_EQ(Unread(source), std::string(bytes, 3));
}

// Regression: a string sharing the source's representation may grow the shared storage to
// terminate it; the published range must not move.
TEST(StringCharSource, RangeSurvivesCStrOfASharingString) {
    // The length is given, so no room for a terminator is asked for and c_str() has to find one
    // later.
    ky_string s("exact", 5);
    StringCharSource source(s);
    const char* begin = nullptr;
    const char* end = nullptr;
    ASSERT_TRUE(source.GetBuffer(begin, end));
    // Called for its effect on the storage; the result is not needed.
    s.c_str();
    EXPECT_EQ(std::string(begin, end), "exact");

    const ky_wchar units[] = {0x3042, 0x3044};
    ky_wstring wide(units, 2);
    StringChar16Source wideSource(wide);
    const ky_wchar* wb = nullptr;
    const ky_wchar* we = nullptr;
    ASSERT_TRUE(wideSource.GetBuffer(wb, we));
    wide.c_str();
    EXPECT_EQ(std::vector<ky_wchar>(wb, we), (std::vector<ky_wchar>{0x3042, 0x3044}));
}

// Regression: building a source over a string whose storage is full used to grow that shared
// storage for a terminator, so a pointer the caller had taken from the string dangled.
TEST(StringCharSource, BuildingItLeavesTheStringsStorageInPlace) {
    const ky_string s("abc", 3);
    // Taken with data(), which does not ask for a terminator as c_str() would.
    const char* storage = s.data();
    StringCharSource source(s);
    // Compares addresses, not texts: storage moved to a new place would hold the same units and
    // pass a comparison of contents.
    EXPECT_EQ(s.data(), storage);
    EXPECT_EQ(std::string(storage, 3), "abc");
    EXPECT_EQ(Unread(source), "abc");

    const ky_wchar units[] = {0x3042, 0x3044};
    const ky_wstring wide(units, 2);
    const ky_wchar* wideStorage = wide.data();
    StringChar16Source wideSource(wide);
    EXPECT_EQ(wide.data(), wideStorage);
    EXPECT_EQ(wideStorage[1], 0x3044);
}

TEST(StringCharSource, CopyAndAssignmentTakeTheUnreadUnits) {
    VarnelBehavior mine;
    StringCharSource original("abcde");
    original.SetBehavior(&mine);
    const char* begin = nullptr;
    const char* end = nullptr;
    ASSERT_TRUE(original.GetBuffer(begin, end));
    // Marks "ab" as read, which leaves "cde" for the copies below.
    original.DoneWith(begin + 2);

    StringCharSource copy(original);
    // The copy starts with the default behavior, not with that of the original. Assignment below
    // likewise leaves the target's own behavior in place.
    EXPECT_EQ(copy.GetBehavior(), VarnelBehavior::GetDefaultBehavior());
    EXPECT_EQ(Unread(copy), "cde");

    VarnelBehavior theirs;
    StringCharSource assigned("zz");
    assigned.SetBehavior(&theirs);
    assigned = original;
    EXPECT_EQ(Unread(assigned), "cde");
    EXPECT_EQ(assigned.GetBehavior(), &theirs);

    // Self-assignment keeps the unread units.
    assigned.DoneWith(static_cast<const char*>(nullptr));
    // The null passed to DoneWith consumed nothing: "cde" is still there, and taking one unit
    // leaves "de".
    ASSERT_TRUE(assigned.GetBuffer(begin, end));
    assigned.DoneWith(begin + 1);
    StringCharSource& alias = assigned;
    // Both sides are the same object, so an assignment that dropped the old text before reading
    // the other side would lose it.
    assigned = alias;
    EXPECT_EQ(Unread(assigned), "de");

    // A copy of a finished source is empty.
    ASSERT_TRUE(assigned.GetBuffer(begin, end));
    assigned.DoneWith(end);
    StringCharSource finished(assigned);
    EXPECT_EQ(Unread(finished), "<end>");
}

TEST(StringChar16Source, CopyTakesTheUnreadUnits) {
    const ky_wchar units[] = {1, 2, 3, 0};
    StringChar16Source original(units);
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    ASSERT_TRUE(original.GetBuffer(begin, end));
    // The zero that ends the array is not part of the text.
    EXPECT_EQ(end - begin, 3);
    original.DoneWith(begin + 1);
    StringChar16Source copy(original);
    ASSERT_TRUE(copy.GetBuffer(begin, end));
    EXPECT_EQ(std::vector<ky_wchar>(begin, end), (std::vector<ky_wchar>{2, 3}));
    // Starts with the single unit 1, which the assignment must replace and not extend.
    StringChar16Source assigned(units, units + 1);
    assigned = original;
    ASSERT_TRUE(assigned.GetBuffer(begin, end));
    EXPECT_EQ(std::vector<ky_wchar>(begin, end), (std::vector<ky_wchar>{2, 3}));
}

TEST(StringCharSink, DrainsASourceAndTerminates) {
    std::vector<unsigned char> bytes(3000);
    // The values wrap at 256, so zeros occur throughout the data and a sink that stopped at a zero
    // would come out short.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    BufferCharSource source(bytes.data(), bytes.data() + bytes.size());
    StringCharSink sink;
    sink.Put(source);
    EXPECT_EQ(sink.size(), 3000);
    EXPECT_EQ(sink.RemainingCapacity(), -1);
    EXPECT_EQ(std::vector<unsigned char>(sink.unsigned_data(), sink.unsigned_data() + 3000), bytes);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    EXPECT_FALSE(source.GetBuffer(begin, end));

    StringCharSink ab;
    ab.Put("ab");
    EXPECT_STREQ(ab.c_str(), "ab");
    // Index 2 is the terminator behind "ab"; the size stays 2.
    EXPECT_EQ(ab.unsigned_c_str()[2], 0);
    EXPECT_EQ(ab.str().size(), 2u);
}

TEST(StringCharSink, ChunkingDoesNotChangeTheText) {
    std::vector<unsigned char> bytes(700);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 3);
    // Size 5 splits the 700 bytes into 140 ranges, and 1024 delivers them as one.
    for (std::size_t chunk : {1u, 5u, 1024u}) {
        testing::ChunkedCharSource source(bytes, chunk);
        StringCharSink sink;
        sink.Put(source);
        ASSERT_EQ(sink.size(), 700);
        EXPECT_EQ(std::vector<unsigned char>(sink.unsigned_data(), sink.unsigned_data() + 700),
                  bytes);
    }
}

TEST(StringCharSink, CopiesAreIndependentOnceWritten) {
    StringCharSink sink;
    sink.Put("ab");
    StringCharSink copy(sink);
    // Writing to the copy must leave the first sink at "ab", even if the two share their text
    // until then.
    copy.Put("c");
    EXPECT_STREQ(sink.c_str(), "ab");
    EXPECT_STREQ(copy.c_str(), "abc");
    sink = copy;
    // Assignment replaces the text: three units, not the five that appending would give.
    EXPECT_EQ(sink.size(), 3);
}

TEST(StringChar16Sink, AppendsUnits) {
    StringChar16Sink sink;
    // A zero and a lone surrogate are units like any other here: the sink neither stops at them
    // nor checks them.
    const ky_wchar units[] = {0xFEFF, 0x0000, 0xD800};
    sink.Put(units, units + 3);
    // An empty range with a real end adds nothing. It differs from a null end, which means to look
    // for the zero.
    sink.Put(units, units);
    const ky_wchar more[] = {0x41, 0};
    sink.Put(more);
    EXPECT_EQ(sink.size(), 4);
    EXPECT_EQ(std::vector<ky_wchar>(sink.data(), sink.data() + 4),
              (std::vector<ky_wchar>{0xFEFF, 0x0000, 0xD800, 0x41}));
    EXPECT_EQ(sink.c_str()[4], 0);
    EXPECT_EQ(sink.str().size(), 4u);
}

}  // namespace
}  // namespace varnel

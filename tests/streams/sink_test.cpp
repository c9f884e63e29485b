/*
 * Exercises the sinks: data goes in through Put, as a source, a begin and end pair or
 * zero-terminated units, and reaches the virtual PutBuffer as ranges. A recording sink keeps these
 * ranges and its flushes for comparison. The file sinks are checked through counted write and
 * flush functions and by reading a temporary file back. The proxy tests hang proxies in front of
 * buffer or recording sinks to see what is passed on, which sinks a proxy owns and in what order
 * it deletes them.
 */
#include <varnel/conversion/behavior.h>
#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/file_sinks.h>
#include <varnel/streams/proxy_sinks.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/chunked_sources.h"

namespace varnel {
namespace {

// Records every range it is given and every flush; notes its destruction in a shared log.
template <class Base, class Unit>
class Recording final : public Base {
  public:
    // With the default null log the destruction goes unrecorded, which suits sinks that are plain
    // locals.
    explicit Recording(std::vector<std::string>* log = nullptr, std::string name = "")
        : log_(log), name_(std::move(name)) {}
    ~Recording() override {
        if (log_ != nullptr) log_->push_back(name_);
    }
    void Flush() override { ++flushes; }
    std::vector<std::vector<Unit>> ranges;
    int flushes = 0;

  protected:
    // Copies the units, so the record stays valid after the caller's buffer has changed or gone.
    // An empty range would still add an entry.
    void PutBuffer(const Unit* begin, const Unit* end) override { ranges.emplace_back(begin, end); }

  private:
    // Not owned. The vector must outlive the sink, whose destructor appends to it.
    std::vector<std::string>* log_;
    std::string name_;
};
using Recording8 = Recording<CharSink, unsigned char>;
using Recording16 = Recording<Char16Sink, ky_wchar>;

TEST(CharSink, PutSourceDrainsItRangeByRangeWithoutFlushing) {
    std::vector<unsigned char> bytes(3000);
    // The pattern repeats every 251 bytes, which does not divide 1024, so the three ranges start
    // with 0, 20 and 40. Swapped or repeated ranges would therefore show up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i % 251);
    testing::ChunkedCharSource source(bytes, 1024);
    Recording8 sink;
    sink.Put(source);
    // 3000 bytes in ranges of at most 1024 come as 1024, 1024 and 952.
    ASSERT_EQ(sink.ranges.size(), 3u);
    EXPECT_EQ(sink.ranges[2].size(), 952u);
    std::vector<unsigned char> joined;
    for (const auto& r : sink.ranges)
        joined.insert(joined.end(), r.begin(), r.end());
    EXPECT_EQ(joined, bytes);
    EXPECT_EQ(sink.flushes, 0);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    // Put must also report the units as done to the source. Otherwise the source would still offer
    // its last range here.
    EXPECT_FALSE(source.GetBuffer(begin, end));
}

TEST(CharSink, NullEndPutsTheUnitsBeforeTheFirstZero) {
    Recording8 sink;
    // No end is given, so the text stops at the embedded zero and the 'c' behind it is never put.
    sink.Put("ab\0c");
    const unsigned char bytes[] = {'x', 0};
    sink.Put(bytes);
    ASSERT_EQ(sink.ranges.size(), 2u);
    EXPECT_EQ(sink.ranges[0], (std::vector<unsigned char>{'a', 'b'}));
    EXPECT_EQ(sink.ranges[1], (std::vector<unsigned char>{'x'}));

    Recording16 wide;
    const ky_wchar units[] = {0x100, 0x200, 0};
    wide.Put(units);
    // The source finds its end at the same zero, so draining it yields the same two units as the
    // direct Put.
    BufferChar16Source source(units);
    wide.Put(source);
    EXPECT_EQ(wide.ranges, (std::vector<std::vector<ky_wchar>>{{0x100, 0x200}, {0x100, 0x200}}));
}

TEST(CharSink, ConstructorsAndCopiesCarryTheBehavior) {
    VarnelBehavior mine;
    Recording8 withMine;
    withMine.SetBehavior(&mine);
    // Copying and assigning are separate paths, so each has its own check. Both take the pointer:
    // the sinks share one behavior object, not copies of it.
    Recording8 copy(withMine);
    EXPECT_EQ(copy.GetBehavior(), &mine);
    Recording8 other;
    other = withMine;
    EXPECT_EQ(other.GetBehavior(), &mine);
}

// Owns the stream: std::tmpfile opens it in binary update mode, and closing it removes the file.
// Do not copy a TempFile, as both destructors would close the same stream.
struct TempFile {
    std::FILE* file = std::tmpfile();
    ~TempFile() {
        if (file != nullptr) std::fclose(file);
    }
    // An update stream needs a flush or a reposition between writing and reading, hence the two
    // calls before the loop. Reading starts at the beginning, whatever the position was.
    std::vector<unsigned char> Contents() {
        std::fflush(file);
        std::rewind(file);
        std::vector<unsigned char> bytes;
        // An int is needed here: in a char, the byte 0xFF could not be told from EOF.
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes.push_back(static_cast<unsigned char>(c));
        return bytes;
    }
};

// Plain function pointers carry no state, so the counts are static and shared by the tests. A test
// must reset them before it counts.
struct FileCalls {
    static inline int writes = 0;
    static inline int flushes = 0;
    static std::size_t Write(const void* data, std::size_t size, std::size_t count,
                             std::FILE* file) {
        ++writes;
        return std::fwrite(data, size, count, file);
    }
    static int Flush(std::FILE* file) {
        ++flushes;
        return std::fflush(file);
    }
};

TEST(FileCharSink, WritesAndFlushesThroughTheGivenFunctions) {
    TempFile temp;
    ASSERT_NE(temp.file, nullptr);
    FileCalls::writes = FileCalls::flushes = 0;
    {
        FileCharSink sink(temp.file, &FileCalls::Write, &FileCalls::Flush);
        sink.Put("a\r\nb");
        // The text begins with a zero and the end is null, so this Put has an empty range and adds
        // no bytes to the file. The expected total of three writes matches one call per Put, this
        // one included.
        sink.Put("\x00\xff", nullptr);
        const unsigned char raw[] = {0x00, 0xFF};
        sink.Put(raw, raw + 2);
        sink.Flush();
    }
    // Counted after the sink is gone, so a write or flush made by its destructor would be noticed
    // too.
    EXPECT_EQ(FileCalls::writes, 3);
    EXPECT_EQ(FileCalls::flushes, 1);
    EXPECT_EQ(temp.Contents(), (std::vector<unsigned char>{'a', '\r', '\n', 'b', 0x00, 0xFF}));
}

// The stdio functions themselves must be acceptable as the write and flush functions.
TEST(FileCharSink, TakesTheStdioFunctionsThemselves) {
    TempFile temp;
    ASSERT_NE(temp.file, nullptr);
    FileCharSink sink(temp.file, &std::fwrite, &std::fflush);
    sink.Put("\xE9\n");
    sink.Flush();
    EXPECT_EQ(temp.Contents(), (std::vector<unsigned char>{0xE9, '\n'}));
}

TEST(FileChar16Sink, WritesUnitsInTheMachineByteOrder) {
    TempFile temp;
    ASSERT_NE(temp.file, nullptr);
    FileChar16Sink sink(temp.file);
    const ky_wchar units[] = {0x00E9, 0x3042};
    sink.Put(units, units + 2);
    sink.Flush();
    // The expected bytes are copied from memory, so the comparison holds for either byte order.
    std::vector<unsigned char> expected(sizeof units);
    std::memcpy(expected.data(), units, sizeof units);
    EXPECT_EQ(temp.Contents(), expected);
    if (expected[0] == 0xE9) {  // little-endian machine
        EXPECT_EQ(expected, (std::vector<unsigned char>{0xE9, 0x00, 0x42, 0x30}));
    }
}

TEST(FileSinks, WithoutAFileDropEverything) {
    FileCharSink bytes(nullptr, &FileCalls::Write, &FileCalls::Flush);
    // Clears what earlier tests counted, as the counters live as long as the program.
    FileCalls::writes = FileCalls::flushes = 0;
    bytes.Put("abc");
    bytes.Flush();
    EXPECT_EQ(FileCalls::writes + FileCalls::flushes, 0);
    // This sink uses its default functions, so there is nothing to count. The test is that putting
    // and flushing return normally.
    FileChar16Sink units(nullptr);
    const ky_wchar one[] = {1, 0};
    units.Put(one);
    units.Flush();
}

TEST(CharProxySink, ForwardsRangesFlushesAndCapacity) {
    char buffer[10];
    BufferCharSink target(buffer, 10);
    CharProxySink proxy(&target);
    EXPECT_EQ(proxy.RemainingCapacity(), 10);
    proxy.Put("abc");
    EXPECT_STREQ(target.c_str(), "abc");
    // Three of ten units are used. All ten counted as room before, so no place is set aside for
    // the terminating zero.
    EXPECT_EQ(proxy.RemainingCapacity(), 7);
    // Truncation is the producer's business with the final sink, not forwarded.
    proxy.MarkAsTruncated();
    EXPECT_FALSE(target.IsTruncated());

    Recording8 recorder;
    CharProxySink chain(&recorder);
    CharProxySink front(&chain);
    front.Put("xy");
    front.Flush();
    EXPECT_EQ(recorder.ranges, (std::vector<std::vector<unsigned char>>{{'x', 'y'}}));
    EXPECT_EQ(recorder.flushes, 1);
    // The recorder does not override the capacity, so the base class's -1 travels back through
    // both proxies.
    EXPECT_EQ(front.RemainingCapacity(), -1);
}

TEST(Char16ProxySink, DoesNotForwardCapacity) {
    ky_wchar buffer[10];
    BufferChar16Sink target(buffer, 10);
    Char16ProxySink proxy(&target);
    // The target has room for ten units, yet the proxy answers -1. The units themselves still get
    // through, as the size below shows.
    EXPECT_EQ(proxy.RemainingCapacity(), -1);
    const ky_wchar units[] = {0x41, 0x42, 0};
    proxy.Put(units);
    EXPECT_EQ(target.size(), 2);
}

TEST(ProxySinks, WithoutADownstreamDropDataAndReportNoRoom) {
    CharProxySink bytes;
    bytes.Put("abc");
    bytes.Flush();
    // Zero means no room, unlike the -1 seen above for a sink that states no limit.
    EXPECT_EQ(bytes.RemainingCapacity(), 0);
    Char16ProxySink units;
    const ky_wchar one[] = {1, 0};
    units.Put(one);
    units.Flush();
    EXPECT_EQ(units.RemainingCapacity(), 0);
}

TEST(ProxySinks, OwnedSlotsDeleteInOrderWithoutFlushingAndPassTheBehavior) {
    std::vector<std::string> log;
    VarnelBehavior downstream;
    VarnelBehavior next;
    // The proxy takes over these three sinks through the Delete calls below, so the test must not
    // delete them or use them after the block.
    auto* second16 = new Recording16(&log, "second16");
    auto* first = new Recording8(&log, "first");
    auto* second = new Recording8(&log, "second");
    {
        CharProxySink proxy;
        // The second slot has a place for each unit type: the char sink given next does not
        // displace this one.
        proxy.DeleteSecond(second16);
        proxy.DeleteSecond(second);
        proxy.DeleteFirst(first);
        proxy.DeleteFirst(second);  // ignored
        // Set on the sink before SetProxy, which hands it on to the proxy and from there to the
        // other owned sinks.
        first->SetBehavior(&downstream);
        proxy.SetProxy(first);
        EXPECT_EQ(proxy.GetBehavior(), &downstream);
        EXPECT_EQ(second->GetBehavior(), &downstream);
        EXPECT_EQ(second16->GetBehavior(), &downstream);
        // Returns the behavior that was in force before, and replaces it in the downstream and
        // owned sinks as well.
        EXPECT_EQ(proxy.SetBehavior(&next), &downstream);
        EXPECT_EQ(first->GetBehavior(), &next);
        EXPECT_EQ(second16->GetBehavior(), &next);
        proxy.Put("z");
        EXPECT_EQ(first->flushes, 0);
    }
    // The order comes from the slots, not from the calls: second16 was handed over first and goes
    // last. A single "second" shows that the ignored DeleteFirst left no double ownership.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second16"}));

    log.clear();
    {
        // Declared before the proxy, so it is destroyed after it and is still there while the
        // proxy is torn down.
        Recording16 downstreamSink(&log, "downstream");
        Char16ProxySink proxy(&downstreamSink);
        proxy.DeleteSecond(new Recording8(&log, "second"));
        proxy.DeleteFirst(new Recording16(&log, "first"));
        proxy.DeleteSecond(new Recording16(&log, "second16"));
    }
    // The downstream sink is not owned: it goes last, as a local.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second16", "downstream"}));
}

}  // namespace
}  // namespace varnel

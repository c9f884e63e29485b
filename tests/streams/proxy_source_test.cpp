/*
 * Checks proxy sources, which pass on the ranges of an upstream source without copying them. A
 * proxy keeps the consumer's progress to itself and reports it upstream only when it needs a new
 * range, so stages can be chained and each ends where the consumer stopped. It can also own
 * objects: they are recorded in slots, receive its behavior and are deleted with it in slot order,
 * whereas a plain upstream is neither owned nor deleted. Logging sources make the deletions
 * visible, and small arenas show that placed objects return to their allocator.
 */
#include <varnel/conversion/behavior.h>
#include <varnel/foundation/allocator.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/proxy_sources.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/chunked_sources.h"

namespace varnel {
namespace {

using testing::ChunkedChar16Source;
using testing::ChunkedCharSource;

// Sources that note their destruction in a shared log, to observe deletion order.
template <class Base, class Unit>
class Logged final : public Base {
  public:
    // The log is held by reference and must outlive the object, which writes to it last of all in
    // its destructor. The base gets three units in chunks of two, so draining it takes two ranges.
    Logged(std::vector<std::string>& log, std::string name)
        : Base(std::vector<Unit>{1, 2, 3}, 2), log_(log), name_(std::move(name)) {}
    ~Logged() override { log_.push_back(name_); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};
using Logged8 = Logged<ChunkedCharSource, unsigned char>;
using Logged16 = Logged<ChunkedChar16Source, ky_wchar>;

// Unit cannot be deduced from the argument, so callers name both types; naming the base class as
// Source also sends the calls through the common interface.
template <class Source, class Unit>
std::vector<Unit> Drain(Source& source) {
    std::vector<Unit> out;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        out.insert(out.end(), begin, end);
        source.DoneWith(end);
    }
    return out;
}

TEST(CharProxySource, RepublishesTheUpstreamMemoryAndUpdatesItOnRefill) {
    static const unsigned char bytes[] = {'a', 'b', 'c', 'd'};
    ChunkedCharSource upstream({bytes, bytes + 4}, 3);
    CharProxySource proxy(&upstream);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;

    ASSERT_TRUE(proxy.GetBuffer(begin, end));
    EXPECT_EQ(end - begin, 3);
    const unsigned char* upstreamBegin = nullptr;
    const unsigned char* upstreamEnd = nullptr;
    // The upstream gives the same range again because nobody has told it of any progress yet.
    ASSERT_TRUE(upstream.GetBuffer(upstreamBegin, upstreamEnd));
    EXPECT_EQ(begin, upstreamBegin);  // no copy

    // Consuming through the proxy is seen upstream only when the proxy refills.
    proxy.DoneWith(begin + 1);
    EXPECT_EQ(upstream.Consumed(), 0u);
    ASSERT_TRUE(proxy.GetBuffer(begin, end));  // no refill: the rest of the range
    EXPECT_EQ(end - begin, 2);
    EXPECT_EQ(upstream.Consumed(), 0u);
    proxy.DoneWith(end);
    // The range of three is used up, so this pull first reports it upstream and then fetches the
    // next chunk, the single 'd'. That is why Consumed jumps from 0 to 3 here.
    ASSERT_TRUE(proxy.GetBuffer(begin, end));
    EXPECT_EQ(*begin, 'd');
    EXPECT_EQ(upstream.Consumed(), 3u);
}

TEST(CharProxySource, ChainsGiveTheSameTextAtEveryChunkSize) {
    std::vector<unsigned char> text(700);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<unsigned char>(i);
    // Covers single units, uneven pieces, a chunk that splits the 700 bytes into 512 and 188, and
    // one larger than the text.
    for (std::size_t chunk : {1u, 2u, 7u, 512u, 1024u}) {
        ChunkedCharSource upstream(text, chunk);
        CharProxySource inner(&upstream);
        CharProxySource outer(&inner);
        EXPECT_EQ((Drain<CharSource, unsigned char>(outer)), text) << chunk;
        // The upstream is consumed exactly as far as the consumer went.
        EXPECT_EQ(upstream.Consumed(), text.size());
    }
}

// A consumer that takes a random part of each range (often nothing, sometimes all) must get
// every unit exactly once through chains of any depth, and leave each stage standing where it
// stopped.
TEST(CharProxySource, PartialConsumptionThroughChainsLosesAndRepeatsNothing) {
    std::vector<unsigned char> text(500);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<unsigned char>(i * 13 + 1);
    // A fixed seed makes a failing run repeatable.
    std::mt19937 random(4242);
    for (std::size_t chunk : {1u, 3u, 64u, 1024u}) {
        for (int depth : {1, 2, 3}) {
            ChunkedCharSource upstream(text, chunk);
            // Stages are held by pointer because each stores the address of the one below, which
            // must not change when the vector grows.
            std::vector<std::unique_ptr<CharProxySource>> chain;
            CharSource* top = &upstream;
            for (int d = 0; d < depth; ++d) {
                chain.push_back(std::make_unique<CharProxySource>(top));
                // The consumer talks to the stage added last; at depth 3 a pull may pass through
                // three proxies before it reaches the upstream.
                top = chain.back().get();
            }
            std::vector<unsigned char> got;
            const unsigned char* begin = nullptr;
            const unsigned char* end = nullptr;
            // A stage that hands out units again would loop forever: stop once too much came.
            while (got.size() <= text.size() && top->GetBuffer(begin, end)) {
                const auto size = static_cast<std::size_t>(end - begin);
                // One time in three the whole range is taken, otherwise between zero and size
                // units. Taking zero is allowed and must bring the same range back.
                const std::size_t take = random() % 3 == 0 ? size : random() % (size + 1);
                got.insert(got.end(), begin, begin + take);
                top->DoneWith(begin + take);
            }
            EXPECT_EQ(got, text) << "chunk " << chunk << " depth " << depth;
            // The last pull, the one that fails, is what carries the final progress down through
            // the stages.
            EXPECT_EQ(upstream.Consumed(), text.size());
        }
    }
}

TEST(CharProxySource, UpstreamStandsAtTheEndTheConsumerReached) {
    static const unsigned char bytes[] = {'a', 'b', 'c', 'd', 'e'};
    BufferCharSource upstream(bytes, bytes + 5);
    CharProxySource proxy(&upstream);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    ASSERT_TRUE(proxy.GetBuffer(begin, end));
    proxy.DoneWith(end);
    // Finding the end involves a refill, and the refill first tells the upstream that its five
    // bytes are used.
    EXPECT_FALSE(proxy.GetBuffer(begin, end));
    // Read directly, the upstream has nothing left for anyone.
    EXPECT_FALSE(upstream.GetBuffer(begin, end));
}

TEST(CharProxySource, EndWithoutUpstreamAndStickyEnd) {
    CharProxySource empty;
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    EXPECT_FALSE(empty.GetBuffer(begin, end));
    // No upstream is not an end of data: a later upstream is read.
    static const unsigned char one[] = {'x'};
    BufferCharSource first(one, one + 1);
    empty.SetProxy(&first);
    ASSERT_TRUE(empty.GetBuffer(begin, end));
    empty.DoneWith(end);
    // This time an upstream was asked and had nothing left, so the end is remembered, unlike the
    // failure before an upstream was set.
    EXPECT_FALSE(empty.GetBuffer(begin, end));

    // Once the upstream has ended, a fresh upstream is not asked.
    static const unsigned char two[] = {'y'};
    ChunkedCharSource fresh({two, two + 1}, 1);
    empty.SetProxy(&fresh);
    EXPECT_FALSE(empty.GetBuffer(begin, end));
    // The count of fills shows that the new upstream was not even asked, not just that its data
    // was held back.
    EXPECT_EQ(fresh.Fills(), 0);
}

TEST(CharProxySource, ReplacedUpstreamNeverReceivesTheOldRange) {
    static const unsigned char a[] = {'a', 'b'};
    static const unsigned char b[] = {'c', 'd'};
    BufferCharSource first(a, a + 2);
    BufferCharSource second(b, b + 2);
    CharProxySource proxy(&first);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    ASSERT_TRUE(proxy.GetBuffer(begin, end));
    proxy.DoneWith(end);
    // The used range of the first source has not been reported yet. SetProxy must drop it: handed
    // to the second source, that pointer would lie outside its array.
    proxy.SetProxy(&second);
    ASSERT_TRUE(proxy.GetBuffer(begin, end));
    EXPECT_EQ(begin, b);
    EXPECT_EQ(end, b + 2);
}

TEST(CharProxySource, DeletesOwnedObjectsInSlotOrderAndFirstRecordWins) {
    std::vector<std::string> log;
    auto* upstream = new Logged8(log, "upstream");
    {
        CharProxySource proxy(upstream);
        auto* late = new Logged8(log, "late");
        // The 8-bit and the 16-bit object have separate second slots, so both are kept. They are
        // recorded here in the reverse of the order in which they are deleted.
        proxy.DeleteSecond(new Logged16(log, "second16"));
        proxy.DeleteSecond(new Logged8(log, "second"));
        proxy.DeleteFirst(upstream);
        proxy.DeleteFirst(late);       // ignored: the slot is taken
        proxy.DeleteSecond(upstream);  // ignored: one object, one owner
        EXPECT_TRUE(log.empty());
        // A refused object stays with the caller, who has to delete it. It is therefore logged
        // before the proxy goes out of scope.
        delete late;
    }
    // After "late" comes the first slot, then the 8-bit second slot, then the 16-bit one, whatever
    // the order of recording. The upstream appears once although it was offered three times.
    EXPECT_EQ(log, (std::vector<std::string>{"late", "upstream", "second", "second16"}));
}

TEST(CharProxySource, DoesNotOwnItsUpstreamUnlessRecorded) {
    std::vector<std::string> log;
    // Lives on the stack, so a proxy that deleted it would be freeing memory that new did not hand
    // out.
    Logged8 upstream(log, "upstream");
    { CharProxySource proxy(&upstream); }
    EXPECT_TRUE(log.empty());
}

TEST(CharProxySource, OwnedObjectsPlacedWithAnAllocatorGoBackToIt) {
    alignas(std::max_align_t) unsigned char arena[512];
    // Arena and allocator are declared outside the proxy's scope, because the placed object is
    // deleted when that scope ends and needs both.
    LinearAllocator allocator(arena, sizeof arena);
    std::vector<std::string> log;
    {
        CharProxySource proxy;
        // The proxy is not told where an object came from; a plain delete has to work for the
        // placed one and for the one from the heap.
        proxy.DeleteFirst(new (allocator) Logged8(log, "placed"));
        proxy.DeleteSecond(new Logged16(log, "heap"));  // and one from the heap
    }
    EXPECT_EQ(log, (std::vector<std::string>{"placed", "heap"}));
}

TEST(CharProxySource, BehaviorReachesOwnedObjectsButNotTheUpstream) {
    VarnelBehavior upstreamBehavior;
    VarnelBehavior next;
    std::vector<std::string> log;
    Logged8 upstream(log, "upstream");
    upstream.SetBehavior(&upstreamBehavior);
    auto* first = new Logged8(log, "first");
    auto* second16 = new Logged16(log, "second16");

    CharProxySource proxy(&upstream);
    EXPECT_EQ(proxy.GetBehavior(), VarnelBehavior::GetDefaultBehavior());  // not adopted
    // The behaviors of the owned objects are checked only after the next SetProxy, which sets the
    // proxy and its slots together.
    proxy.DeleteFirst(first);
    proxy.DeleteSecond(second16);

    proxy.SetProxy(&upstream);  // adopts the upstream's behavior, for itself and its objects
    EXPECT_EQ(proxy.GetBehavior(), &upstreamBehavior);
    EXPECT_EQ(first->GetBehavior(), &upstreamBehavior);
    EXPECT_EQ(second16->GetBehavior(), &upstreamBehavior);

    // Returns the behavior that was replaced and passes the new one down to the owned objects.
    EXPECT_EQ(proxy.SetBehavior(&next), &upstreamBehavior);
    EXPECT_EQ(first->GetBehavior(), &next);
    EXPECT_EQ(second16->GetBehavior(), &next);
    // Behavior travels from the upstream to the proxy in SetProxy, but a change on the proxy does
    // not travel back.
    EXPECT_EQ(upstream.GetBehavior(), &upstreamBehavior);

    // Through the actor interface too, and null means the current default.
    VarnelActor& actor = proxy;
    // The call through the base class must reach the proxy's own version, or the owned objects
    // would keep the old behavior.
    actor.SetBehavior(nullptr);
    EXPECT_EQ(first->GetBehavior(), VarnelBehavior::GetDefaultBehavior());
    EXPECT_EQ(proxy.GetBehavior(), VarnelBehavior::GetDefaultBehavior());
}

// A subclass that, like a converter, keeps its owned stages in an arena of its own.
class ArenaProxy final : public Char16ProxySource {
  public:
    // One object serves as both owned stage and upstream. These are separate roles: DeleteFirst
    // arranges only its deletion and SetProxy only the reading, so both calls are needed.
    explicit ArenaProxy(std::vector<std::string>& log) : allocator_(arena_, sizeof arena_) {
        auto* stage = new (allocator_) Logged16(log, "stage");
        DeleteFirst(stage);
        SetProxy(stage);
    }
    // Members are destroyed before the base class destructor runs, so leaving the deletion to the
    // base would touch a stage whose arena and allocator are already gone. The slots must be empty
    // afterwards, or the base would delete the stage again.
    ~ArenaProxy() override { DeleteOwned(); }

  private:
    alignas(std::max_align_t) unsigned char arena_[512];
    // Given the address of arena_ and its size, so a copied or moved object could not simply take
    // this member over.
    LinearAllocator allocator_;
};

TEST(Char16ProxySource, ArenaSubclassDeletesItsStagesWhileTheArenaLives) {
    std::vector<std::string> log;
    {
        ArenaProxy proxy(log);
        EXPECT_EQ((Drain<Char16Source, ky_wchar>(proxy)), (std::vector<ky_wchar>{1, 2, 3}));
    }
    // A single entry shows that the stage was deleted, and not a second time by the base class.
    EXPECT_EQ(log, (std::vector<std::string>{"stage"}));
}

TEST(Char16ProxySource, SlotsAndStickyEnd) {
    std::vector<std::string> log;
    {
        Char16ProxySource proxy;
        auto* upstream = new Logged16(log, "first");
        proxy.SetProxy(upstream);
        proxy.DeleteFirst(upstream);
        // Recording the same object again must change nothing; the log below has "first" only
        // once.
        proxy.DeleteFirst(upstream);
        proxy.DeleteSecond(new Logged8(log, "second"));
        proxy.DeleteSecond(new Logged16(log, "second16"));
        EXPECT_EQ((Drain<Char16Source, ky_wchar>(proxy)), (std::vector<ky_wchar>{1, 2, 3}));
        static const ky_wchar more[] = {7};
        BufferChar16Source fresh(more, more + 1);
        // The replaced upstream is no longer read but stays in its slot, so it is still deleted
        // with the proxy.
        proxy.SetProxy(&fresh);
        const ky_wchar* begin = nullptr;
        const ky_wchar* end = nullptr;
        // Draining reached the end of the first upstream, and that end holds for the 16-bit proxy
        // too: the unit 7 is not delivered.
        EXPECT_FALSE(proxy.GetBuffer(begin, end));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second16"}));
}

}  // namespace
}  // namespace varnel

/*
 * Checks the arena allocator and the placement form of new that draws on an allocator. The arena
 * tests follow the cursor reported by Next: requests are rounded up to whole alignment units, and
 * one that does not fit goes to the heap without moving the cursor. The placement tests use an
 * allocator that records its calls, to show that delete finds the way back to the allocator an
 * object came from. Blocks from the heap must be given to Free, while arena blocks need no
 * release.
 */
#include <varnel/foundation/allocator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace varnel {
namespace {

// Arena sizes are written as multiples of this unit, so the expected offsets hold whatever the
// platform's alignment is.
constexpr uint32_t A = LinearAllocator::kAlignment;

TEST(LinearAllocator, BumpsWithinArenaAndFallsBackToHeap) {
    // The 4-byte rule scaled to the platform alignment: an arena of 2.5 units.
    alignas(std::max_align_t) unsigned char arena[A * 5 / 2];
    // With an alignment of 16 the arena has 40 bytes. Three bytes take 0 to 16; 17 bytes need 32
    // and would end at 48, so they go to the heap; two bytes then take 16 to 32; the last byte
    // needs 16 where only 8 are left.
    LinearAllocator allocator(arena, sizeof arena, "test", 0);

    void* a = allocator.Allocate(3);
    EXPECT_EQ(a, arena);
    EXPECT_EQ(allocator.Next(), arena + A);

    void* b = allocator.Allocate(A + 1);  // needs two units: does not fit
    EXPECT_TRUE(b < static_cast<void*>(arena) || b >= static_cast<void*>(arena + sizeof arena));
    EXPECT_EQ(allocator.Next(), arena + A);

    // The request that failed to fit used up no room, so a smaller one still gets the next arena
    // unit.
    void* c = allocator.Allocate(2);
    EXPECT_EQ(c, arena + A);
    EXPECT_EQ(allocator.Next(), arena + 2 * A);

    void* d = allocator.Allocate(1);  // one unit, half a unit left: heap
    EXPECT_EQ(allocator.Next(), arena + 2 * A);

    // Only these two came from the heap and would leak without Free.
    allocator.Free(b, A + 1);
    allocator.Free(d, 1);
}

TEST(LinearAllocator, ZeroSizedRequestsDoNotAdvance) {
    alignas(std::max_align_t) unsigned char arena[4 * A];
    LinearAllocator allocator(arena, sizeof arena);
    void* first = allocator.Allocate(0);
    EXPECT_EQ(first, allocator.Allocate(0));
    EXPECT_EQ(allocator.Next(), arena);
}

// Regression: on a full arena Allocate(0) returned the arena's end, which Free took for a heap
// block and handed to operator delete.
TEST(LinearAllocator, ZeroSizedRequestOnAFullArenaIsFreedSafely) {
    alignas(std::max_align_t) unsigned char arena[2 * A];
    LinearAllocator allocator(arena, sizeof arena);
    ASSERT_EQ(allocator.Allocate(2 * A), arena);
    void* block = allocator.Allocate(0);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block, static_cast<void*>(arena + sizeof arena));
    EXPECT_EQ(allocator.Next(), arena + sizeof arena);
    allocator.Free(block, 0);
}

TEST(LinearAllocator, ExactFillIsServedFromArenaAndFreeNeverRewinds) {
    alignas(std::max_align_t) unsigned char arena[2 * A];
    LinearAllocator allocator(arena, sizeof arena);
    void* a = allocator.Allocate(2 * A);
    EXPECT_EQ(a, arena);
    allocator.Free(a, 2 * A);
    // Giving back even the latest block does not reopen its room, so the one-byte request below
    // has to come from the heap.
    EXPECT_EQ(allocator.Next(), arena + 2 * A);
    void* b = allocator.Allocate(1);
    EXPECT_NE(b, a);
    allocator.Free(b, 1);
}

TEST(LinearAllocator, CopyHandsOutTheSameArenaIndependently) {
    alignas(std::max_align_t) unsigned char arena[4 * A];
    LinearAllocator original(arena, sizeof arena);
    // The copy refers to the same memory but moves its own cursor, so both first requests return
    // the arena's start. Blocks taken from one can therefore overlap blocks taken from the other.
    LinearAllocator copy(original);
    EXPECT_EQ(original.Allocate(1), copy.Allocate(1));
}

// Records every call so that placement and deletion can be observed.
class RecordingAllocator final : public VarnelAllocator {
  public:
    struct Call {
        void* block;
        uint32_t size;
    };
    std::vector<Call> allocations, frees;
    // When set, Allocate plays an exhausted allocator; the call is still recorded, with a null
    // block.
    bool returnNull = false;

    void* Allocate(uint32_t size) override {
        void* block = returnNull ? nullptr : ::operator new(size);
        allocations.push_back({block, size});
        return block;
    }
    void Free(void* block, uint32_t size) override {
        frees.push_back({block, size});
        ::operator delete(block);
    }
};

class Base : public VarnelPlaceable {
  public:
    // The counter belongs to the test and must outlive the object, since it is read after the
    // delete.
    explicit Base(int* destroyed) : destroyed_(destroyed) {}
    ~Base() override { ++*destroyed_; }

  private:
    int* destroyed_;
};

class Derived final : public Base {
  public:
    using Base::Base;
    // Makes Derived larger than Base, so the recorded size shows whether a delete through Base
    // used the real type.
    char payload[40] = {};
};

class Throwing final : public VarnelPlaceable {
  public:
    Throwing() { throw 42; }
};

TEST(VarnelPlaceable, DeleteThroughBaseReturnsMemoryToItsAllocatorOnce) {
    RecordingAllocator allocator;
    int destroyed = 0;
    // The allocator is asked for the object plus a header in front of it, and the object starts
    // right behind that header. The header size therefore has to keep the strictest alignment.
    Base* object = new (allocator) Derived(&destroyed);
    ASSERT_EQ(allocator.allocations.size(), 1u);
    EXPECT_EQ(allocator.allocations[0].size, sizeof(Derived) + VarnelPlaceable::kHeaderSize);
    auto* block = static_cast<unsigned char*>(allocator.allocations[0].block);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(object), block + VarnelPlaceable::kHeaderSize);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);

    delete object;
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(allocator.frees.size(), 1u);
    EXPECT_EQ(allocator.frees[0].block, block);
    // Free receives the object's own size, which is kHeaderSize less than the size Allocate was
    // asked for.
    EXPECT_EQ(allocator.frees[0].size, sizeof(Derived));
}

TEST(VarnelPlaceable, HeapObjectsNeverTouchAnAllocator) {
    int destroyed = 0;
    // Plain new involves no allocator, yet the same delete expression must handle both kinds of
    // object.
    Base* object = new Derived(&destroyed);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);
    delete object;
    EXPECT_EQ(destroyed, 1);
}

TEST(VarnelPlaceable, ObjectsInALinearArenaAreAligned) {
    alignas(std::max_align_t) unsigned char arena[1024];
    LinearAllocator allocator(arena, sizeof arena);
    int destroyed = 0;
    Base* first = new (allocator) Derived(&destroyed);
    Base* second = new (allocator) Derived(&destroyed);
    for (Base* object : {first, second}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);
        EXPECT_GE(reinterpret_cast<unsigned char*>(object), arena);
        EXPECT_LT(reinterpret_cast<unsigned char*>(object), arena + sizeof arena);
    }
    // The destructors still run for objects in an arena, so the arena has to be alive at this
    // point.
    delete second;
    delete first;
    EXPECT_EQ(destroyed, 2);
}

TEST(VarnelPlaceable, NullFromAllocateIsOutOfMemory) {
    RecordingAllocator allocator;
    allocator.returnNull = true;
    int destroyed = 0;
    // A null block must surface as an exception, not as a null object, and there is then nothing
    // to give back.
    EXPECT_THROW(new (allocator) Derived(&destroyed), std::bad_alloc);
    EXPECT_TRUE(allocator.frees.empty());
}

TEST(VarnelPlaceable, ConstructorFailureGivesTheBlockBack) {
    RecordingAllocator allocator;
    // When a constructor throws, the language calls the operator delete that matches the placement
    // new; without a match the block would leak.
    EXPECT_THROW(new (allocator) Throwing(), int);
    ASSERT_EQ(allocator.frees.size(), 1u);
    EXPECT_EQ(allocator.frees[0].block, allocator.allocations[0].block);
}

}  // namespace
}  // namespace varnel

// Where the factories and converters put the objects they make, and that deleting them gives
// every block back to where it came from.
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include <varnel/conversion/decoding_source.h>

#include "toy_fixture.h"

namespace varnel {
namespace testing {
namespace {

class CountingAllocator final : public VarnelAllocator {
  public:
    void* Allocate(uint32_t size) override {
        void* block = std::malloc(size);
        live.insert(block);
        ++allocations;
        return block;
    }
    void Free(void* block, uint32_t) override {
        EXPECT_EQ(live.erase(block), 1u) << "a block this allocator never gave out";
        std::free(block);
    }
    std::set<void*> live;
    int allocations = 0;
};

template <class Object>
bool Inside(const void* p, const Object& object) {
    const auto* begin = reinterpret_cast<const unsigned char*>(&object);
    const auto* q = static_cast<const unsigned char*>(p);
    return q >= begin && q < begin + sizeof(Object);
}

using Placement = ToyFixture;

// Sources and their state objects come from the allocator; the sinks from the heap, with only
// their state objects from the allocator.
TEST_F(Placement, CodecFactoriesUseTheAllocatorAsDocumented) {
    CountingAllocator allocator;
    const Bytes bytes = B("ab");
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    EncodingReporter* source = toy.CreateDecodingSource(input, allocator);
    EXPECT_EQ(allocator.allocations, 2);
    EXPECT_EQ(&source->DetectedEncoding(), &toy);
    EXPECT_EQ(ReadAll<ky_wchar>(*source), (Units{'a', 'b'}));
    delete source;
    EXPECT_TRUE(allocator.live.empty());

    UnitSink output;
    CharSink* sink = toy.CreateDecodingSink(output, allocator);
    EXPECT_EQ(allocator.allocations, 3);
    sink->Put("xy");
    delete sink;
    EXPECT_TRUE(allocator.live.empty());
    EXPECT_EQ(output.units, (Units{'x', 'y'}));

    const Units units = {'a'};
    BufferChar16Source units16(units.data(), units.data() + 1);
    delete toy.CreateEncodingSource(units16, allocator);
    ByteSink bytesOut;
    delete toy.CreateEncodingSink(bytesOut, allocator);
    EXPECT_EQ(allocator.allocations, 6);
    EXPECT_TRUE(allocator.live.empty());
}

// The small objects live in the converter's own arena; the streams with 1024-byte buffers do
// not fit and come from the heap.
TEST_F(Placement, ConvertersKeepTheirSmallObjectsInTheirArena) {
    const Bytes bytes = B("ab");
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    ExternalEncodingConverter bytesToBytes(input, toy, toy2);
    ASSERT_EQ(toy.Log().decoders.size(), 1u);
    ASSERT_EQ(toy2.Log().encoders.size(), 1u);
    EXPECT_TRUE(Inside(toy.Log().decoders[0], bytesToBytes));
    EXPECT_TRUE(Inside(toy2.Log().encoders[0], bytesToBytes));
    EXPECT_FALSE(Inside(bytesToBytes.GetProxy(), bytesToBytes));
    EXPECT_EQ(ReadAll<unsigned char>(bytesToBytes), bytes);

    ByteSink output;
    InternalEncodingConverterSink unitsToBytes(Unicode(), toy, output);
    EXPECT_TRUE(Inside(unitsToBytes.GetProxy(), unitsToBytes)) << "the Unicode 2.0 proxy stage";
    EXPECT_TRUE(Inside(toy.Log().encoders[0], unitsToBytes));
}

}  // namespace
}  // namespace testing
}  // namespace varnel

#include <varnel/foundation/allocator.h>

#include <cstdint>
#include <new>

namespace varnel {
namespace {

constexpr std::size_t kHeader = VarnelPlaceable::kHeaderSize;

static_assert(kHeader >= sizeof(VarnelAllocator*), "allocator word must fit its header");

void* PlaceAfterWord(void* block, VarnelAllocator* allocator) {
    // A null block would have the allocator word written through it.
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<VarnelAllocator**>(block) = allocator;
    return static_cast<unsigned char*>(block) + kHeader;
}

void* BlockOf(void* object) {
    return static_cast<unsigned char*>(object) - kHeader;
}

uint32_t RequestSize(std::size_t size) {
    if (size > UINT32_MAX - kHeader) throw std::bad_alloc();
    return static_cast<uint32_t>(size + kHeader);
}

}  // namespace

LinearAllocator::LinearAllocator(void* block, uint32_t size, const char*, int32_t)
    : start_(static_cast<unsigned char*>(block)), next_(start_), end_(start_ + size) {}

void* LinearAllocator::Allocate(uint32_t size) {
    const uint64_t padded = (uint64_t{size} + kAlignment - 1) & ~uint64_t{kAlignment - 1};
    const auto room = static_cast<uint64_t>(end_ - next_);
    // A full arena has no address of its own left, not even for an empty block: its end
    // belongs to whatever follows the arena, and Free would take it for a heap block.
    if (padded > room || next_ == end_) return ::operator new(static_cast<std::size_t>(padded));
    void* result = next_;
    next_ += padded;
    return result;
}

void LinearAllocator::Free(void* block, uint32_t) {
    auto* address = static_cast<unsigned char*>(block);
    // Compare as integers: the block may come from anywhere in the address space.
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    if (a >= reinterpret_cast<std::uintptr_t>(start_) && a < reinterpret_cast<std::uintptr_t>(end_))
        return;
    ::operator delete(block);
}

void* VarnelPlaceable::operator new(std::size_t size) {
    return PlaceAfterWord(::operator new(RequestSize(size)), nullptr);
}

void* VarnelPlaceable::operator new(std::size_t size, VarnelAllocator& allocator) {
    return PlaceAfterWord(allocator.Allocate(RequestSize(size)), &allocator);
}

void VarnelPlaceable::operator delete(void* object, std::size_t size) {
    if (object == nullptr) return;
    void* block = BlockOf(object);
    VarnelAllocator* allocator = *static_cast<VarnelAllocator**>(block);
    if (allocator == nullptr) {
        ::operator delete(block);
        return;
    }
    allocator->Free(block, static_cast<uint32_t>(size));
}

void VarnelPlaceable::operator delete(void* object, VarnelAllocator& allocator) {
    if (object == nullptr) return;
    allocator.Free(BlockOf(object), 0);
}

}  // namespace varnel

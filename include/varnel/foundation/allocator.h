// Placement of stream objects: every object made with `new` carries, in front of it, the
// address of the allocator that supplied its memory, so `delete` through any base returns
// the memory to the right place.
//
// On this platform the allocator word is pointer-sized and is padded to the fundamental
// alignment (alignof(std::max_align_t)), so that the object behind it is as well aligned as
// anything operator new returns. LinearAllocator rounds requests to that same unit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varnel {

class VarnelAllocator {
  public:
    virtual void* Allocate(uint32_t size) = 0;
    // `size` is the object's own size, not the amount requested from Allocate.
    virtual void Free(void* block, uint32_t size) = 0;

  protected:
    // Never deleted through this base.
    ~VarnelAllocator() = default;
};

// Bump allocator over an arena that the caller owns. Requests that do not fit fall back to
// the global heap (on a full arena, even a request for 0 bytes); Free recognises those blocks
// by address. Arena memory is never reused.
// Blocks from the arena are as aligned as the arena's start, so give it
// alignas(std::max_align_t) storage (the allocator does not move the start to align it).
class LinearAllocator final : public VarnelAllocator {
  public:
    // The unit of rounding: every block handed out from an aligned arena keeps the
    // fundamental alignment.
    static constexpr uint32_t kAlignment = alignof(std::max_align_t);

    // `name` and `flag` are accepted for interface compatibility and have no effect.
    LinearAllocator(void* block, uint32_t size, const char* name = nullptr, int32_t flag = 0);
    LinearAllocator(const LinearAllocator&) = default;
    LinearAllocator& operator=(const LinearAllocator&) = default;

    void* Allocate(uint32_t size) override;
    void Free(void* block, uint32_t size) override;

    const unsigned char* Start() const { return start_; }
    const unsigned char* Next() const { return next_; }
    const unsigned char* End() const { return end_; }

  private:
    unsigned char* start_;
    unsigned char* next_;
    unsigned char* end_;
};

// First, non-virtual base of every stream object.
class VarnelPlaceable {
  public:
    // Bytes in front of each object: the allocator word, padded to the fundamental alignment.
    static constexpr std::size_t kHeaderSize = alignof(std::max_align_t);

    VarnelPlaceable() = default;
    VarnelPlaceable(const VarnelPlaceable&) {}
    VarnelPlaceable& operator=(const VarnelPlaceable&) { return *this; }
    virtual ~VarnelPlaceable() = default;

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, VarnelAllocator& allocator);
    static void operator delete(void* object, std::size_t size);
    // Matching form, used only when a constructor throws during `new (allocator)`.
    static void operator delete(void* object, VarnelAllocator& allocator);

    static void* operator new[](std::size_t) = delete;
    static void operator delete[](void*) = delete;
};

}  // namespace varnel

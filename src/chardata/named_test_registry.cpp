/*
 * Appends test pointers to one heap block and finds them again by position or by name. Add fills
 * the slot at count_, first copying the entries to a larger block when none is free, so a position
 * stays valid once given. Name lookup scans linearly from the front.
 */
#include "chardata/named_test_registry.h"

#include <algorithm>
#include <limits>
#include <new>

namespace varnel {
namespace detail {
namespace {

constexpr double kGrowthFactor = 1.6180339;
constexpr uint32_t kMaxCount = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

// From 10 the capacity goes to 16, then 25; needed wins where truncation gains nothing, as from 1.
uint32_t GrownCapacity(uint32_t capacity, uint32_t needed) {
    const double grown = static_cast<double>(capacity) * kGrowthFactor;
    // Clamped before the conversion so that it stays defined.
    const uint32_t truncated =
        grown >= static_cast<double>(kMaxCount) ? kMaxCount : static_cast<uint32_t>(grown);
    return std::max(truncated, needed);
}

}  // namespace

NamedTestRegistry::NamedTestRegistry()
    : capacity_(kInitialCapacity), count_(0), block_(new const CharacterTest*[kInitialCapacity]) {}

NamedTestRegistry& NamedTestRegistry::Global() {
    static NamedTestRegistry registry;
    return registry;
}

void NamedTestRegistry::Add(const CharacterTest* test) {
    const uint32_t needed = static_cast<uint32_t>(count_) + 1;
    // Keeps count_ within int32_t, and throws before any member changes.
    if (needed > kMaxCount) throw std::bad_alloc();
    if (capacity_ < needed) {
        const uint32_t capacity = GrownCapacity(capacity_, needed);
        std::unique_ptr<const CharacterTest*[]> block(new const CharacterTest*[capacity]);
        std::copy(block_.get(), block_.get() + count_, block.get());
        block_ = std::move(block);
        capacity_ = capacity;
    }
    block_[static_cast<uint32_t>(count_)] = test;
    ++count_;
}

const CharacterTest* NamedTestRegistry::At(uint32_t index) const {
    // Slots from count_ up to capacity_ are uninitialised, so the bound is the count.
    return index < static_cast<uint32_t>(count_) ? block_[index] : nullptr;
}

int32_t NamedTestRegistry::IndexOf(const ky_string& name) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (block_[static_cast<uint32_t>(i)]->HasName(name)) return i;
    }
    return -1;
}

}  // namespace detail
}  // namespace varnel

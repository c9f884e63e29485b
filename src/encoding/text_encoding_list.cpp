/*
 * A growing array of encoding pointers that owns the array but not the encodings, which its
 * destructor leaves alone.
 */
#include <varnel/encoding/text_encoding_list.h>

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

constexpr double kGrowthFactor = 1.6180339;

uint32_t GrownCapacity(uint32_t capacity, uint32_t count) {
    if (capacity == 0) return TextEncodingList::kInitialCapacity;
    const auto grown = static_cast<uint32_t>(capacity * kGrowthFactor);
    // The product is truncated, so a capacity of 1 would stay 1; count + 1 guarantees room for the
    // entry being appended.
    return std::max(grown, count + 1);
}

}  // namespace

TextEncodingList::~TextEncodingList() {
    delete[] entries_;
}

void TextEncodingList::Append(TextEncoding* encoding) {
    if (count_ == capacity_) {
        const uint32_t capacity = GrownCapacity(capacity_, count_);
        // Allocated before any member changes, so the list stays intact if new throws.
        auto* entries = new TextEncoding*[capacity];
        std::copy(entries_, entries_ + count_, entries);
        delete[] entries_;
        entries_ = entries;
        capacity_ = capacity;
    }
    entries_[count_++] = encoding;
}

void TextEncodingList::Swap(TextEncodingList& other) {
    std::swap(entries_, other.entries_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
}

}  // namespace varnel

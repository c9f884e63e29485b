// The growable pointer arrays behind the registry lists and the variant lists of the
// variations. Entries are never removed; the encodings themselves are not owned.
#pragma once

#include <cstdint>

namespace varnel {

class TextEncoding;

class TextEncodingList final {
  public:
    static constexpr uint32_t kInitialCapacity = 10;

    // Constant-initialised, so a list is usable from any static initialiser.
    constexpr TextEncodingList() = default;
    ~TextEncodingList();
    TextEncodingList(const TextEncodingList&) = delete;
    TextEncodingList& operator=(const TextEncodingList&) = delete;

    // Grows by the golden ratio (at least by one) when full.
    void Append(TextEncoding* encoding);
    uint32_t Count() const { return count_; }
    // Null when `index` is not below Count().
    TextEncoding* At(uint32_t index) const { return index < count_ ? entries_[index] : nullptr; }
    uint32_t Capacity() const { return capacity_; }

    void Swap(TextEncodingList& other);

  private:
    TextEncoding** entries_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace varnel

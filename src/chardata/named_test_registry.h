// The registry of named character tests: a growable array of test pointers that lists, and
// does not own, the tests registered in it.
//
// It takes no lock. Registration is meant for the library's attach, which runs on one thread;
// a caller that registers later must keep other threads away from the registry meanwhile.
#pragma once

#include <varnel/chardata/character_test.h>
#include <varnel/strings/ky_string.h>

#include <cstdint>
#include <memory>

namespace varnel {
namespace detail {

class NamedTestRegistry final {
  public:
    static constexpr uint32_t kInitialCapacity = 10;

    NamedTestRegistry();
    NamedTestRegistry(const NamedTestRegistry&) = delete;
    NamedTestRegistry& operator=(const NamedTestRegistry&) = delete;

    // The process-wide registry, made on first use and freed at process exit.
    static NamedTestRegistry& Global();

    // Appends `test`. When the block is full it grows to the golden ratio of its capacity
    // (truncated, at least one more); if that allocation fails the registry is unchanged.
    void Add(const CharacterTest* test);

    const CharacterTest* At(uint32_t index) const;
    // The position of the first test that has `name`, or -1.
    int32_t IndexOf(const ky_string& name) const;
    int32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }

  private:
    uint32_t capacity_;
    int32_t count_;
    std::unique_ptr<const CharacterTest*[]> block_;
};

}  // namespace detail
}  // namespace varnel

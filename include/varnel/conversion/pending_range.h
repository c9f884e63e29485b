// Units a problem handler inserted into a converting stream, held until the stream has
// emitted or converted them. Short insertions (a substitute character, an escape) are held in
// the range itself, so replacing bad input allocates nothing; only longer ones are copied to
// the heap, the only place where conversion does.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace varnel {
namespace detail {

// One past the last unit before the first zero unit at or after `begin`; a null `begin` is
// an empty text.
template <class Unit>
const Unit* EndOfZeroTerminated(const Unit* begin) {
    const Unit* end = begin;
    if (end == nullptr) return end;
    while (*end != 0)
        ++end;
    return end;
}

template <class Unit>
class PendingRange final {
  public:
    PendingRange() = default;
    PendingRange(const PendingRange&) = delete;
    PendingRange& operator=(const PendingRange&) = delete;

    // Replaces whatever is held with a copy of [begin, end); a null `end` stops at the first
    // zero unit. The copy is made before the old units go, so `begin` may point into them.
    void Assign(const Unit* begin, const Unit* end) {
        if (begin == nullptr) {
            Clear();
            return;
        }
        if (end == nullptr) end = EndOfZeroTerminated(begin);
        const std::size_t count = end > begin ? static_cast<std::size_t>(end - begin) : 0;
        if (count <= kInlineUnits) {
            HoldInline(begin, count, nullptr, 0);
            return;
        }
        std::unique_ptr<Unit[]> copy(count != 0 ? new Unit[count] : nullptr);
        if (count != 0) std::memcpy(copy.get(), begin, count * sizeof(Unit));
        units_ = std::move(copy);
        read_ = units_.get();
        end_ = read_ + count;
    }

    // Puts a copy of [begin, end) in front of whatever is held.
    void Prepend(const Unit* begin, const Unit* end) {
        const std::size_t count = static_cast<std::size_t>(end - begin);
        if (count == 0) return;
        const std::size_t held = static_cast<std::size_t>(end_ - read_);
        if (count + held <= kInlineUnits) {
            HoldInline(begin, count, read_, held);
            return;
        }
        std::unique_ptr<Unit[]> joined(new Unit[count + held]);
        std::memcpy(joined.get(), begin, count * sizeof(Unit));
        if (held != 0) std::memcpy(joined.get() + count, read_, held * sizeof(Unit));
        units_ = std::move(joined);
        read_ = units_.get();
        end_ = read_ + count + held;
    }

    void Clear() {
        units_.reset();
        read_ = nullptr;
        end_ = nullptr;
    }

    bool Empty() const { return read_ == end_; }
    const Unit* Position() const { return read_; }
    const Unit* End() const { return end_; }
    // The units before `position` have been used; frees the copy once all are.
    void ConsumeTo(const Unit* position) {
        read_ = position;
        if (read_ == end_) Clear();
    }

    // Copies as many held units as fit into [out, outEnd) and advances `out`. Returns true
    // when all held units have been copied.
    template <class OutUnit>
    bool CopyTo(OutUnit*& out, OutUnit* outEnd) {
        static_assert(sizeof(OutUnit) == sizeof(Unit), "units of one width");
        if (Empty()) return true;
        const std::size_t room = static_cast<std::size_t>(outEnd - out);
        const std::size_t held = static_cast<std::size_t>(end_ - read_);
        const std::size_t count = held < room ? held : room;
        std::memcpy(out, read_, count * sizeof(Unit));
        out += count;
        ConsumeTo(read_ + count);
        return Empty();
    }

  private:
    static constexpr std::size_t kInlineUnits = 16;

    // Holds [first, first + firstCount) then [second, second + secondCount) in inline_; either
    // may point into what is held now, so both are copied out before inline_ is written.
    void HoldInline(const Unit* first, std::size_t firstCount, const Unit* second,
                    std::size_t secondCount) {
        Unit joined[kInlineUnits];
        if (firstCount != 0) std::memcpy(joined, first, firstCount * sizeof(Unit));
        if (secondCount != 0) std::memcpy(joined + firstCount, second, secondCount * sizeof(Unit));
        const std::size_t count = firstCount + secondCount;
        if (count != 0) std::memcpy(inline_, joined, count * sizeof(Unit));
        units_.reset();
        read_ = inline_;
        end_ = inline_ + count;
    }

    Unit inline_[kInlineUnits];
    std::unique_ptr<Unit[]> units_;
    const Unit* read_ = nullptr;
    const Unit* end_ = nullptr;
};

}  // namespace detail
}  // namespace varnel

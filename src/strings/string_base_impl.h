// Member definitions of detail::StringBase. Included only by the two translation units that
// instantiate it (ky_string.cpp, ky_wstring.cpp).
//
// Every change allocates whatever it needs before it touches the string, so that a throw
// (memory exhaustion, a length beyond 32 bits) leaves the string as it was.
#pragma once

#include <varnel/foundation/exceptions.h>
#include <varnel/strings/detail/string_base.h>

#include "strings/unit_ops.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace varnel {
namespace detail {

// Capacity chosen when a change needs more room than there is: the golden ratio times the
// need, truncated, which keeps repeated appends amortised linear.
inline uint32_t GoldenGrowth(uint32_t needed) {
    // The factor exceeds 1, so the truncated result is never below the need: 10 gives 16, 1 gives
    // 1 and 0 gives 0.
    const double grown = static_cast<double>(needed) * 1.6180339;
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    if (grown >= static_cast<double>(kMax)) return kMax;
    return static_cast<uint32_t>(grown);
}

inline uint32_t CheckedSum(uint32_t a, uint32_t b) {
    // The limit is compared by subtraction, which cannot wrap, whereas a + b could pass 4294967295
    // and come out small.
    if (b > std::numeric_limits<uint32_t>::max() - a) {
        throw std::length_error("string longer than 4294967295 units");
    }
    return a + b;
}

// Holds what Reserve took out of the string until the caller's scope ends, so that source units
// lying in the old storage can still be copied. Both fields stay null when the text keeps its
// place. Copying is deleted because two owners would free the same block twice.
template <typename Derived, typename Unit>
struct StringBase<Derived, Unit>::Retired {
    Retired() = default;
    Retired(const Retired&) = delete;
    Retired& operator=(const Retired&) = delete;
    ~Retired() {
        delete[] block;
        if (rep != nullptr && --rep->refs == 0) FreeRep(rep);
    }

    Unit* block = nullptr;
    Rep* rep = nullptr;
};

// --- Representation -------------------------------------------------------------------

template <typename Derived, typename Unit>
typename StringBase<Derived, Unit>::Rep* StringBase<Derived, Unit>::NewRep(uint32_t capacity) {
    // The unique_ptr frees the units if allocating the Rep throws; release() hands them over once
    // the Rep holds them.
    std::unique_ptr<Unit[]> units(new Unit[capacity]);
    Rep* rep = new Rep{1, capacity, 0, units.get()};
    units.release();
    return rep;
}

template <typename Derived, typename Unit>
typename StringBase<Derived, Unit>::Rep* StringBase<Derived, Unit>::NewRep(const Unit* s,
                                                                           uint32_t n) {
    // Capacity is exactly n, with no spare unit for a terminator; c_str() makes that room when it
    // is needed.
    Rep* rep = NewRep(n);
    CopyUnits(rep->units, s, n);
    rep->length = n;
    return rep;
}

template <typename Derived, typename Unit>
void StringBase<Derived, Unit>::FreeRep(Rep* rep) noexcept {
    delete[] rep->units;
    delete rep;
}

template <typename Derived, typename Unit>
void StringBase<Derived, Unit>::Release() noexcept {
    // A null rep_ stands for the empty string, so releasing twice does nothing the second time.
    if (rep_ != nullptr && --rep_->refs == 0) FreeRep(rep_);
    rep_ = nullptr;
}

template <typename Derived, typename Unit>
void StringBase<Derived, Unit>::AdoptRep(const StringBase& s) noexcept {
    // Counting first makes adopting one's own representation harmless.
    if (s.rep_ != nullptr) ++s.rep_->refs;
    Release();
    rep_ = s.rep_;
}

// Makes room for `needed` units in a private representation. Without `retain` the length
// becomes 0. The storage given up goes to `retired`, so the caller may still read from it.
template <typename Derived, typename Unit>
void StringBase<Derived, Unit>::Reserve(uint32_t needed, bool retain, Retired& retired) {
    // rep_ must not be null. A shared representation is replaced even when it has room. If its
    // capacity would do, the copy gets exactly the need, otherwise it grows: with 8 units needed,
    // an old capacity of 16 gives 8 and one of 5 gives 12.
    if (rep_->refs > 1) {
        const uint32_t capacity = rep_->capacity >= needed ? needed : GoldenGrowth(needed);
        Rep* fresh = NewRep(capacity);
        if (retain) {
            fresh->length = std::min(rep_->length, capacity);
            CopyUnits(fresh->units, rep_->units, fresh->length);
        }
        retired.rep = rep_;
        rep_ = fresh;
        return;
    }
    if (rep_->capacity < needed) {
        const uint32_t capacity = GoldenGrowth(needed);
        Unit* block = new Unit[capacity];
        if (retain) {
            CopyUnits(block, rep_->units, rep_->length);
        } else {
            rep_->length = 0;
        }
        retired.block = rep_->units;
        rep_->units = block;
        rep_->capacity = capacity;
        return;
    }
    // With room enough and no sharer the units stay where they are, so a source inside them may
    // overlap the destination and callers copy with MoveUnits.
    if (!retain) rep_->length = 0;
}

// Private storage of exactly the current length, for changes in place.
template <typename Derived, typename Unit>
void StringBase<Derived, Unit>::Unshare() {
    if (rep_->refs == 1) return;
    Rep* fresh = NewRep(rep_->units, rep_->length);
    // At least one other string still holds the old representation, so the count cannot reach 0
    // here and nothing needs freeing.
    --rep_->refs;
    rep_ = fresh;
}

// --- Construction ---------------------------------------------------------------------

template <typename Derived, typename Unit>
StringBase<Derived, Unit>::StringBase(const Unit* s, uint32_t n) {
    if (n != 0) rep_ = NewRep(s, n);
}

template <typename Derived, typename Unit>
StringBase<Derived, Unit>::StringBase(const Unit* s) : StringBase(s, UnitLength(s)) {}

template <typename Derived, typename Unit>
StringBase<Derived, Unit>::StringBase(const Derived& s, uint32_t pos, uint32_t n) {
    const uint32_t length = s.length();
    if (pos > length) throw ky_out_of_range();
    // pos is at most length here, so the subtraction cannot wrap: pos 1 and n 10 on 5 units give a
    // count of 4. A pos equal to the length gives an empty string rather than a throw.
    const uint32_t count = std::min(n, length - pos);
    if (count == 0) return;
    if (count == length) {
        AdoptRep(s);
        return;
    }
    rep_ = NewRep(s.rep_->units + pos, count);
}

template <typename Derived, typename Unit>
StringBase<Derived, Unit>::StringBase(const StringBase& s) noexcept : rep_(s.rep_) {
    if (rep_ != nullptr) ++rep_->refs;
}

template <typename Derived, typename Unit>
StringBase<Derived, Unit>::StringBase(StringBase&& s) noexcept : rep_(s.rep_) {
    s.rep_ = nullptr;
}

template <typename Derived, typename Unit>
StringBase<Derived, Unit>& StringBase<Derived, Unit>::operator=(const StringBase& s) noexcept {
    if (rep_ != s.rep_) AdoptRep(s);
    return *this;
}

template <typename Derived, typename Unit>
StringBase<Derived, Unit>& StringBase<Derived, Unit>::operator=(StringBase&& s) noexcept {
    // Without this test a self-move would release its own representation and end up empty.
    if (this == &s) return *this;
    Release();
    rep_ = s.rep_;
    s.rep_ = nullptr;
    return *this;
}

template <typename Derived, typename Unit>
StringBase<Derived, Unit>::~StringBase() {
    Release();
}

// --- Assignment and change ------------------------------------------------------------

template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::assign(const Derived& s) {
    if (rep_ != s.rep_) AdoptRep(s);
    return static_cast<Derived&>(*this);
}

template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::assign(const Unit* s) {
    return assign(s, UnitLength(s));
}

template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::assign(const Unit* s, uint32_t n) {
    if (n == 0) {
        Release();
    } else if (rep_ == nullptr) {
        rep_ = NewRep(s, n);
    } else {
        // Must outlive the MoveUnits below, so that a source in this string's own old storage
        // stays readable. Retaining is off because the old text is replaced.
        Retired retired;
        Reserve(n, false, retired);
        // `s` may lie in the units being overwritten.
        MoveUnits(rep_->units, s, n);
        rep_->length = n;
    }
    return static_cast<Derived&>(*this);
}

// The source may be this string's own text. Appending a full, unshared 3-unit string to itself
// needs 6 units, so Reserve allocates 9 and retires the old block, MoveUnits reads the 3 units
// from that block into offset 3, and the length becomes 6.
template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::append(const Unit* s, uint32_t n) {
    if (rep_ == nullptr) {
        rep_ = NewRep(s, n);
        return static_cast<Derived&>(*this);
    }
    const uint32_t length = rep_->length;
    const uint32_t needed = CheckedSum(length, n);
    Retired retired;
    Reserve(needed, true, retired);
    MoveUnits(rep_->units + length, s, n);
    rep_->length = needed;
    return static_cast<Derived&>(*this);
}

template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::operator+=(const Derived& s) {
    return append(s.data(), s.length());
}

template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::operator+=(const Unit* s) {
    return append(s, UnitLength(s));
}

template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::operator+=(Unit ch) {
    return append(&ch, 1);
}

template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::erase() {
    Release();
    return static_cast<Derived&>(*this);
}

// Closes the gap by moving the tail down: on 6 units, pos 1 and n 2 move 3 units from offset 3 to
// offset 1 and leave length 4. Unlike in the substring constructor, a pos equal to the length
// throws.
template <typename Derived, typename Unit>
Derived& StringBase<Derived, Unit>::erase(uint32_t pos, uint32_t n) {
    const uint32_t length = size();
    if (pos >= length) throw ky_out_of_range();
    const uint32_t count = std::min(n, length - pos);
    if (count == length) return erase();
    Unshare();
    MoveUnits(rep_->units + pos, rep_->units + pos + count, length - pos - count);
    rep_->length = length - count;
    return static_cast<Derived&>(*this);
}

// --- Access ---------------------------------------------------------------------------

template <typename Derived, typename Unit>
Unit& StringBase<Derived, Unit>::operator[](uint32_t pos) {
    return at(pos);
}

template <typename Derived, typename Unit>
Unit StringBase<Derived, Unit>::operator[](uint32_t pos) const {
    return at(pos);
}

template <typename Derived, typename Unit>
Unit& StringBase<Derived, Unit>::at(uint32_t pos) {
    if (pos >= size()) throw ky_out_of_range();
    // The caller may write through the returned reference, so strings that shared the units up to
    // now must not see the change.
    Unshare();
    return rep_->units[pos];
}

template <typename Derived, typename Unit>
Unit StringBase<Derived, Unit>::at(uint32_t pos) const {
    if (pos >= size()) throw ky_out_of_range();
    return rep_->units[pos];
}

template <typename Derived, typename Unit>
const Unit* StringBase<Derived, Unit>::c_str() const {
    if (rep_ == nullptr) return &kEmptyText;
    const uint32_t length = rep_->length;
    // The terminator needs one unit beyond the text, so length 5 with capacity 5 has to grow to 6.
    // This const method may therefore replace the storage, which can invalidate earlier pointers
    // into it.
    if (rep_->capacity <= length) {
        const uint32_t capacity = CheckedSum(length, 1);
        if (rep_->refs > 1) {
            // Other copies point into the shared units: this string alone moves to storage
            // of its own, and theirs stays where it is.
            Rep* fresh = NewRep(capacity);
            CopyUnits(fresh->units, rep_->units, length);
            fresh->length = length;
            --rep_->refs;
            rep_ = fresh;
        } else {
            Unit* block = new Unit[capacity];
            CopyUnits(block, rep_->units, length);
            delete[] rep_->units;
            rep_->units = block;
            rep_->capacity = capacity;
        }
    }
    // Written on every call that gets here, because append, assign and erase leave no terminator.
    // Copies sharing these units also share the length, so the zero lies outside their text too.
    rep_->units[length] = 0;
    return rep_->units;
}

template <typename Derived, typename Unit>
uint32_t StringBase<Derived, Unit>::copy(Unit* dest, uint32_t n, uint32_t pos) const {
    if (rep_ == nullptr) return 0;
    const uint32_t length = rep_->length;
    if (pos > length) throw ky_out_of_range();
    const uint32_t count = std::min(n, length - pos);
    CopyUnits(dest, rep_->units + pos, count);
    return count;
}

template <typename Derived, typename Unit>
int32_t StringBase<Derived, Unit>::compare(const Derived& s) const {
    const uint32_t mine = size();
    const uint32_t theirs = s.size();
    const int32_t common = CompareUnits(data(), s.data(), std::min(mine, theirs));
    // Only the sign carries meaning: a differing unit gives the difference itself, while a mere
    // difference in length gives 1 or -1, the shorter text ordering first.
    if (common != 0) return common;
    if (mine == theirs) return 0;
    return mine > theirs ? 1 : -1;
}

template <typename Derived, typename Unit>
uint32_t StringBase<Derived, Unit>::find(const Derived& s, uint32_t pos) const {
    const uint32_t needle = s.size();
    if (needle == 0) return pos;
    const uint32_t length = size();
    // The length test comes first so that length - needle cannot wrap. With 5 units and a needle
    // of 2, the last start tried is 3.
    if (length < needle || pos > length - needle) return npos;
    const Unit* text = rep_->units;
    const Unit* pattern = s.rep_->units;
    for (uint32_t p = pos; p <= length - needle; ++p) {
        if (EqualUnits(text + p, pattern, needle)) return p;
    }
    return npos;
}

}  // namespace detail
}  // namespace varnel

// The one design behind ky_string and ky_wstring: a pointer to a reference-counted
// representation, shared between copies and copied only before a change (copy on write).
//
// Derived is the public class (ky_string, ky_wstring), so that every operation returns the
// public type; Unit is its code unit. The members are defined once, in src/strings/, and
// instantiated there for the two public classes only.
//
// Capacity, chosen only here:
// - storage made from a given text (construction, assignment or append into a null string,
//   a substring) holds exactly that text;
// - a change that needs `needed` units where there is less room grows to
//   floor(needed * 1.6180339) (1 -> 1, 2 -> 3, 10 -> 16, 100 -> 161);
// - a shared representation copied before a change gets exactly `needed` units when its own
//   capacity would have sufficed;
// - unsharing for element access or erase(pos, n) copies exactly the current length;
// - c_str() grows full storage to exactly length + 1.
#pragma once

#include <varnel/foundation/startup.h>

#include <cstdint>

namespace varnel {
namespace detail {

template <typename Derived, typename Unit>
class StringBase {
  public:
    // Returned by find for "not found"; also "all the rest" as a count.
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    // --- Construction ------------------------------------------------------------------

    // The n units at `s`, zero units included; the empty (null) string if n is 0.
    StringBase(const Unit* s, uint32_t n);
    // The units of `s` up to its terminating zero; a null pointer counts as the empty text.
    // Not explicit: a text literal converts to a string wherever one is expected.
    StringBase(const Unit* s);
    // At most n units of `s` from `pos`. Throws ky_out_of_range if pos > s.length(). The
    // whole of `s` shares its representation; an empty result is the null string.
    StringBase(const Derived& s, uint32_t pos, uint32_t n = npos);

    // --- Assignment and change (each returns the string itself) -------------------------

    // Shares the representation of `s`.
    Derived& assign(const Derived& s);
    // The units of the zero-terminated text `s` (a null pointer counts as the empty text).
    Derived& assign(const Unit* s);
    // The n units at `s`, which may lie inside this string's own storage.
    Derived& assign(const Unit* s, uint32_t n);
    // Appends the n units at `s`, which may lie inside this string's own storage: the units
    // as they were before the call are appended, also when the storage has to grow.
    Derived& append(const Unit* s, uint32_t n);

    Derived& operator+=(const Derived& s);
    Derived& operator+=(const Unit* s);
    Derived& operator+=(Unit ch);

    // Releases the storage: the string becomes null.
    Derived& erase();
    // Removes at most n units from `pos`. Throws ky_out_of_range if pos >= length().
    Derived& erase(uint32_t pos, uint32_t n = npos);

    // --- Access ------------------------------------------------------------------------

    // Unit `pos`. Throws ky_out_of_range if pos >= length(), and so for every position of
    // an empty string. The non-const forms first make the storage private; the reference
    // stays valid until the next operation on this string.
    Unit& operator[](uint32_t pos);
    Unit operator[](uint32_t pos) const;
    Unit& at(uint32_t pos);
    Unit at(uint32_t pos) const;

    // The units followed by a zero unit; never null. Writes the zero behind the content. When
    // the storage has no room for it, this string alone gets storage one unit larger: copies
    // that share the old storage keep it, so their data() pointers stay valid.
    const Unit* c_str() const;
    // The units, not necessarily zero-terminated; never null.
    const Unit* data() const { return rep_ != nullptr ? rep_->units : &kEmptyText; }

    // Copies at most n units from `pos` to `dest` (no terminator) and returns how many:
    // 0 for the null string, whatever `pos` is. Otherwise throws ky_out_of_range if
    // pos > length().
    uint32_t copy(Unit* dest, uint32_t n, uint32_t pos = 0) const;

    // Negative, zero or positive as this string sorts before, equal to, or after `s`. The
    // common part is compared unit by unit as unsigned values and, like strncmp, stops at a
    // zero unit that both share; after that the longer string is the greater.
    int32_t compare(const Derived& s) const;
    // The first position >= pos at which `s` occurs, or npos. An empty `s` is found at pos,
    // whatever pos is.
    uint32_t find(const Derived& s, uint32_t pos = 0) const;

    uint32_t size() const { return rep_ != nullptr ? rep_->length : 0; }
    uint32_t length() const { return size(); }
    uint32_t capacity() const { return rep_ != nullptr ? rep_->capacity : 0; }
    bool empty() const { return size() == 0; }

  protected:
    StringBase() = default;
    StringBase(const StringBase& s) noexcept;
    // Moving leaves `s` null.
    StringBase(StringBase&& s) noexcept;
    StringBase& operator=(const StringBase& s) noexcept;
    StringBase& operator=(StringBase&& s) noexcept;
    // Not virtual: strings are values and are never deleted through this base.
    ~StringBase();

    // Makes this string share the representation of `s`.
    void AdoptRep(const StringBase& s) noexcept;

  private:
    // One heap block; `units` is a second one of `capacity` units.
    struct Rep {
        uint32_t refs;
        uint32_t capacity;
        uint32_t length;
        Unit* units;
    };
    // Storage that a change replaced, released only once the change has read what it needs
    // from it (a range of the string's own units may be the source of the change).
    struct Retired;

    static constexpr Unit kEmptyText = 0;

    static Rep* NewRep(uint32_t capacity);
    static Rep* NewRep(const Unit* s, uint32_t n);
    static void FreeRep(Rep* rep) noexcept;

    void Release() noexcept;
    void Reserve(uint32_t needed, bool retain, Retired& retired);
    void Unshare();

    // Mutable because c_str, a const read, may move this string to storage of its own.
    mutable Rep* rep_ = nullptr;
};

}  // namespace detail
}  // namespace varnel

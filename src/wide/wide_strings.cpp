/*
 * Copies, compares, searches and tokenizes zero-terminated ky_wchar strings, and does the same
 * kind of work on counted arrays in which zero is an ordinary unit. Whole-string length,
 * comparison and single-unit search go through the detail scanning loops, while bounded forms stop
 * at their count. ky_wcspbrk and the tokenizer are built on the span functions. The tokenizer
 * keeps its position between calls in a per-thread cell. Destination capacity is not checked, so
 * the caller must provide the room.
 */
#include <varnel/wide/wide_strings.h>

#include <cstring>

#include <varnel/foundation/thread_state.h>

#include "wide/unit_scan.h"

namespace varnel {
namespace {

ky_wchar* Mutable(const ky_wchar* s) {
    return const_cast<ky_wchar*>(s);
}

// Requires a != b: equal units would give 1, so callers compare first.
int32_t Order(ky_wchar a, ky_wchar b) {
    return a < b ? -1 : 1;
}

bool Contains(const ky_wchar* set, ky_wchar unit) {
    for (; *set != 0; ++set) {
        if (*set == unit) return true;
    }
    return false;
}

}  // namespace

ky_wchar* ky_wcscpy(ky_wchar* dest, const ky_wchar* src) {
    std::memcpy(dest, src, (detail::UnitLength(src) + 1) * sizeof(ky_wchar));
    return dest;
}

ky_wchar* ky_wcsncpy(ky_wchar* dest, const ky_wchar* src, uint32_t n) {
    uint32_t i = 0;
    for (; i < n && src[i] != 0; ++i)
        dest[i] = src[i];
    // Pads the rest with zeros: "ab" with n = 4 stores a, b, 0, 0. With n = 2 nothing is left to
    // pad and dest has no terminator.
    for (; i < n; ++i)
        dest[i] = 0;
    return dest;
}

ky_wchar* ky_wcscat(ky_wchar* dest, const ky_wchar* src) {
    ky_wcscpy(dest + detail::UnitLength(dest), src);
    return dest;
}

ky_wchar* ky_wcsncat(ky_wchar* dest, const ky_wchar* src, uint32_t n) {
    ky_wchar* out = dest + detail::UnitLength(dest);
    uint32_t i = 0;
    for (; i < n && src[i] != 0; ++i)
        out[i] = src[i];
    // Written even when the count cuts src short, so dest needs room for its own length plus n
    // plus 1 units.
    out[i] = 0;
    return dest;
}

int32_t ky_wcscmp(const ky_wchar* a, const ky_wchar* b) {
    const std::size_t at = detail::FirstDifferenceOrEnd(a, b);
    return a[at] == b[at] ? 0 : Order(a[at], b[at]);
}

int32_t ky_wcsncmp(const ky_wchar* a, const ky_wchar* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return Order(a[i], b[i]);
        // The units are equal here, so a zero means both strings end; going on would read past
        // them.
        if (a[i] == 0) return 0;
    }
    return 0;
}

int32_t ky_wcscoll(const ky_wchar* a, const ky_wchar* b) {
    return ky_wcscmp(a, b);
}

uint32_t ky_wcsxfrm(ky_wchar* dest, const ky_wchar* src, uint32_t n) {
    if (n > 0) ky_wcsncpy(dest, src, n);
    // The full length of src, even when the copy was cut. A result of n or more means dest holds
    // no terminator.
    return static_cast<uint32_t>(detail::UnitLength(src));
}

ky_wchar* ky_wcschr(const ky_wchar* s, uint32_t ch) {
    // Checked before the cast: 0x10041 cut to 16 bits would be 0x41 and find an A.
    if (ch == 0 || ch > 0xFFFF) return nullptr;
    const ky_wchar* found = detail::FindUnitOrEnd(s, static_cast<ky_wchar>(ch));
    return *found == 0 ? nullptr : Mutable(found);
}

ky_wchar* ky_wcsrchr(const ky_wchar* s, uint32_t ch) {
    if (ch == 0 || ch > 0xFFFF) return nullptr;
    const ky_wchar* last = nullptr;
    for (; *s != 0; ++s) {
        if (*s == ch) last = s;
    }
    return Mutable(last);
}

uint32_t ky_wcscspn(const ky_wchar* s, const ky_wchar* reject) {
    uint32_t n = 0;
    while (s[n] != 0 && !Contains(reject, s[n]))
        ++n;
    return n;
}

uint32_t ky_wcsspn(const ky_wchar* s, const ky_wchar* accept) {
    uint32_t n = 0;
    while (s[n] != 0 && Contains(accept, s[n]))
        ++n;
    return n;
}

ky_wchar* ky_wcspbrk(const ky_wchar* s, const ky_wchar* accept) {
    s += ky_wcscspn(s, accept);
    return *s == 0 ? nullptr : Mutable(s);
}

ky_wchar* ky_wcsstr(const ky_wchar* s, const ky_wchar* pattern) {
    if (*s == 0) return nullptr;
    if (*pattern == 0) return Mutable(s);
    for (; *s != 0; ++s) {
        std::size_t i = 0;
        while (pattern[i] != 0 && s[i] == pattern[i])
            ++i;
        if (pattern[i] == 0) return Mutable(s);
        if (s[i] == 0) return nullptr;  // the rest of s is shorter than pattern
    }
    return nullptr;
}

ky_wchar* ky_wcstok(ky_wchar* s, const ky_wchar* delimiters) {
    ky_wchar** cell = detail::ThreadTokenCell();
    if (cell == nullptr) return nullptr;
    ky_wchar* position = s != nullptr ? s : *cell;
    if (position == nullptr) return nullptr;
    position += ky_wcsspn(position, delimiters);
    if (*position == 0) {
        // Nothing but delimiters: a continuing call keeps its position, a new string leaves
        // nothing to continue.
        if (s != nullptr) *cell = nullptr;
        return nullptr;
    }
    // With "," as delimiter, ",a,b" yields "a", overwrites the second comma with zero and stores
    // the address of "b". The next call with null s yields "b" and clears the cell, and the one
    // after returns null.
    ky_wchar* token = position;
    position += ky_wcscspn(position, delimiters);
    if (*position == 0) {
        *cell = nullptr;
    } else {
        *position = 0;
        *cell = position + 1;
    }
    return token;
}

uint32_t ky_wcslen(const ky_wchar* s) {
    return static_cast<uint32_t>(detail::UnitLength(s));
}

ky_wchar* ky_wmemchr(const ky_wchar* s, ky_wchar ch, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (s[i] == ch) return Mutable(s + i);
    }
    return nullptr;
}

int32_t ky_wmemcmp(const ky_wchar* a, const ky_wchar* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return Order(a[i], b[i]);
    }
    return 0;
}

ky_wchar* ky_wmemcpy(ky_wchar* dest, const ky_wchar* src, uint32_t n) {
    // Widening n first keeps the byte count from wrapping in 32 bits.
    if (n > 0) std::memcpy(dest, src, std::size_t{n} * sizeof(ky_wchar));
    return dest;
}

ky_wchar* ky_wmemmove(ky_wchar* dest, const ky_wchar* src, uint32_t n) {
    if (n > 0) std::memmove(dest, src, std::size_t{n} * sizeof(ky_wchar));
    return dest;
}

ky_wchar* ky_wmemset(ky_wchar* s, ky_wchar ch, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        s[i] = ch;
    return s;
}

}  // namespace varnel

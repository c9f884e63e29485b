// String and memory functions on zero-terminated arrays of 16-bit units, in the manner of C's
// wcs* and wmem* functions. Counts are units, never bytes. Every comparison is by unsigned
// code unit (U+FFFF sorts after U+0041): no locale or collation table is used. They allocate
// nothing (except the per-thread cell of ky_wcstok), test nothing (null pointers and strings
// without a terminator are the caller's errors, as in C) and never throw.
#pragma once

#include <cstdint>

#include <varnel/foundation/types.h>

namespace varnel {

ky_wchar* ky_wcscpy(ky_wchar* dest, const ky_wchar* src);
// Writes exactly n units: src up to its terminator, then zeros; no terminator if src has n
// or more units.
ky_wchar* ky_wcsncpy(ky_wchar* dest, const ky_wchar* src, uint32_t n);
ky_wchar* ky_wcscat(ky_wchar* dest, const ky_wchar* src);
// Appends at most n units of src, then always a terminator.
ky_wchar* ky_wcsncat(ky_wchar* dest, const ky_wchar* src, uint32_t n);

// -1, 0 or 1; a string that ends first is the smaller.
int32_t ky_wcscmp(const ky_wchar* a, const ky_wchar* b);
int32_t ky_wcsncmp(const ky_wchar* a, const ky_wchar* b, uint32_t n);
// Code-unit order, exactly ky_wcscmp.
int32_t ky_wcscoll(const ky_wchar* a, const ky_wchar* b);
// The identity transformation: ky_wcsncpy(dest, src, n) (nothing for n = 0); returns the
// length of src, so a result of n or more means dest holds no terminator.
uint32_t ky_wcsxfrm(ky_wchar* dest, const ky_wchar* src, uint32_t n);

// The first (last) unit equal to ch. The terminator is never found, so ch = 0 gives null,
// and a ch above 0xFFFF matches nothing.
ky_wchar* ky_wcschr(const ky_wchar* s, uint32_t ch);
ky_wchar* ky_wcsrchr(const ky_wchar* s, uint32_t ch);
uint32_t ky_wcscspn(const ky_wchar* s, const ky_wchar* reject);
uint32_t ky_wcsspn(const ky_wchar* s, const ky_wchar* accept);
ky_wchar* ky_wcspbrk(const ky_wchar* s, const ky_wchar* accept);
// The first occurrence of pattern. An empty pattern is found at s, unless s is empty too:
// an empty s gives null for every pattern.
ky_wchar* ky_wcsstr(const ky_wchar* s, const ky_wchar* pattern);
// Splits s at the units of delimiters; a null s continues the calling thread's last string.
// Each thread keeps its own position, so threads can tokenise at the same time; one thread
// must not interleave two strings. The caller keeps the string alive while it is tokenised.
ky_wchar* ky_wcstok(ky_wchar* s, const ky_wchar* delimiters);
uint32_t ky_wcslen(const ky_wchar* s);

ky_wchar* ky_wmemchr(const ky_wchar* s, ky_wchar ch, uint32_t n);
int32_t ky_wmemcmp(const ky_wchar* a, const ky_wchar* b, uint32_t n);
// The ranges must not overlap; ky_wmemmove allows it.
ky_wchar* ky_wmemcpy(ky_wchar* dest, const ky_wchar* src, uint32_t n);
ky_wchar* ky_wmemmove(ky_wchar* dest, const ky_wchar* src, uint32_t n);
ky_wchar* ky_wmemset(ky_wchar* s, ky_wchar ch, uint32_t n);

}  // namespace varnel

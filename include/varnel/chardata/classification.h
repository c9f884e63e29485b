// Wide-character classification and mapping in the manner of the C library's <wctype.h>, on
// 16-bit code values through the named character tests and the one-code mappings.
//
// The class handles of ky_wctype are registry positions plus one (1 to 71 for the library's
// own tests, higher for tests a caller registers later); 0 names no class. The mapping handles
// of ky_wctrans are fixed: 1 "tolower", 2 "toupper", 3 "ToUppercaseTransform",
// 4 "ToLowercaseTransform", 5 "ToFullwidthTransform", 6 "ToHalfwidthTransform",
// 7 "ToKatakanaTransform", 8 "ToHiraganaTransform"; 0 names no mapping. Codes above U+FFFF
// belong to no class (except under a test that accepts everything) and map to themselves.
#pragma once

#include <cstdint>

namespace varnel {

int ky_iswalnum(uint32_t code);
int ky_iswalpha(uint32_t code);
int ky_iswcntrl(uint32_t code);
int ky_iswdigit(uint32_t code);
int ky_iswgraph(uint32_t code);
int ky_iswlower(uint32_t code);
int ky_iswprint(uint32_t code);
int ky_iswpunct(uint32_t code);
int ky_iswspace(uint32_t code);
int ky_iswupper(uint32_t code);
int ky_iswxdigit(uint32_t code);

// The handle of the first registered test named `name` (ASCII case ignored), or 0; any
// registered name works ("LatinScript", "AnyPunctuation", ...). A null name gives 0.
uint32_t ky_wctype(const char* name);
// 1 if the test of `handle` accepts `code`, 0 if it rejects it or `handle` names no test.
int ky_iswctype(uint32_t code, uint32_t handle);

uint32_t ky_towlower(uint32_t code);
uint32_t ky_towupper(uint32_t code);
// The mapping handle of `name` (ASCII case ignored), or 0. A null name gives 0.
uint32_t ky_wctrans(const char* name);
// `code` through the mapping of `handle`; unchanged for a handle that names no mapping.
uint32_t ky_towctrans(uint32_t code, uint32_t handle);

}  // namespace varnel

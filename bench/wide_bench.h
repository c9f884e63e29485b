// The 16-bit runtime against glibc's wide-character functions on wchar_t.
#pragma once

namespace varnel_bench {

// Registers rows for formatted output and input, number conversion and the string functions:
// Varnel's ky_ function on 16-bit text, glibc's on the same text as wchar_t, in the same run.
void RegisterWide();

}  // namespace varnel_bench

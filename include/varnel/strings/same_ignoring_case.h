// Case-insensitive equality of 8-bit names.
#pragma once

namespace varnel {

// True if the zero-terminated texts `a` and `b` are equal once each byte has gone through
// the C library's tolower (so, in the "C" locale, A-Z match a-z and every other byte matches
// only itself). A null pointer counts as the empty text.
bool SameIgnoringCase(const char* a, const char* b);

}  // namespace varnel

// Surrogate arithmetic of UTF-16, shared by the Unicode byte encodings.
#pragma once

#include <cstdint>

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

inline bool IsHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool IsLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The high and low ranges adjoin at 0xDC00, so one range test covers both.
inline bool IsSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Expects a high and then a low surrogate, unchecked. 0xD83D and 0xDE00 give 0xF400 + 0x200 +
// 0x10000 = 0x1F600.
inline uint32_t CombineSurrogates(uint32_t high, uint32_t low) {
    return ((high - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
}

// The code must be at least 0x10000, or the subtraction wraps. 0x1F600 gives 0xD83D.
inline ky_wchar HighSurrogateOf(uint32_t code) {
    return static_cast<ky_wchar>(0xD800 + ((code - 0x10000) >> 10));
}

// Keeps the low ten bits: 0x1F600 leaves 0x200, giving 0xDE00.
inline ky_wchar LowSurrogateOf(uint32_t code) {
    return static_cast<ky_wchar>(0xDC00 + ((code - 0x10000) & 0x3FF));
}

}  // namespace detail
}  // namespace varnel

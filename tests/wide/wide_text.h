// Small helpers for writing 16-bit test text as 8-bit literals.
#pragma once

#include <string>
#include <vector>

#include <varnel/foundation/types.h>

namespace varnel {
namespace testing {

// Zero-terminated 16-bit units, one per byte of `text` (bytes taken as Latin-1).
inline std::vector<ky_wchar> W(const std::string& text) {
    std::vector<ky_wchar> units(text.begin(), text.end());
    for (std::size_t i = 0; i < text.size(); ++i)
        units[i] = static_cast<unsigned char>(text[i]);
    units.push_back(0);
    return units;
}

// The units before the terminator, as the bytes of their low halves (for ASCII results).
inline std::string Narrow(const ky_wchar* units) {
    std::string text;
    for (; *units != 0; ++units)
        text.push_back(static_cast<char>(*units));
    return text;
}

inline std::string Narrow(const std::vector<ky_wchar>& units) {
    std::string text;
    for (ky_wchar unit : units)
        text.push_back(static_cast<char>(unit));
    return text;
}

}  // namespace testing
}  // namespace varnel

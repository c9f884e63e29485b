/*
 * Converts names between 8-bit and 16-bit text, with ASCII as the common ground. Widening replaces
 * a byte it cannot convert, while narrowing returns false rather than alter the name.
 */
#include "encoding/name_text.h"

namespace varnel {
namespace detail {

void WidenName(const char* name, std::vector<ky_wchar>& out) {
    out.clear();
    for (const char* p = name; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        out.push_back(byte < 0x80 ? byte : ky_wchar{0xFFFD});
    }
    out.push_back(0);
}

bool NarrowName(const ky_wchar* name, char (&out)[kNarrowNameCapacity]) {
    if (name == nullptr) return false;
    // The terminator must fall inside the buffer: a name of 1022 units fits, one of 1023 does not.
    for (std::size_t i = 0; i < kNarrowNameCapacity; ++i) {
        const ky_wchar unit = name[i];
        if (unit >= 0x7F) return false;
        out[i] = static_cast<char>(unit);
        if (unit == 0) return true;
    }
    return false;
}

bool NarrowName(const ky_wchar* name, uint32_t length, char (&out)[kNarrowNameCapacity]) {
    if (length >= kNarrowNameCapacity) return false;
    for (uint32_t i = 0; i < length; ++i) {
        const ky_wchar unit = name[i];
        // A zero inside the name would cut the NUL-terminated copy short, so it is refused.
        if (unit == 0 || unit >= 0x7F) return false;
        out[i] = static_cast<char>(unit);
    }
    out[length] = '\0';
    return true;
}

}  // namespace detail
}  // namespace varnel

/*
 * Copies the text byte by byte and escapes as it goes, so a multi-byte UTF-8 character passes
 * through whole.
 */
#include "json_string.h"

#include <cstdio>

namespace varnel_cli {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so that a byte such as 0xE9 is not negative and taken for a control character
    // below.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace varnel_cli

// The byte classes of UTF-8: how many continuation bytes a lead byte announces.
#pragma once

#include <array>
#include <cstdint>

namespace varnel {
namespace detail {

// 0: a character by itself; 1 to 5: a lead byte of a sequence with that many continuation
// bytes (0xF8 and up are the old five- and six-byte forms); 9: a continuation byte.
constexpr uint8_t kUTF8Continuation = 9;

constexpr uint8_t UTF8ClassOf(unsigned byte) {
    if (byte < 0x80) return 0;
    if (byte < 0xC0) return kUTF8Continuation;
    if (byte < 0xE0) return 1;
    if (byte < 0xF0) return 2;
    if (byte < 0xF8) return 3;
    if (byte < 0xFC) return 4;
    return 5;
}

constexpr std::array<uint8_t, 256> MakeUTF8Classes() {
    std::array<uint8_t, 256> classes{};
    for (unsigned byte = 0; byte < 256; ++byte)
        classes[byte] = UTF8ClassOf(byte);
    return classes;
}

inline constexpr std::array<uint8_t, 256> kUTF8Classes = MakeUTF8Classes();

// Indexed by class 1 to 5: the value bits of the lead byte, and the smallest value a sequence
// of that length may carry (anything less has a shorter form and is overlong).
inline constexpr uint8_t kUTF8LeadMask[6] = {0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
inline constexpr uint32_t kUTF8Minimum[6] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

// Indexed by the length 2 to 6: the mark the encoder ORs into the lead byte.
inline constexpr uint8_t kUTF8LeadMark[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

inline bool IsUTF8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace detail
}  // namespace varnel

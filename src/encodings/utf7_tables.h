// The character tables of UTF-7 (RFC 2152), built by the compiler so that they exist before
// any decoder, encoder or detector runs and are never written afterwards.
#pragma once

#include <array>
#include <cstdint>

namespace varnel {
namespace detail {

inline constexpr char kUTF7Base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// RFC 2152 Set D and the whitespace that is always written directly.
inline constexpr char kUTF7DirectCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:? \t\r\n";
// RFC 2152 Set O.
inline constexpr char kUTF7OptionalDirectCharacters[] = "!\"#$%&*;<=>@[]^_`{|}";

struct UTF7Tables {
    // The base64 value of each byte, or -1 (also for every byte above 0x7F), so that a decoder
    // can look up several bytes and test them all with one sign test.
    std::array<int8_t, 256> base64Value{};
    // Whether each unit below U+0080 must go into a base64 run: with the optional direct
    // characters written directly, and without.
    std::array<bool, 128> mustEncodeWithOptional{};
    std::array<bool, 128> mustEncode{};
};

constexpr UTF7Tables MakeUTF7Tables() {
    UTF7Tables tables;
    for (int i = 0; i < 256; ++i)
        tables.base64Value[i] = -1;
    for (int i = 0; i < 128; ++i) {
        tables.mustEncodeWithOptional[i] = true;
        tables.mustEncode[i] = true;
    }
    for (int i = 0; kUTF7Base64Alphabet[i] != '\0'; ++i)
        tables.base64Value[static_cast<unsigned char>(kUTF7Base64Alphabet[i])] =
            static_cast<int8_t>(i);
    for (int i = 0; kUTF7DirectCharacters[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(kUTF7DirectCharacters[i]);
        tables.mustEncodeWithOptional[c] = false;
        tables.mustEncode[c] = false;
    }
    for (int i = 0; kUTF7OptionalDirectCharacters[i] != '\0'; ++i)
        tables
            .mustEncodeWithOptional[static_cast<unsigned char>(kUTF7OptionalDirectCharacters[i])] =
            false;
    return tables;
}

inline constexpr UTF7Tables kUTF7Tables = MakeUTF7Tables();

// The base64 value of `byte`, or -1 (also for bytes above 0x7F).
constexpr int UTF7Base64Value(unsigned char byte) {
    return kUTF7Tables.base64Value[byte];
}

}  // namespace detail
}  // namespace varnel

// What the string tests share: both classes run through the same typed tests, with texts
// written as ASCII literals and widened for ky_wstring.
#pragma once

#include <varnel/strings/strings.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace varnel {
namespace testing {

template <typename String>
struct StringTraits;

template <>
struct StringTraits<ky_string> {
    using Unit = char;
};

template <>
struct StringTraits<ky_wstring> {
    using Unit = ky_wchar;
};

template <typename String>
using UnitOf = typename StringTraits<String>::Unit;

// The units of an ASCII text, `n` of them (so zero units may be embedded), plus a zero.
template <typename String>
std::vector<UnitOf<String>> Units(const char* ascii, std::size_t n) {
    std::vector<UnitOf<String>> units(ascii, ascii + n);
    units.push_back(0);
    return units;
}

template <typename String>
std::vector<UnitOf<String>> Units(const char* ascii) {
    return Units<String>(ascii, std::strlen(ascii));
}

template <typename String>
String Make(const char* ascii, std::size_t n) {
    return String(Units<String>(ascii, n).data(), static_cast<uint32_t>(n));
}

template <typename String>
String Make(const char* ascii) {
    return Make<String>(ascii, std::strlen(ascii));
}

// The content as a narrow std::string, for readable failure messages; every unit the tests
// use is ASCII or zero.
template <typename String>
std::string Text(const String& s) {
    std::string text;
    for (uint32_t i = 0; i < s.size(); ++i)
        text.push_back(static_cast<char>(s.data()[i]));
    return text;
}

// The unit with ASCII value `c`.
template <typename String>
UnitOf<String> U(char c) {
    return static_cast<UnitOf<String>>(c);
}

using BothStrings = ::testing::Types<ky_string, ky_wstring>;

class StringNames {
  public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, ky_string> ? "ky_string" : "ky_wstring";
    }
};

}  // namespace testing
}  // namespace varnel

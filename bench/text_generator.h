// Text made at run time that looks, in its mix of characters, like running text of one
// language: words or runs of characters drawn with a skewed frequency, spaces, punctuation
// and line ends. Nothing is read from outside the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel_bench {

// One class of characters and its share of the text.
struct CharacterClass {
    std::vector<char16_t> characters;  // the most frequent first
    double weight;
};

struct LanguageProfile {
    std::vector<CharacterClass> classes;
    // Words separated by spaces (alphabetic scripts) or runs ended by punctuation (CJK).
    bool spaces_between_words;
    std::vector<char16_t> punctuation;
};

// About `units` 16-bit units of text; the same seed gives the same text.
std::u16string GenerateText(const LanguageProfile& profile, std::size_t units, uint32_t seed);

// The characters of [first, last].
std::vector<char16_t> Range(char16_t first, char16_t last);
std::vector<char16_t> Chars(const std::u16string& characters);

}  // namespace varnel_bench

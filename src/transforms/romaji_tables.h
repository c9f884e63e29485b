// The generated syllable tables of kana to romaji (src/transforms/generated/).
#pragma once

namespace varnel {
namespace detail {

constexpr int kSyllableSlots = 96;  // U+30A0-U+30FF
extern const char* const kKunreiSyllables[kSyllableSlots];
extern const char* const kHepburnSyllables[kSyllableSlots];

}  // namespace detail
}  // namespace varnel

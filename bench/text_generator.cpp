/*
 * Makes text by nested random draws: a number of words for each sentence, a class and a length for
 * each word, then each character by a skewed pick within the class. One generator, seeded by the
 * caller, feeds all the draws, so adding or reordering a draw changes the text that a given seed
 * produces.
 */
#include "text_generator.h"

#include <cmath>
#include <random>

namespace varnel_bench {
namespace {

// Picks index i of n with a probability falling like 1/(i+1): a few characters are common
// and the rest of the repertoire still appears, as in real text.
class SkewedPick {
  public:
    explicit SkewedPick(std::size_t n) : n_(n), log_n_(std::log(static_cast<double>(n) + 1.0)) {}
    std::size_t operator()(std::mt19937& rng) const {
        double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        // With n = 26, u = 0.5 gives the square root of 27 minus 1, about 4.2, so index 4: half of
        // the draws fall on the first five characters.
        auto i = static_cast<std::size_t>(std::exp(u * log_n_) - 1.0);
        // Rounding can carry a u close to 1 up to n itself, so the index is held to the last
        // character.
        return i < n_ ? i : n_ - 1;
    }

  private:
    std::size_t n_;
    double log_n_;
};

}  // namespace

std::vector<char16_t> Range(char16_t first, char16_t last) {
    std::vector<char16_t> out;
    // The counter is wider than char16_t, so the loop also ends when `last` is 0xFFFF.
    for (uint32_t c = first; c <= last; ++c)
        out.push_back(static_cast<char16_t>(c));
    return out;
}

std::vector<char16_t> Chars(const std::u16string& characters) {
    return std::vector<char16_t>(characters.begin(), characters.end());
}

std::u16string GenerateText(const LanguageProfile& profile, std::size_t units, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<double> weights;
    std::vector<SkewedPick> picks;
    for (const CharacterClass& cls : profile.classes) {
        // An empty class keeps its place, so that an index from `which_class` fits `picks` and
        // `profile.classes` alike. Its weight of zero keeps it from being drawn.
        weights.push_back(cls.characters.empty() ? 0.0 : cls.weight);
        picks.emplace_back(cls.characters.empty() ? 1 : cls.characters.size());
    }
    std::discrete_distribution<std::size_t> which_class(weights.begin(), weights.end());
    std::uniform_int_distribution<int> word_length(profile.spaces_between_words ? 2 : 4,
                                                   profile.spaces_between_words ? 9 : 18);
    std::uniform_int_distribution<int> words_per_sentence(4, 14);
    std::u16string text;
    text.reserve(units + 64);
    std::size_t line_start = 0;
    while (text.size() < units) {
        int words = words_per_sentence(rng);
        for (int w = 0; w < words && text.size() < units; ++w) {
            // A word keeps to one class: a Latin word amid kanji, a run of kana.
            std::size_t cls = which_class(rng);
            int length = word_length(rng);
            for (int i = 0; i < length; ++i) {
                text.push_back(profile.classes[cls].characters[picks[cls](rng)]);
            }
            if (profile.spaces_between_words) text.push_back(u' ');
        }
        if (!profile.punctuation.empty()) {
            std::uniform_int_distribution<std::size_t> p(0, profile.punctuation.size() - 1);
            text.push_back(profile.punctuation[p(rng)]);
            if (profile.spaces_between_words) text.push_back(u' ');
        }
        // Lines break only after a sentence, so they may run well past 72 units.
        if (text.size() - line_start > 72) {
            text.push_back(u'\n');
            line_start = text.size();
        }
    }
    return text;
}

}  // namespace varnel_bench

// The generated tables of the kanji-number transform (src/transforms/generated/).
#pragma once

#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {
namespace detail {

enum class KanjiRole : uint8_t { kZero, kDigit, kMultiplier, kBigUnit };

struct KanjiNumeral {
    uint16_t code;
    KanjiRole role;
    int32_t value;  // the digit, the multiplier, or the exponent of ten of a big unit
};

constexpr int32_t kLatinDigitDeltaCount = 21;
extern const ChunkTableEntryUSL kLatinDigitDeltas[kLatinDigitDeltaCount];
constexpr int32_t kKanjiNumeralCount = 17;
extern const KanjiNumeral kKanjiNumerals[kKanjiNumeralCount];

}  // namespace detail
}  // namespace varnel

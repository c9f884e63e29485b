// The generated tables of the decomposition, composition, mark and nominal-form transforms
// (src/transforms/generated/).
#pragma once

#include <varnel/tables/table_entries.h>

#include <cstdint>

namespace varnel {
namespace detail {

// Two-character canonical decompositions, first character in the high half; 0: none.
extern const uint32_t* const gDecompositionPlanes[256];
// The inverse: first * 65536 + second to the precomposed character.
extern const SparseTableEntryULUS gCompositions[];
extern const int32_t gCompositionsCount;
// One bit per character of U+0300-U+30FF: set where the character ends some composition.
constexpr uint32_t kCompositionSecondFirst = 0x0300;
constexpr uint32_t kCompositionSecondLimit = 0x3100;
extern const uint32_t
    gCompositionSecondBits[(kCompositionSecondLimit - kCompositionSecondFirst) / 32];
// Spacing accent to combining mark, and back.
extern const SparseTableEntryUSUS gCombiningMarks[];
extern const int32_t gCombiningMarksCount;
extern const SparseTableEntryUSUS gSpacingMarks[];
extern const int32_t gSpacingMarksCount;
// Presentation forms of U+FB00-U+FFEF to one character (below 0x10000) or two (high half
// first); 0: none.
extern const uint32_t* const gNominalFormPlanes[256];

}  // namespace detail
}  // namespace varnel

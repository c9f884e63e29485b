// The generated syllable table of romaji to kana (src/transforms/generated/).
#pragma once

#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

struct RomajiRow {
    const char* prefix;   // the letters before the vowel, lower case
    ky_wchar hira[5][2];  // per vowel a i u e o: up to two kana, 0 where there is none
    ky_wchar kata[5][2];
};

struct RomajiAlias {
    const char* prefix;
    const char* readsAs;
};

constexpr int kRomajiRowCount = 35;
extern const RomajiRow kRomajiRows[kRomajiRowCount];
constexpr int kRomajiAliasCount = 3;
extern const RomajiAlias kRomajiAliases[kRomajiAliasCount];

}  // namespace detail
}  // namespace varnel

/*
 * Looks up the category, script and width of a 16-bit code in interval tables, each with its own
 * default for a code that no interval covers.
 */
#include <varnel/chardata/character_tables.h>

#include "tables/interval_search.h"

namespace varnel {
namespace {

template <typename Entry, typename Value>
Value Find(const Entry* entries, int32_t count, uint16_t code, Value defaultValue) {
    const Entry* e = detail::FindInterval(entries, count, code);
    // A null entry means no match, so a table may have gaps.
    return e == nullptr ? defaultValue : e->value;
}

}  // namespace

CharacterCategory CharacterCategoryOf(uint16_t code) {
    return Find(gCategoryTable, gCategoryTableCount, code, CharacterCategory::NonCharacter);
}

ScriptSystem ScriptSystemOf(uint16_t code) {
    return Find(gScriptTable, gScriptTableCount, code, ScriptSystem::UndefinedScript);
}

CharacterWidth CharacterWidthOf(uint16_t code) {
    return Find(gWidthTable, gWidthTableCount, code, CharacterWidth::UndefinedWidth);
}

}  // namespace varnel

/*
 * Builds the one-script set of a code and tests codes against a set; an empty set accepts
 * everything.
 */
#include <varnel/chardata/character_script.h>

#include <varnel/chardata/character_tables.h>

namespace varnel {
namespace {

uint32_t ScriptBit(uint32_t code) {
    if (code > 0xFFFF) return uint32_t{1} << static_cast<uint32_t>(ScriptSystem::UndefinedScript);
    return uint32_t{1} << static_cast<uint32_t>(ScriptSystemOf(static_cast<uint16_t>(code)));
}

}  // namespace

CharacterScript CharacterScript::Of(uint32_t code) {
    return CharacterScript(ScriptBit(code));
}

bool CharacterScript::Test(uint32_t code) const {
    if (scripts_ == 0) return true;
    // Without this line ScriptBit would let a set holding UndefinedScript accept codes above
    // U+FFFF.
    if (code > 0xFFFF) return false;
    return (scripts_ & ScriptBit(code)) != 0;
}

}  // namespace varnel

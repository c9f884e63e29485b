/*
 * Tests a code against three bit sets, one each for category, script and width, and combines such
 * sets. Combining, by the longer constructors, += or +, takes the union within each set
 * separately. Test then looks up the code's category, script and width and asks whether each
 * non-empty set has the matching bit. A sum can therefore widen or narrow: two categories accept
 * more codes than one, but a category plus a script accepts only codes that have both.
 */
#include <varnel/chardata/character_property.h>

#include <varnel/chardata/character_tables.h>

namespace varnel {
namespace {

// The enumerator's number is the bit position, so it must stay below 32.
template <typename Enum>
uint32_t BitOf(Enum value) {
    return uint32_t{1} << static_cast<uint32_t>(value);
}

}  // namespace

// Copies a, then merges b; each longer constructor delegates to the one with one argument fewer.
CharacterProperty::CharacterProperty(const CharacterProperty& a, const CharacterProperty& b)
    : CharacterProperty(a) {
    *this += b;
}

CharacterProperty::CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                                     const CharacterProperty& c)
    : CharacterProperty(a, b) {
    *this += c;
}

CharacterProperty::CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                                     const CharacterProperty& c, const CharacterProperty& d)
    : CharacterProperty(a, b, c) {
    *this += d;
}

CharacterProperty::CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                                     const CharacterProperty& c, const CharacterProperty& d,
                                     const CharacterProperty& e)
    : CharacterProperty(a, b, c, d) {
    *this += e;
}

CharacterProperty::CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                                     const CharacterProperty& c, const CharacterProperty& d,
                                     const CharacterProperty& e, const CharacterProperty& f)
    : CharacterProperty(a, b, c, d, e) {
    *this += f;
}

CharacterProperty& CharacterProperty::operator=(const CharacterProperty& other) {
    categories_ = other.categories_;
    scripts_ = other.scripts_;
    widths_ = other.widths_;
    return *this;
}

CharacterProperty& CharacterProperty::operator+=(const CharacterProperty& other) {
    categories_ |= other.categories_;
    scripts_ |= other.scripts_;
    widths_ |= other.widths_;
    return *this;
}

CharacterProperty operator+(const CharacterProperty& a, const CharacterProperty& b) {
    return CharacterProperty(a, b);
}

// Every non-empty set must accept the code (AND across dimensions); a set accepts the code if
// the code's value is any of its bits (OR within a dimension).
bool CharacterProperty::Test(uint32_t code) const {
    // Comes before the range check, so a property with three empty sets accepts codes above U+FFFF
    // too.
    if ((categories_ | scripts_ | widths_) == 0) return true;
    // Needed before the cast, which would turn U+10041 into U+0041.
    if (code > 0xFFFF) return false;
    const uint16_t c = static_cast<uint16_t>(code);
    if (categories_ != 0 && (categories_ & BitOf(CharacterCategoryOf(c))) == 0) return false;
    if (scripts_ != 0 && (scripts_ & BitOf(ScriptSystemOf(c))) == 0) return false;
    if (widths_ != 0 && (widths_ & BitOf(CharacterWidthOf(c))) == 0) return false;
    return true;
}

}  // namespace varnel

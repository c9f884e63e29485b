/*
 * Gives the library's named tests their names and name matching, and defines the two tests, space
 * and xdigit, that a property's bit sets cannot express because they mix single codes with
 * categories.
 */
#include "chardata/named_character_test_kinds.h"

#include <varnel/chardata/named_character_tests.h>
#include <varnel/strings/same_ignoring_case.h>

#include <cstring>

namespace varnel {
namespace {

constexpr const char kSpaceName[] = "space";
constexpr const char kXdigitName[] = "xdigit";

// A name with a zero byte inside is a different name, not its first part.
bool IsName(const ky_string& name, const char* own) {
    // strlen stops at the first zero byte: "space" followed by a zero byte and an x has length 7
    // but strlen 5, so it is rejected.
    if (std::strlen(name.c_str()) != name.length()) return false;
    return SameIgnoringCase(name.c_str(), own);
}

}  // namespace

bool NamedCharacterProperty::HasName(const ky_string& name) const {
    return IsName(name, name_);
}

ky_string NamedCharacterProperty::Name() const {
    return ky_string(name_);
}

bool NamedCharacterScript::HasName(const ky_string& name) const {
    return IsName(name, name_);
}

ky_string NamedCharacterScript::Name() const {
    return ky_string(name_);
}

bool CtypeSpaceTest::HasName(const ky_string& name) const {
    return IsName(name, kSpaceName);
}

ky_string CtypeSpaceTest::Name() const {
    return ky_string(kSpaceName);
}

bool CtypeSpaceTest::Test(uint32_t code) const {
    // These controls must be listed, since their category is not one of the separators below.
    if (code == 0x20 || (code >= 0x09 && code <= 0x0D)) return true;
    return SpaceSeparator(code) || LineSeparator(code) || ParagraphSeparator(code);
}

bool CtypeXdigitTest::HasName(const ky_string& name) const {
    return IsName(name, kXdigitName);
}

ky_string CtypeXdigitTest::Name() const {
    return ky_string(kXdigitName);
}

bool CtypeXdigitTest::Test(uint32_t code) const {
    if ((code >= 'A' && code <= 'F') || (code >= 'a' && code <= 'f')) return true;
    // Letters outside ASCII get this far too, and the fullwidth A, U+FF21, is refused here.
    return DecimalNumber(code);
}

}  // namespace varnel

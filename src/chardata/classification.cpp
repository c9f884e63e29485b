/*
 * Offers C-style classification and mapping of single codes, over the named character tests and
 * the one-code mappings. The fixed isw functions call their test directly. The route by name takes
 * two steps: ky_wctype or ky_wctrans turns a name into a handle, and ky_iswctype or ky_towctrans
 * applies it. The two kinds of handle are separate numberings, one over the test registry and one
 * over kMappings, and in both 0 means no such name.
 */
#include <varnel/chardata/classification.h>

#include <varnel/chardata/character_test.h>
#include <varnel/chardata/named_character_tests.h>
#include <varnel/strings/same_ignoring_case.h>

#include <iterator>

#include "chardata/character_mappings.h"

namespace varnel {
namespace {

int Accepts(const CharacterTest& test, uint32_t code) {
    return test(code) ? 1 : 0;
}

struct Mapping {
    const char* name;
    uint32_t (*map)(uint32_t);
};

// In handle order: the handle of an entry is its position plus one.
constexpr Mapping kMappings[] = {
    {"tolower", detail::LowercaseOf},
    {"toupper", detail::UppercaseOf},
    {"ToUppercaseTransform", detail::UppercaseOf},
    {"ToLowercaseTransform", detail::LowercaseOf},
    {"ToFullwidthTransform", detail::FullwidthOf},
    {"ToHalfwidthTransform", detail::HalfwidthOf},
    {"ToKatakanaTransform", detail::KatakanaOf},
    {"ToHiraganaTransform", detail::HiraganaOf},
};

}  // namespace

int ky_iswalnum(uint32_t code) {
    return Accepts(Ctype_alnum, code);
}
int ky_iswalpha(uint32_t code) {
    return Accepts(Ctype_alpha, code);
}
int ky_iswcntrl(uint32_t code) {
    return Accepts(Ctype_cntrl, code);
}
int ky_iswdigit(uint32_t code) {
    return Accepts(Ctype_digit, code);
}
int ky_iswgraph(uint32_t code) {
    return Accepts(Ctype_graph, code);
}
int ky_iswlower(uint32_t code) {
    return Accepts(Ctype_lower, code);
}
int ky_iswprint(uint32_t code) {
    return Accepts(Ctype_print, code);
}
int ky_iswpunct(uint32_t code) {
    return Accepts(Ctype_punct, code);
}
int ky_iswspace(uint32_t code) {
    return Accepts(Ctype_space, code);
}
int ky_iswupper(uint32_t code) {
    return Accepts(Ctype_upper, code);
}
int ky_iswxdigit(uint32_t code) {
    return Accepts(Ctype_xdigit, code);
}

// The name may be that of any registered test. The index is raised by one, so the test at index 0
// gets handle 1 and 0 stays free for failure.
uint32_t ky_wctype(const char* name) {
    if (name == nullptr) return 0;
    const int32_t index = CharacterTest::IndexOf(ky_string(name));
    return index < 0 ? 0 : static_cast<uint32_t>(index) + 1;
}

int ky_iswctype(uint32_t code, uint32_t handle) {
    if (handle == 0) return 0;
    const CharacterTest* test = CharacterTest::Lookup(static_cast<unsigned int>(handle - 1));
    // The null check covers handles that did not come from ky_wctype.
    return test != nullptr && (*test)(code) ? 1 : 0;
}

uint32_t ky_towlower(uint32_t code) {
    return detail::LowercaseOf(code);
}

uint32_t ky_towupper(uint32_t code) {
    return detail::UppercaseOf(code);
}

// Case is ignored, so TOUPPER gives 2 just as toupper does.
uint32_t ky_wctrans(const char* name) {
    if (name == nullptr) return 0;
    for (std::size_t i = 0; i < std::size(kMappings); ++i) {
        if (SameIgnoringCase(name, kMappings[i].name)) return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

uint32_t ky_towctrans(uint32_t code, uint32_t handle) {
    // Handles 1 to 8 are valid; any other would index outside kMappings, so the code comes back
    // unchanged.
    if (handle == 0 || handle > std::size(kMappings)) return code;
    return kMappings[handle - 1].map(code);
}

}  // namespace varnel

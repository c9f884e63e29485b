// The wide classification and mapping functions, and the line-break levels behind
// MayBreakLineBetween.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace varnel {
namespace {

struct Classifier {
    const char* name;
    int (*classify)(uint32_t);
    const CharacterTest& test;
};

const Classifier kClassifiers[] = {
    {"alnum", ky_iswalnum, Ctype_alnum},    {"alpha", ky_iswalpha, Ctype_alpha},
    {"cntrl", ky_iswcntrl, Ctype_cntrl},    {"digit", ky_iswdigit, Ctype_digit},
    {"graph", ky_iswgraph, Ctype_graph},    {"lower", ky_iswlower, Ctype_lower},
    {"print", ky_iswprint, Ctype_print},    {"punct", ky_iswpunct, Ctype_punct},
    {"space", ky_iswspace, Ctype_space},    {"upper", ky_iswupper, Ctype_upper},
    {"xdigit", ky_iswxdigit, Ctype_xdigit},
};

// Each function, the class handle of its name and the named test agree on every BMP code and
// on codes above it; the handles follow the registry (alnum 61 ... xdigit 71).
TEST(Classification, EveryBmpCodeAgreesWithTheNamedTestAndItsHandle) {
    uint32_t expectedHandle = 61;
    for (const Classifier& c : kClassifiers) {
        SCOPED_TRACE(c.name);
        const uint32_t handle = ky_wctype(c.name);
        EXPECT_EQ(handle, expectedHandle++);
        for (uint32_t code = 0; code <= 0x10000; ++code) {
            const int expected = c.test(code) ? 1 : 0;
            ASSERT_EQ(c.classify(code), expected) << std::hex << code;
            ASSERT_EQ(ky_iswctype(code, handle), expected) << std::hex << code;
        }
        EXPECT_EQ(c.classify(0x10041), 0);
    }
}

TEST(Classification, Cases) {
    EXPECT_EQ(ky_wctype("alpha"), 62u);
    EXPECT_EQ(ky_wctype("ALPHA"), 62u);
    EXPECT_EQ(ky_wctype(""), 0u);
    EXPECT_EQ(ky_wctype("letter"), 0u);
    EXPECT_EQ(ky_wctype(nullptr), 0u);
    EXPECT_EQ(ky_wctype("KatakanaScript"), 47u);
    EXPECT_EQ(ky_wctype("AnyCharacterProperty"), 1u);
    EXPECT_EQ(ky_iswctype(0x41, 70), 1);
    EXPECT_EQ(ky_iswctype(0x41, 0), 0);
    EXPECT_EQ(ky_iswctype(0x41, 72), 0);
    EXPECT_EQ(ky_iswctype(0x41, 0xFFFFFFFF), 0);
    EXPECT_EQ(ky_iswctype(0x30A2, 47), 1);
    EXPECT_EQ(ky_iswctype(0x10041, 1), 1);  // the test that accepts everything
    EXPECT_EQ(ky_iswspace(0x3000), 1);
    EXPECT_EQ(ky_iswspace(0x0B), 1);
    EXPECT_EQ(ky_iswxdigit(0x30), 1);
    EXPECT_EQ(ky_iswxdigit(0x66), 1);
    EXPECT_EQ(ky_iswxdigit(0x67), 0);
    EXPECT_EQ(ky_iswxdigit(0x20), 0);
    EXPECT_EQ(ky_iswdigit(0x0660), 1);
}

TEST(Classification, MappingHandles) {
    const char* names[] = {"tolower",
                           "toupper",
                           "ToUppercaseTransform",
                           "ToLowercaseTransform",
                           "ToFullwidthTransform",
                           "ToHalfwidthTransform",
                           "ToKatakanaTransform",
                           "ToHiraganaTransform"};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ky_wctrans(names[i]), i + 1) << names[i];
    EXPECT_EQ(ky_wctrans("TOUPPER"), 2u);
    EXPECT_EQ(ky_wctrans("ToSimplifiedChineseTransform"), 0u);
    EXPECT_EQ(ky_wctrans(nullptr), 0u);
    EXPECT_EQ(ky_towctrans(0x61, 3), 0x41u);
    EXPECT_EQ(ky_towctrans(0x41, 1), 0x61u);
    EXPECT_EQ(ky_towctrans(0x61, 9), 0x61u);
    EXPECT_EQ(ky_towctrans(0x61, 0), 0x61u);
    EXPECT_EQ(ky_towctrans(0x3042, 7), 0x30A2u);
    EXPECT_EQ(ky_towctrans(0xFF71, 8), 0x3042u);
    EXPECT_EQ(ky_towctrans(0x0041, 5), 0xFF21u);
    EXPECT_EQ(ky_towctrans(0xFF21, 6), 0x0041u);
    EXPECT_EQ(ky_towupper(0x10041), 0x10041u);
}

TEST(Classification, SubstituteCharacter) {
    EXPECT_EQ(InternalEncoding::Unicode20().SubstituteChar(), 0xFFFD);
    EXPECT_EQ(InternalEncoding::Unicode11().SubstituteChar(), 0xFFFD);
}

// The classes of line breaking by their levels (before, after), and how many BMP codes each
// holds; every code outside the lists is a non-starter.
struct BreakClass {
    const char* name;
    unsigned char before;
    unsigned char after;
    int codes;
    ky_wchar example;
};

const BreakClass kBreakClasses[] = {
    {"opening", 0, 3, 70, 0x0028},
    {"ordinary", 1, 1, 2125, 0x0061},
    {"ideographic", 2, 2, 34891, 0x4E00},
    {"space", 2, 3, 22, 0x0020},
    {"closing", 3, 0, 59, 0x3002},
    {"small kana", 3, 2, 49, 0x3083},
    {"non-starter", 3, 1, 65536 - 70 - 2125 - 34891 - 22 - 59 - 49, 0x0300},
};

TEST(LineBreaking, EveryBmpCodeHasTheLevelsOfItsClass) {
    const InternalEncoding& u = InternalEncoding::Unicode20();
    int counts[7] = {};
    for (uint32_t c = 0; c < 0x10000; ++c) {
        bool found = false;
        for (int i = 0; i < 7; ++i) {
            if (u.LineBreakBeforeLevel(c) == kBreakClasses[i].before &&
                u.LineBreakAfterLevel(c) == kBreakClasses[i].after) {
                ++counts[i];
                found = true;
            }
        }
        ASSERT_TRUE(found) << std::hex << c;
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(counts[i], kBreakClasses[i].codes) << kBreakClasses[i].name;
}

// No break after an opening character or a space, none before a closing character, a small
// kana or a non-starter; otherwise a break when the first is ideographic or a small kana or
// the second ideographic or a space; otherwise only between a closing and an opening one.
bool BreakByClass(const std::string& first, const std::string& second) {
    if (first == "opening" || first == "space") return false;
    if (second == "closing" || second == "small kana" || second == "non-starter") return false;
    if (first == "ideographic" || first == "small kana") return true;
    if (second == "ideographic" || second == "space") return true;
    return first == "closing" && second == "opening";
}

TEST(LineBreaking, EveryPairOfClasses) {
    for (const BreakClass& a : kBreakClasses) {
        for (const BreakClass& b : kBreakClasses) {
            EXPECT_EQ(InternalEncoding::Unicode20().MayBreakLineBetween(a.example, b.example),
                      BreakByClass(a.name, b.name))
                << a.name << " then " << b.name;
        }
    }
}

TEST(LineBreaking, Pairs) {
    struct Pair {
        ky_wchar first, second;
        bool mayBreak;
    };
    const Pair pairs[] = {
        {0x4E00, 0x4E8C, true}, {'a', 'b', false},       {'a', 0x0020, true},
        {0x0020, 'b', false},   {0x4E00, 0x3002, false}, {0x300C, 0x4E00, false},
        {0x3002, 0x300C, true}, {0x4E00, 0x3083, false}, {0x3083, 0x4E00, true},
        {0x0029, 0x0028, true}, {0xAC00, 0xAC01, true},  {0x0020, 0x0020, false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(InternalEncoding::Unicode20().MayBreakLineBetween(p.first, p.second), p.mayBreak)
            << std::hex << p.first << " " << p.second;
    }
    // The Unicode 1.1 encoding asks about the characters' Unicode 2.0 forms: U+3400 and U+3401
    // are Hangul syllables there.
    EXPECT_TRUE(InternalEncoding::Unicode11().MayBreakLineBetween(0x3400, 0x3401));
    EXPECT_FALSE(InternalEncoding::Unicode11().MayBreakLineBetween(0x3400, 0x3002));
}

}  // namespace
}  // namespace varnel

/*
 * Exercises the parts of InternalEncoding that build on its virtual methods, through a small
 * encoding whose conversions and line-break levels are easy to work out by hand. HasProperty must
 * pass on the Unicode 2.0 code rather than the encoding's own, and MayBreakLineBetween weighs the
 * after level of the first character against the before level of the second. Each test opens a
 * RegistrySandbox before it makes an encoding.
 */
#include <varnel/chardata/character_script.h>
#include <varnel/chardata/character_test.h>
#include <varnel/encoding/internal_encoding.h>

#include <gtest/gtest.h>

#include "encoding/registry_sandbox.h"

namespace varnel {
namespace {

// The seven line-break classes as (before, after) levels.
enum class BreakClass { Opening, Ordinary, Ideographic, Space, Closing, NonStarter, SmallKana };

struct Levels {
    unsigned char before;
    unsigned char after;
};

Levels LevelsOf(BreakClass c) {
    switch (c) {
        case BreakClass::Opening:
            return {0, 3};
        case BreakClass::Ordinary:
            return {1, 1};
        case BreakClass::Ideographic:
            return {2, 2};
        case BreakClass::Space:
            return {2, 3};
        case BreakClass::Closing:
            return {3, 0};
        case BreakClass::NonStarter:
            return {3, 1};
        case BreakClass::SmallKana:
            return {3, 2};
    }
    // Only a value outside the enumerators gets here; the return keeps the function defined for it
    // as well.
    return {1, 1};
}

// Codes of this encoding are Unicode 2.0 codes shifted down by 0x100; its line-break levels
// come from the class table above, one class per code value 0 to 6.
class ShiftedEncoding final : public InternalEncoding {
  public:
    ShiftedEncoding() : InternalEncoding(TextEncodingID::Unicode11(), nullptr, nullptr, 0) {}

    CharacterScript ScriptOf(uint32_t code) const override {
        return CharacterScript::Of(ToUnicode20(code));
    }
    uint32_t ToUnicode20(uint32_t code) const override { return code + 0x100; }
    // The arithmetic is unsigned, so a code below 0x100 wraps to a huge value instead of going
    // negative.
    uint32_t FromUnicode20(uint32_t code) const override { return code - 0x100; }
    unsigned char LineBreakBeforeLevel(uint32_t code) const override {
        return LevelsOf(static_cast<BreakClass>(code % 7)).before;
    }
    unsigned char LineBreakAfterLevel(uint32_t code) const override {
        return LevelsOf(static_cast<BreakClass>(code % 7)).after;
    }
    Char16Source* CreateDecodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Source* CreateEncodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Sink* CreateDecodingSink(Char16Sink&, VarnelAllocator&) const override { return nullptr; }
    Char16Sink* CreateEncodingSink(Char16Sink&, VarnelAllocator&) const override { return nullptr; }
};

class IsUnicode0141 final : public CharacterTest {
  protected:
    bool Test(uint32_t code) const override { return code == 0x141; }
};

TEST(InternalEncoding, HasPropertyAsksAboutTheUnicode20Code) {
    // Declared first so that it is destroyed last, after the encoding.
    detail::RegistrySandbox sandbox;
    const ShiftedEncoding encoding;
    const IsUnicode0141 test;
    // 0x41 becomes 0x141 and matches; 0x141 becomes 0x241 and does not. Passing the raw code to
    // the test would reverse both results.
    EXPECT_TRUE(encoding.HasProperty(0x41u, test));
    EXPECT_FALSE(encoding.HasProperty(0x141u, test));
    const ky_wchar unit = 0x41;
    EXPECT_TRUE(encoding.HasProperty(&unit, test));
    // The cast selects the pointer overload, where a null pointer has to give false.
    EXPECT_FALSE(encoding.HasProperty(static_cast<const ky_wchar*>(nullptr), test));
    // The substitute is 0xFFFD as it stands, not the shifted form 0xFEFD.
    EXPECT_EQ(encoding.SubstituteChar(), 0xFFFD);
}

TEST(InternalEncoding, MayBreakLineBetweenCombinesTheLevels) {
    detail::RegistrySandbox sandbox;
    const ShiftedEncoding encoding;
    using C = BreakClass;
    struct Case {
        C first;
        C second;
        bool mayBreak;
    };
    // A 3 on either side of the pair rules the break out: Ideographic then SmallKana is 2 against
    // 3, while the reverse is 2 against 2 and may break. Equal levels alone settle nothing, as 1
    // against 1 forbids a break and 0 against 0 allows it.
    const Case cases[] = {
        {C::Ideographic, C::Ideographic, true}, {C::Ordinary, C::Ordinary, false},
        {C::Ordinary, C::Space, true},          {C::Space, C::Ordinary, false},
        {C::Ideographic, C::Closing, false},    {C::Opening, C::Ideographic, false},
        {C::Closing, C::Opening, true},         {C::Ideographic, C::SmallKana, false},
        {C::SmallKana, C::Ideographic, true},   {C::Closing, C::Ordinary, false},
        {C::NonStarter, C::Ideographic, true},  {C::Ordinary, C::NonStarter, false},
    };
    for (const Case& c : cases) {
        // The class number serves as the character code, and code % 7 turns it back into the
        // class.
        EXPECT_EQ(encoding.MayBreakLineBetween(static_cast<ky_wchar>(c.first),
                                               static_cast<ky_wchar>(c.second)),
                  c.mayBreak)
            << static_cast<int>(c.first) << " " << static_cast<int>(c.second);
    }
}

}  // namespace
}  // namespace varnel

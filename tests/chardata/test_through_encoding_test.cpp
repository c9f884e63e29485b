// The test call with an internal encoding asks about the code's Unicode 2.0 form.
#include <varnel/chardata/chardata.h>
#include <varnel/encoding/internal_encoding.h>

#include "encoding/registry_sandbox.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace varnel {
namespace {

// Puts the Unicode 2.0 Hangul syllables at U+3400 as Unicode 1.1 did, and sends U+0001 past
// U+FFFF.
class ShiftedHangulEncoding final : public InternalEncoding {
  public:
    ShiftedHangulEncoding() : InternalEncoding(TextEncodingID::Unicode11(), kNames, nullptr, 0) {}

    CharacterScript ScriptOf(uint32_t code) const override {
        return CharacterScript::Of(ToUnicode20(code));
    }
    uint32_t ToUnicode20(uint32_t code) const override {
        if (code >= 0x3400 && code <= 0x3400 + (0xD7A3 - 0xAC00)) return code - 0x3400 + 0xAC00;
        if (code == 0x0001) return 0x10041;
        return code;
    }
    uint32_t FromUnicode20(uint32_t code) const override { return code; }
    unsigned char LineBreakBeforeLevel(uint32_t) const override { return 0; }
    unsigned char LineBreakAfterLevel(uint32_t) const override { return 0; }
    Char16Source* CreateDecodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Source* CreateEncodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Sink* CreateDecodingSink(Char16Sink&, VarnelAllocator&) const override { return nullptr; }
    Char16Sink* CreateEncodingSink(Char16Sink&, VarnelAllocator&) const override { return nullptr; }

  private:
    static constexpr const char* kNames[] = {"shifted-hangul-test", nullptr};
};

TEST(CharacterTestThroughEncoding, AsksAboutTheUnicode20Code) {
    detail::RegistrySandbox sandbox;
    const ShiftedHangulEncoding encoding;
    EXPECT_TRUE(HangulScript(0x3400, encoding));
    EXPECT_FALSE(HangulScript(0x3400));
    EXPECT_TRUE(OtherLetter(0x3400, encoding));
    EXPECT_FALSE(HangulScript(0x3400 + 11172, encoding));  // past the moved range: CJK
    EXPECT_TRUE(UppercaseLetter(0x0041, encoding));        // unchanged codes
    // A code whose Unicode 2.0 form lies above U+FFFF.
    EXPECT_FALSE(UppercaseLetter(0x0001, encoding));
    EXPECT_TRUE(AnyCharacterProperty(0x0001, encoding));
    EXPECT_TRUE(ControlCharacter(0x0001));
    EXPECT_TRUE(Ctype_space(0x0020, encoding));
}

}  // namespace
}  // namespace varnel

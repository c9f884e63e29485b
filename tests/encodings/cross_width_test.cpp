// ky_string and ky_wstring built from text of the other width through an encoding.
#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/strings/ky_string.h>
#include <varnel/strings/ky_wstring.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace varnel {
namespace {

std::string Bytes(const ky_string& s) {
    return std::string(s.data(), s.size());
}

std::u16string Units(const ky_wstring& s) {
    return std::u16string(s.data(), s.data() + s.size());
}

ky_wstring Wide(std::u16string text) {
    ky_wstring s;
    for (char16_t c : text)
        s += static_cast<ky_wchar>(c);
    return s;
}

TEST(CrossWidth, EncodesIntoBytes) {
    EXPECT_EQ(Bytes(ky_string(Wide(u"A\u00E9"), ExternalEncoding::ISOLatin1())), "A\xE9");
    // Every unit of a string, zero units included; a pointer stops at the first zero.
    const ky_wstring withZero = Wide(std::u16string(u"A\0B", 3));
    EXPECT_EQ(Bytes(ky_string(withZero, ExternalEncoding::ASCII())), std::string("A\0B", 3));
    EXPECT_EQ(Bytes(ky_string(withZero.data(), ExternalEncoding::ASCII())), "A");
    EXPECT_EQ(Bytes(ky_string(Wide(u"A"), ExternalEncoding::Unicode20ByteStream())),
              std::string("\xFF\xFE"
                          "A\0",
                          4));
    EXPECT_EQ(Bytes(ky_string(Wide(u"\u4E00"), ExternalEncoding::ISOLatin1())), "\x1A");
    EXPECT_EQ(Bytes(ky_string(Wide(u"\u4E00"), ExternalEncoding::IBM037())), "\x3F");
    // The pending high surrogate at the end is written when the converter is finished.
    EXPECT_EQ(Bytes(ky_string(Wide(u"A\xD800"), ExternalEncoding::Unicode20UTF8())),
              "A\xED\xA0\x80");
    EXPECT_TRUE(ky_string(ky_wstring(), ExternalEncoding::ASCII()).empty());
    const ky_wchar* none = nullptr;
    EXPECT_TRUE(ky_string(none, ExternalEncoding::ASCII()).empty());
}

TEST(CrossWidth, DecodesFromBytes) {
    EXPECT_EQ(Units(ky_wstring("\xE3\x81\x82", ExternalEncoding::Unicode20UTF8())), u"\u3042");
    EXPECT_EQ(Units(ky_wstring(ky_string("\x5C\xB1"), ExternalEncoding::HalfWidthKatakana())),
              u"\u00A5\uFF71");
    ky_string withZero("A");
    withZero += '\0';
    withZero += 'B';
    EXPECT_EQ(Units(ky_wstring(withZero, ExternalEncoding::ASCII())), std::u16string(u"A\0B", 3));
    EXPECT_EQ(Units(ky_wstring("\x80"
                               "A",
                               ExternalEncoding::ASCII())),
              u"\uFFFDA");
    EXPECT_TRUE(ky_wstring(ky_string(), ExternalEncoding::ISOLatin1()).empty());
    const char* none = nullptr;
    EXPECT_TRUE(ky_wstring(none, ExternalEncoding::ISOLatin1()).empty());
}

class ThrowingBehavior final : public VarnelBehavior {
  public:
    void HandleCharacterNotInRepertoire(const CharacterNotInRepertoire&) override {
        throw std::runtime_error("not in repertoire");
    }
    void HandleIllegalByteRange(const IllegalByteRange&) override {
        throw std::runtime_error("illegal bytes");
    }
};

TEST(CrossWidth, AFailedConversionKeepsTheOldValue) {
    ThrowingBehavior strict;
    VarnelBehavior* previous = VarnelBehavior::SetDefaultBehavior(&strict);
    ky_string bytes("old");
    EXPECT_THROW(bytes.assign(Wide(u"A\u4E00"), ExternalEncoding::ISOLatin1()), std::runtime_error);
    EXPECT_EQ(Bytes(bytes), "old");
    ky_wstring units = Wide(u"old");
    EXPECT_THROW(units.assign("A\x80", ExternalEncoding::Unicode20UTF8()), std::runtime_error);
    EXPECT_EQ(Units(units), u"old");
    bytes.assign(Wide(u"new"), ExternalEncoding::ISOLatin1());
    EXPECT_EQ(Bytes(bytes), "new");
    VarnelBehavior::SetDefaultBehavior(previous);
}

// Regression: a problem met only when the conversion is finished (a sequence cut off by the
// end) was raised in the converter sink's destructor, which swallowed the exception, so the
// string took the shortened text and the caller heard nothing.
TEST(CrossWidth, AProblemAtTheEndIsRaisedToo) {
    ThrowingBehavior strict;
    VarnelBehavior* previous = VarnelBehavior::SetDefaultBehavior(&strict);
    ky_wstring units = Wide(u"old");
    EXPECT_THROW(units.assign("a\xE3\x81", ExternalEncoding::Unicode20UTF8()), std::runtime_error);
    EXPECT_EQ(Units(units), u"old");
    EXPECT_THROW(ky_wstring(ky_string("a\xE3"), ExternalEncoding::Unicode20UTF8()),
                 std::runtime_error);
    // The byte stage of a variant encoding is finished before its second stage.
    EXPECT_THROW(units.assign("\xFF\xFE"
                              "a",
                              ExternalEncoding::Unicode20ByteStream()),
                 std::runtime_error);
    EXPECT_EQ(Units(units), u"old");
    VarnelBehavior::SetDefaultBehavior(previous);
}

}  // namespace
}  // namespace varnel

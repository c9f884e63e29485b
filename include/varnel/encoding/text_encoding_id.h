// The 32-bit identifier of an encoding: a base encoding id plus the variations applied to it.
// The numbers are stable: callers may store them and rebuild the identifier later.
#pragma once

#include <cstdint>

#include <varnel/encoding/encoding_variation_id.h>
#include <varnel/foundation/exceptions.h>

namespace varnel {

// Bits 0-11 hold the base encoding id (0 to 36); bits 12 and up hold an EncodingVariationID of
// at most three groups, so a well-formed value uses at most 27 bits.
class TextEncodingID {
  public:
    static constexpr uint32_t kBaseEncodingCount = 37;

    class Malformed final : public VarnelException {
      public:
        explicit Malformed(uint32_t value);
        const char* what() const override { return message_; }
        uint32_t OffendingValue() const { return value_; }

      private:
        char message_[256];
        uint32_t value_;
    };

    class TooManyVariations final : public VarnelException {
      public:
        TooManyVariations(uint32_t encoding, uint32_t variations);
        const char* what() const override { return message_; }
        uint32_t EncodingValue() const { return encoding_; }
        uint32_t VariationsValue() const { return variations_; }

      private:
        uint32_t encoding_;
        uint32_t variations_;
        char message_[256];
    };

    // Throws Malformed unless `value` is a well-formed identifier.
    explicit TextEncodingID(uint32_t value) : value_(value) {
        if (!IsWellFormedValue(value)) ThrowMalformed(value);
    }
    TextEncodingID(const TextEncodingID&) = default;
    TextEncodingID& operator=(const TextEncodingID&) = default;

    operator uint32_t() const { return value_; }
    bool operator==(TextEncodingID other) const { return value_ == other.value_; }
    bool operator!=(TextEncodingID other) const { return value_ != other.value_; }

    // The identifier with `variations` applied after those it already carries. Throws
    // TooManyVariations when that would exceed three variations.
    TextEncodingID operator+(EncodingVariationID variations) const;
    TextEncodingID& operator+=(EncodingVariationID variations);

    TextEncodingID GetBaseEncodingID() const;
    EncodingVariationID GetVariationIDs() const;

    bool IsWellFormed() const { return IsWellFormedValue(value_); }
    static bool IsWellFormedValue(uint32_t value);

    static TextEncodingID Unknown() { return TextEncodingID(0); }
    static TextEncodingID Unicode11() { return TextEncodingID(1); }
    static TextEncodingID Unicode() { return TextEncodingID(2); }
    static TextEncodingID Unicode20() { return TextEncodingID(2); }
    static TextEncodingID ASCII() { return TextEncodingID(3); }
    static TextEncodingID Big5() { return TextEncodingID(4); }
    static TextEncodingID ChineseAutoDetect() { return TextEncodingID(5); }
    static TextEncodingID CNS11643EUC() { return TextEncodingID(6); }
    static TextEncodingID CP1251() { return TextEncodingID(7); }
    static TextEncodingID CP1252() { return TextEncodingID(8); }
    static TextEncodingID EUCKR() { return TextEncodingID(9); }
    static TextEncodingID EUCPkdFmtJapanese() { return TextEncodingID(10); }
    static TextEncodingID GB2312() { return TextEncodingID(11); }
    static TextEncodingID HalfWidthKatakana() { return TextEncodingID(12); }
    static TextEncodingID HZGB2312() { return TextEncodingID(13); }
    static TextEncodingID ISO2022JP() { return TextEncodingID(14); }
    static TextEncodingID ISO2022KR() { return TextEncodingID(15); }
    static TextEncodingID ISO87JISX0208() { return TextEncodingID(16); }
    static TextEncodingID ISOLatin1() { return TextEncodingID(17); }
    static TextEncodingID ISOLatin2() { return TextEncodingID(18); }
    static TextEncodingID ISOLatin3() { return TextEncodingID(19); }
    static TextEncodingID ISOLatin4() { return TextEncodingID(20); }
    static TextEncodingID ISOLatin5() { return TextEncodingID(21); }
    static TextEncodingID ISOLatin6() { return TextEncodingID(22); }
    static TextEncodingID ISOLatinArabic() { return TextEncodingID(23); }
    static TextEncodingID ISOLatinCyrillic() { return TextEncodingID(24); }
    static TextEncodingID ISOLatinGreek() { return TextEncodingID(25); }
    static TextEncodingID ISOLatinHebrew() { return TextEncodingID(26); }
    static TextEncodingID ISOLatinThai() { return TextEncodingID(27); }
    static TextEncodingID JapaneseAutoDetect() { return TextEncodingID(28); }
    static TextEncodingID KoreanAutoDetect() { return TextEncodingID(29); }
    static TextEncodingID PC850Multilingual() { return TextEncodingID(30); }
    static TextEncodingID PC8CodePage437() { return TextEncodingID(31); }
    static TextEncodingID ShiftJIS() { return TextEncodingID(32); }
    static TextEncodingID CP932() { return TextEncodingID(33); }
    static TextEncodingID CNS11643_1986_EUC() { return TextEncodingID(34); }
    static TextEncodingID IBM037() { return TextEncodingID(35); }
    static TextEncodingID EBCDIK() { return TextEncodingID(36); }

  private:
    // 12 plus 5 bits per variation group up to and including the highest non-zero one.
    int BitsUsed() const;
    [[noreturn]] static void ThrowMalformed(uint32_t value);

    uint32_t value_;
};

}  // namespace varnel

// A list of up to four variations (byte-order mark, byte order, UTF-8, ...) packed into one
// 32-bit value. The numbers are stable: callers may store them and rebuild the list later.
#pragma once

#include <cstdint>

#include <varnel/foundation/exceptions.h>

namespace varnel {

// Bits 0-4 hold the first variation applied, bits 5-9 the second, and so on; each 5-bit group
// holds a variation id 0 to 7, and 0 as a whole value is the empty list.
class EncodingVariationID {
  public:
    class Malformed final : public VarnelException {
      public:
        explicit Malformed(uint32_t value);
        const char* what() const override { return message_; }
        uint32_t OffendingValue() const { return value_; }

      private:
        uint32_t value_;
        char message_[256];
    };

    class TooManyVariations final : public VarnelException {
      public:
        TooManyVariations(uint32_t left, uint32_t right);
        const char* what() const override { return message_; }
        uint32_t LeftOperand() const { return left_; }
        uint32_t RightOperand() const { return right_; }

      private:
        uint32_t left_;
        uint32_t right_;
        char message_[256];
    };

    // Throws Malformed unless `value` is a well-formed list.
    explicit EncodingVariationID(uint32_t value) : value_(value) {
        if (!IsWellFormedValue(value)) ThrowMalformed(value);
    }
    EncodingVariationID(const EncodingVariationID&) = default;
    EncodingVariationID& operator=(const EncodingVariationID&) = default;

    operator uint32_t() const { return value_; }
    bool operator==(EncodingVariationID other) const { return value_ == other.value_; }
    bool operator!=(EncodingVariationID other) const { return value_ != other.value_; }

    // This list followed by `other`. Throws TooManyVariations when the two together would need
    // more than four groups.
    EncodingVariationID operator+(EncodingVariationID other) const;
    EncodingVariationID& operator+=(EncodingVariationID other);

    // The first variation as a one-element list (None for the empty list), and the rest.
    EncodingVariationID GetFirstVariationID() const;
    EncodingVariationID GetRemainingVariationIDs() const;

    bool IsWellFormed() const { return IsWellFormedValue(value_); }
    static bool IsWellFormedValue(uint32_t value);

    static EncodingVariationID None() { return EncodingVariationID(0); }
    static EncodingVariationID ByteOrderMark() { return EncodingVariationID(1); }
    static EncodingVariationID UTF7() { return EncodingVariationID(2); }
    static EncodingVariationID UTF8() { return EncodingVariationID(3); }
    static EncodingVariationID BigEndian() { return EncodingVariationID(4); }
    static EncodingVariationID LittleEndian() { return EncodingVariationID(5); }
    static EncodingVariationID PlatformByteOrder() { return EncodingVariationID(6); }
    static EncodingVariationID Java() { return EncodingVariationID(7); }

  private:
    friend class TextEncodingID;

    // 5 bits per group up to and including the highest non-zero group.
    int BitsUsed() const { return GroupBits(value_); }
    static int GroupBits(uint32_t value);
    [[noreturn]] static void ThrowMalformed(uint32_t value);

    uint32_t value_;
};

}  // namespace varnel

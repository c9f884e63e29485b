// A second decode loop for the single-byte tables, for CPUs with AVX2: thirty-two bytes a step,
// each looked up with byte shuffles over the table's sixteen-unit rows instead of one load a
// byte. Used when the CPU has AVX2 and the bytes below 0x80 decode to themselves: the eight
// rows above cost about as much as the lookup by loads, and sixteen rows would cost more.
#pragma once

#include <varnel/foundation/types.h>

#include <cstdint>

namespace varnel {
namespace detail {

class ShuffleDecodeTable final {
  public:
    // True when the CPU runs DecodeBlocks; asked once per process.
    static bool Available();

    // The rows of `direct` from 0x80 on, split into the low and high bytes of their units.
    void Load(const ky_wchar* direct);

    // Whole steps of thirty-two bytes. Stops before a step with a byte without a character
    // (nothing of it written) or when fewer than thirty-two bytes are left.
    void DecodeBlocks(const unsigned char*& in, const unsigned char* stop, ky_wchar*& out) const;

  private:
    static constexpr int kRows = 8;

    uint8_t low_[kRows][16];
    uint8_t high_[kRows][16];
    // By high nibble, the high byte shared by all units of the row, or 0 when they differ
    // (the row is then looked up for high bytes as well). Scripts mostly fill whole rows
    // from one block of Unicode, which halves the shuffles.
    uint8_t sharedHigh_[16];
    bool mixed_[kRows];
};

}  // namespace detail
}  // namespace varnel

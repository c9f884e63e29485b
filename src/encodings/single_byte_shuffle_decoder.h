// A second decode loop for the single-byte tables, for CPUs with AVX2: thirty-two bytes a step,
// each looked up with byte shuffles over the table's sixteen-unit rows instead of one load a
// byte. It pays for tables whose bytes below 0x80 decode to themselves, which leaves eight
// rows to look up: the ASCII-based code pages, not EBCDIC.
#pragma once

#include <varnel/foundation/types.h>

#include <cstdint>

namespace varnel {
namespace detail {

class ShuffleDecodeTable final {
  public:
    // True when the CPU runs DecodeBlocks; asked once per process.
    static bool Available();

    // Splits the rows of `direct` into the low and high bytes of their units. False when more
    // than one row below 0x80 is not the identity: with more than nine rows to look up, the
    // loop is no faster than loads.
    bool Load(const ky_wchar* direct);

    // Whole steps of thirty-two bytes. Stops before a step with a byte without a character
    // (nothing of it written) or when fewer than thirty-two bytes are left.
    void DecodeBlocks(const unsigned char*& in, const unsigned char* stop, ky_wchar*& out) const;

  private:
    static constexpr int kRows = 16;

    uint8_t low_[kRows][16];
    uint8_t high_[kRows][16];
    // By high nibble, the high byte shared by all units of a looked-up row, or 0 when they
    // differ (the row is then looked up for high bytes as well). Scripts mostly fill whole
    // rows from one block of Unicode, which halves the shuffles. Bytes without a character
    // do not count: they are found by the bitmaps below instead.
    uint8_t sharedHigh_[kRows];
    bool mixed_[kRows];
    // By high nibble: 0xFF for a row whose bytes decode to themselves.
    uint8_t identity_[kRows];
    // Every byte below 0x80 decodes to itself; else the rows below 0x80 that do not, in order
    // (at most kMostLowRows: ISO-8859-6 has its digits apart).
    bool asciiIdentity_ = false;
    static constexpr int kMostLowRows = 1;
    uint8_t lowRows_[kMostLowRows];
    int lowRowCount_ = 0;
    // By low nibble, bit r set when the byte of row r (r + 8 in the second) has no character.
    uint8_t holesBelow_[16];
    uint8_t holesAbove_[16];
    bool holes_ = false;
};

}  // namespace detail
}  // namespace varnel

// A second decode loop for the single-byte tables, for CPUs with AVX2: thirty-two bytes a step,
// each looked up with byte shuffles over the table's sixteen-unit rows instead of one load a
// byte. It pays for tables whose bytes below 0x80 decode to themselves, which leaves eight
// rows to look up: the ASCII-based code pages. Tables with more rows below 0x80 to look up
// (EBCDIC) look up a byte's column in all sixteen rows and pick the row by its high nibble.
#pragma once

#include <varnel/foundation/types.h>

#include <cstdint>

namespace varnel {
namespace detail {

class ShuffleDecodeTable final {
  public:
    // True when the CPU runs DecodeBlocks; asked once per process.
    static bool Available();

    // Splits the rows of `direct` into the low and high bytes of their units. With more than
    // one row below 0x80 that is not the identity, all sixteen rows are looked up; false when
    // too many of them need their high bytes looked up too, which is no faster than loads.
    bool Load(const ky_wchar* direct);

    // Whole steps of thirty-two bytes. Stops before a step with a byte without a character
    // (nothing of it written) or when fewer than thirty-two bytes are left.
    void DecodeBlocks(const unsigned char*& in, const unsigned char* stop, ky_wchar*& out) const;

  private:
    static constexpr int kRows = 16;
    static constexpr int kMostMixedRows = 2;

    bool ListMixedRows();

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
    // More rows below 0x80 are not the identity (EBCDIC): every row is looked up, and the
    // high bytes are looked up for the few rows in mixedRows_.
    bool allRows_ = false;
    uint8_t mixedRows_[kMostMixedRows];
    int mixedRowCount_ = 0;
    // By low nibble, bit r set when the byte of row r (r + 8 in the second) has no character.
    uint8_t holesBelow_[16];
    uint8_t holesAbove_[16];
    bool holes_ = false;
};

}  // namespace detail
}  // namespace varnel

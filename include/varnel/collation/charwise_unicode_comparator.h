// Comparison one unit at a time: each unit is mapped to a 32-bit key and the keys are compared in
// sequence, unsigned, up to the first difference; a string that is a prefix of the other sorts
// first. There are no multi-unit elements, no ignorable units and no second level.
#pragma once

#include <varnel/collation/unicode_comparator.h>

#include <cstring>

namespace varnel {

class CharwiseUnicodeComparator : public UnicodeComparator {
  public:
    CharwiseUnicodeComparator() = default;
    CharwiseUnicodeComparator(const CharwiseUnicodeComparator&) = default;
    CharwiseUnicodeComparator& operator=(const CharwiseUnicodeComparator&) = default;

  protected:
    ~CharwiseUnicodeComparator() = default;

    // Exactly -1, 0 or 1.
    int32_t CompareBuffers(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                           uint32_t lengthB) const override;
    // The key of one character (a unit, zero-extended).
    virtual uint32_t SortKey(uint32_t code) const = 0;
};

// Code-point order: the key is the code itself.
class RawUnicodeComparator final : public CharwiseUnicodeComparator {
  public:
    RawUnicodeComparator() = default;
    RawUnicodeComparator(const RawUnicodeComparator&) = default;
    RawUnicodeComparator& operator=(const RawUnicodeComparator&) = default;
    ~RawUnicodeComparator() = default;

  protected:
    // The same order as the inherited comparison; defined here so that a caller holding this
    // type, as a sort does, gets the comparison inlined.
    int32_t CompareBuffers(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                           uint32_t lengthB) const override {
        return CompareUnits(a, lengthA, b, lengthB);
    }
    uint32_t SortKey(uint32_t code) const override { return code; }

  private:
    static constexpr uint32_t kWordUnits = sizeof(uint64_t) / sizeof(ky_wchar);

    // Which unit of two words differs first, from their nonzero exclusive or: the lowest bits
    // hold the first unit in memory on a little-endian machine, the highest on a big-endian one.
    static uint32_t FirstDifferingUnit(uint64_t x) {
        const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
        return static_cast<uint32_t>(littleEndian ? __builtin_ctzll(x) : __builtin_clzll(x)) / 16;
    }

    // Each unit is its own key, so the first difference decides. Sorted lines share prefixes
    // of a few units, which a word of four units at a time passes with one test.
    static int32_t CompareUnits(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                                uint32_t lengthB) {
        const uint32_t n = lengthA < lengthB ? lengthA : lengthB;
        uint32_t i = 0;
        for (; i + kWordUnits <= n; i += kWordUnits) {
            uint64_t wordA = 0;
            uint64_t wordB = 0;
            std::memcpy(&wordA, a + i, sizeof wordA);
            std::memcpy(&wordB, b + i, sizeof wordB);
            if (wordA == wordB) continue;
            const uint32_t at = i + FirstDifferingUnit(wordA ^ wordB);
            return a[at] < b[at] ? -1 : 1;
        }
        for (; i < n; ++i) {
            if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        }
        return static_cast<int32_t>(lengthA > lengthB) - static_cast<int32_t>(lengthA < lengthB);
    }
};

// The order of the Japanese character sets: the key is the character's EUC-JP code read as a
// big-endian number, so JIS X 0201 Roman (by byte) comes first, then halfwidth katakana, then
// JIS X 0208 by row and cell, then JIS X 0212. Every character EUC-JP cannot hold, and every
// code above U+FFFF, gets the key 0x1A: they sort equal to each other and to U+001A.
class JISUnicodeComparator final : public CharwiseUnicodeComparator {
  public:
    JISUnicodeComparator() = default;
    JISUnicodeComparator(const JISUnicodeComparator&) = default;
    JISUnicodeComparator& operator=(const JISUnicodeComparator&) = default;
    ~JISUnicodeComparator() = default;

  protected:
    // The same order as the inherited comparison, without a call per key.
    int32_t CompareBuffers(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                           uint32_t lengthB) const override;
    uint32_t SortKey(uint32_t code) const override;
};

}  // namespace varnel

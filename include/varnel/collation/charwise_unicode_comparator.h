// Comparison one unit at a time: each unit is mapped to a 32-bit key and the keys are compared in
// sequence, unsigned, up to the first difference; a string that is a prefix of the other sorts
// first. There are no multi-unit elements, no ignorable units and no second level.
#pragma once

#include <varnel/collation/unicode_comparator.h>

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
    // The same order as the inherited comparison. Each unit is its own key, so the first
    // difference decides; defined here so that a caller holding this type gets the loop
    // inlined, with no call at all for lines that differ in their first units.
    int32_t CompareBuffers(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                           uint32_t lengthB) const override {
        const uint32_t n = lengthA < lengthB ? lengthA : lengthB;
        uint32_t i = 0;
        while (i < n && a[i] == b[i])
            ++i;
        if (i < n) return a[i] < b[i] ? -1 : 1;
        return static_cast<int32_t>(lengthA > lengthB) - static_cast<int32_t>(lengthA < lengthB);
    }
    uint32_t SortKey(uint32_t code) const override { return code; }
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

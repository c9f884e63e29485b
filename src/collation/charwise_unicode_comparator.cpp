#include <varnel/collation/charwise_unicode_comparator.h>
#include <varnel/tables/plane_table.h>

#include <algorithm>

#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

// What the EUC-JP table holds for a character without a code.
constexpr uint32_t kNoCode = 0x1A;

int32_t Order(uint32_t x, uint32_t y) {
    return static_cast<int32_t>(x > y) - static_cast<int32_t>(x < y);
}

// The index of the first of the n units where a and b differ, or n. Lines of real text mostly
// differ in their first few units, where a plain loop beats any wider scan.
uint32_t FirstDifference(const ky_wchar* a, const ky_wchar* b, uint32_t n) {
    uint32_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Equal units have equal keys, so keys are looked up only where the units differ; units that
// differ may still share a key (every character without a JIS code), and the scan goes on.
template <class Key>
int32_t CompareByKeys(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b, uint32_t lengthB,
                      const Key& key) {
    const uint32_t n = std::min(lengthA, lengthB);
    for (uint32_t i = FirstDifference(a, b, n); i < n;
         i += 1 + FirstDifference(a + i + 1, b + i + 1, n - i - 1)) {
        const uint32_t ka = key(a[i]);
        const uint32_t kb = key(b[i]);
        if (ka != kb) return Order(ka, kb);
    }
    return Order(lengthA, lengthB);
}

uint32_t JISKey(uint32_t code) {
    if (code > 0xFFFF) return kNoCode;
    return PlaneTableLookupWithDefault(kNoCode, detail::kEUCPkdFmtJapaneseEncodePlanes,
                                       static_cast<uint16_t>(code), kNoCode);
}

}  // namespace

int32_t CharwiseUnicodeComparator::CompareBuffers(const ky_wchar* a, uint32_t lengthA,
                                                  const ky_wchar* b, uint32_t lengthB) const {
    return CompareByKeys(a, lengthA, b, lengthB, [this](uint32_t code) { return SortKey(code); });
}

// The JIS comparator calls its key function directly: a virtual call per key costs more than
// the whole comparison of two lines that differ early.
int32_t JISUnicodeComparator::CompareBuffers(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                                             uint32_t lengthB) const {
    return CompareByKeys(a, lengthA, b, lengthB, JISKey);
}

uint32_t JISUnicodeComparator::SortKey(uint32_t code) const {
    return JISKey(code);
}

}  // namespace varnel

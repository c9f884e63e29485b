#include <varnel/collation/charwise_unicode_comparator.h>
#include <varnel/tables/plane_table.h>

#include <algorithm>

#include "encodings/generated/double_byte_tables.h"

namespace varnel {
namespace {

// What the EUC-JP table holds for a character without a code.
constexpr uint32_t kNoCode = 0x1A;

}  // namespace

int32_t CharwiseUnicodeComparator::CompareBuffers(const ky_wchar* a, uint32_t lengthA,
                                                  const ky_wchar* b, uint32_t lengthB) const {
    const uint32_t n = std::min(lengthA, lengthB);
    for (uint32_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;  // equal units have equal keys
        const uint32_t ka = SortKey(a[i]);
        const uint32_t kb = SortKey(b[i]);
        if (ka < kb) return -1;
        if (ka > kb) return 1;
    }
    if (lengthA < lengthB) return -1;
    return lengthA > lengthB ? 1 : 0;
}

uint32_t JISUnicodeComparator::SortKey(uint32_t code) const {
    if (code > 0xFFFF) return kNoCode;
    return PlaneTableLookupWithDefault(kNoCode, detail::kEUCPkdFmtJapaneseEncodePlanes,
                                       static_cast<uint16_t>(code), kNoCode);
}

}  // namespace varnel

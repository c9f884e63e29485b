#include "transform_driver.h"

#include <algorithm>
#include <cstdio>

#include "support/chunked_sources.h"

namespace varnel::testing {

Units ReadAll(Char16Source& source, std::size_t take) {
    Units out;
    const ky_wchar* b = nullptr;
    const ky_wchar* e = nullptr;
    // A bound on the reads keeps a transform that never ends from hanging the test.
    for (std::size_t reads = 0; reads < (1u << 24) && source.GetBuffer(b, e); ++reads) {
        const std::size_t n = take == 0
                                  ? static_cast<std::size_t>(e - b)
                                  : std::min<std::size_t>(take, static_cast<std::size_t>(e - b));
        out.insert(out.end(), b, b + n);
        source.DoneWith(b + n);
    }
    return out;
}

Units Transformed(const TransformFactory& make, const Units& units, std::size_t chunk,
                  std::size_t take, const CharacterTest& test, const InternalEncoding& encoding) {
    ChunkedChar16Source upstream(units, chunk == 0 ? units.size() : chunk);
    std::unique_ptr<Char16Source> transform = make(upstream, encoding, test);
    return ReadAll(*transform, take);
}

Units U(const std::u16string& text) {
    return Units(text.begin(), text.end());
}

Units AllBmpUnits() {
    Units all(0x10000);
    for (uint32_t c = 0; c < 0x10000; ++c)
        all[c] = static_cast<ky_wchar>(c);
    return all;
}

std::string Show(const Units& units) {
    std::string s;
    char item[16];
    for (ky_wchar u : units) {
        std::snprintf(item, sizeof item, "%sU+%04X", s.empty() ? "" : " ", u);
        s += item;
    }
    return s;
}

}  // namespace varnel::testing

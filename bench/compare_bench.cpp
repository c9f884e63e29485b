#include "compare_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <varnel/varnel.h>

#include "real_text.h"

#if VARNEL_BENCH_WITH_ICU
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#endif

namespace varnel_bench {
namespace {

struct Line {
    const char16_t* data;
    uint32_t length;
};

using Lines = std::vector<Line>;
// The comparisons below take the comparator by its own type, so that the harness adds no
// indirect call of its own to either library's cost.

// The non-empty lines of `text`, without their line ends.
Lines SplitLines(const std::u16string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        if (end > start) lines.push_back({text.data() + start, static_cast<uint32_t>(end - start)});
        start = end + 1;
    }
    return lines;
}

int Sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// Each line against the next one; the sum of the signs keeps the work observable.
template <class Compare>
int64_t ComparePairs(const Lines& lines, const Compare& compare) {
    int64_t sum = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        sum += Sign(compare(lines[i], lines[i + 1]));
    return sum;
}

// The lines sorted, from the text's order each time, as a caller sorts its views of lines.
template <class Compare>
Lines SortLines(const Lines& lines, const Compare& compare) {
    Lines sorted = lines;
    std::sort(sorted.begin(), sorted.end(),
              [&](const Line& a, const Line& b) { return compare(a, b) < 0; });
    return sorted;
}

// True when `compare` orders every pair of neighbours as `reference` does.
template <class Compare, class Reference>
bool Agrees(const Lines& lines, const Compare& compare, const Reference& reference) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (Sign(compare(lines[i], lines[i + 1])) != Sign(reference(lines[i], lines[i + 1])))
            return false;
    }
    return true;
}

void Register(const std::string& row, const char* library, std::size_t bytes,
              std::function<int64_t()> run) {
    const std::string name = "compare|" + row + "|compare|" + library;
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for (auto _ : state) {
            int64_t n = run();
            benchmark::DoNotOptimize(n);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(bytes));
    });
}

// Both workloads of one order for one library.
template <class Compare>
void RegisterBoth(const std::string& order, const char* library,
                  const std::shared_ptr<const Lines>& lines, std::size_t bytes, Compare compare) {
    Register(order + " pairs (ja)", library, bytes,
             [lines, compare] { return ComparePairs(*lines, compare); });
    Register(order + " sort (ja)", library, bytes, [lines, compare] {
        return static_cast<int64_t>(SortLines(*lines, compare).front().length);
    });
}

template <class Comparator>
struct VarnelCompare {
    Comparator comparator;
    int32_t operator()(const Line& a, const Line& b) const {
        return comparator(reinterpret_cast<const varnel::ky_wchar*>(a.data), a.length,
                          reinterpret_cast<const varnel::ky_wchar*>(b.data), b.length);
    }
};

#if VARNEL_BENCH_WITH_ICU
// ICU's comparison in code-point order or in unit order.
struct IcuCompare {
    bool codePointOrder;
    int32_t operator()(const Line& a, const Line& b) const {
        return u_strCompare(a.data, static_cast<int32_t>(a.length), b.data,
                            static_cast<int32_t>(b.length), codePointOrder);
    }
};
#endif

}  // namespace

void RegisterCompare() {
    auto text = std::make_shared<const std::u16string>(LoadText("ja"));
    if (text->empty()) return;
    auto lines = std::shared_ptr<const Lines>(text, new Lines(SplitLines(*text)));
    const std::size_t bytes = text->size() * 2;
    const VarnelCompare<varnel::RawUnicodeComparator> raw{};
    RegisterBoth("code order", "varnel", lines, bytes, raw);
    RegisterBoth("JIS order", "varnel", lines, bytes,
                 VarnelCompare<varnel::JISUnicodeComparator>{});
#if VARNEL_BENCH_WITH_ICU
    // ICU's comparison in code-point order and in unit order: the text has no surrogates to
    // tell them apart, so both are peers of the code order and the faster counts.
    for (const bool codePointOrder : {true, false}) {
        const IcuCompare icu{codePointOrder};
        const char* library = codePointOrder ? "icu" : "icu-units";
        if (!Agrees(*lines, icu, raw)) {
            std::fprintf(stderr, "code order: %s orders differently; not timed\n", library);
            continue;
        }
        RegisterBoth("code order", library, lines, bytes, icu);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<UCollator> collator(ucol_open("ja", &status), ucol_close);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "JIS order: ICU has no ja collator; not compared\n");
        return;
    }
    // A different order by design (the collator's Japanese rules, not the character set's
    // code order): timed as a reference point, not checked against Varnel.
    RegisterBoth(
        "JIS order", "icu-coll", lines, bytes, [collator](const Line& a, const Line& b) -> int32_t {
            return static_cast<int32_t>(ucol_strcoll(collator.get(), a.data,
                                                     static_cast<int32_t>(a.length), b.data,
                                                     static_cast<int32_t>(b.length)));
        });
#endif
}

}  // namespace varnel_bench

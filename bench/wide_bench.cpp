/*
 * Times 16-bit wide-character functions against glibc's wchar_t ones on the same formatting,
 * scanning, number parsing and string work. The row functions build their text once in both widths
 * and give Register one closure per library. The benchmark library runs those closures later, when
 * the row functions have returned, so they capture by value: small texts as copies, larger buffers
 * through shared pointers. The string rows depend on a loaded English text, and the rest use text
 * made here.
 */
#include "wide_bench.h"

#include <varnel/wide/wide.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "real_text.h"

namespace varnel_bench {
namespace {

using varnel::ky_wchar;
using Units = std::vector<ky_wchar>;

// A vector has no terminator of its own, so the zero is appended here and size() counts it.
// Widening unit by unit is right only for ASCII input.
Units Wide16(const std::string& ascii) {
    Units units(ascii.begin(), ascii.end());
    units.push_back(0);
    return units;
}

// No zero is appended, since c_str() supplies the terminator.
std::wstring Wide32(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// One call per iteration; `units` is the text a call works through, counted at two bytes a
// unit for both libraries, so the ratio compares the speed per character.
void Register(const std::string& row, const char* library, std::size_t units,
              std::function<std::size_t()> run) {
    const std::string name = "wide|" + row + "|run|" + library;
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for (auto _ : state) {
            std::size_t n = run();
            // The result and the memory written count as used, so the compiler cannot drop the
            // call or its stores to the output buffers.
            benchmark::DoNotOptimize(n);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(units * 2));
    });
}

void RegisterPrintf() {
    // The closures are not mutable, so a vector captured by value would be const inside them.
    // Through the shared pointer the buffer stays writable, and both outlive this function.
    auto out16 = std::make_shared<std::vector<ky_wchar>>(256);
    auto out32 = std::make_shared<std::vector<wchar_t>>(256);
    const Units ints16 = Wide16("id=%d count=%5u mask=%#x offset=%-8ld|");
    const std::wstring ints32 = Wide32("id=%d count=%5u mask=%#x offset=%-8ld|");
    // The 40 is a nominal size, not the length produced: this line formats to 52 characters, as
    // -987654321 already exceeds its width of 8. Both libraries get the same figure, so their
    // ratio holds.
    Register("swprintf integers", "varnel", 40, [=] {
        return static_cast<std::size_t>(varnel::ky_swprintf(out16->data(), 256, ints16.data(),
                                                            123456, 42u, 0xbeefu, -987654321L));
    });
    Register("swprintf integers", "glibc", 40, [=] {
        return static_cast<std::size_t>(
            std::swprintf(out32->data(), 256, ints32.c_str(), 123456, 42u, 0xbeefu, -987654321L));
    });
    const Units reals16 = Wide16("x=%g y=%.3f z=%e");
    const std::wstring reals32 = Wide32("x=%g y=%.3f z=%e");
    Register("swprintf doubles", "varnel", 40, [=] {
        return static_cast<std::size_t>(
            varnel::ky_swprintf(out16->data(), 256, reals16.data(), 3.14159, -2.5e-3, 6.02e23));
    });
    Register("swprintf doubles", "glibc", 40, [=] {
        return static_cast<std::size_t>(
            std::swprintf(out32->data(), 256, reals32.c_str(), 3.14159, -2.5e-3, 6.02e23));
    });
    const Units strings16 = Wide16("%s: %-12s [%.5s]");
    // In glibc's wide functions a plain %s means a char string, so wchar_t arguments need %ls. The
    // output is "warning: file name    [trunc]": three spaces pad to 12 and the precision cuts at
    // 5.
    const std::wstring strings32 = Wide32("%ls: %-12ls [%.5ls]");
    const Units a16 = Wide16("warning"), b16 = Wide16("file name"), c16 = Wide16("truncated");
    const std::wstring a32 = L"warning", b32 = L"file name", c32 = L"truncated";
    Register("swprintf strings", "varnel", 40, [=] {
        return static_cast<std::size_t>(varnel::ky_swprintf(out16->data(), 256, strings16.data(),
                                                            a16.data(), b16.data(), c16.data()));
    });
    Register("swprintf strings", "glibc", 40, [=] {
        return static_cast<std::size_t>(std::swprintf(out32->data(), 256, strings32.c_str(),
                                                      a32.c_str(), b32.c_str(), c32.c_str()));
    });
}

void RegisterScanf() {
    const std::string input = "12345 beef 3.25 word";
    const Units input16 = Wide16(input), format16 = Wide16("%d %x %lf %s");
    const std::wstring input32 = Wide32(input), format32 = L"%d %x %lf %ls";
    // All four fields match: 12345, hexadecimal beef (48879), 3.25 and "word", which fits the 32
    // units although %s sets no limit.
    Register("swscanf", "varnel", input.size(), [=] {
        int i = 0;
        unsigned x = 0;
        double d = 0;
        ky_wchar word[32];
        return static_cast<std::size_t>(
            varnel::ky_swscanf(input16.data(), format16.data(), &i, &x, &d, word));
    });
    Register("swscanf", "glibc", input.size(), [=] {
        int i = 0;
        unsigned x = 0;
        double d = 0;
        wchar_t word[32];
        return static_cast<std::size_t>(
            std::swscanf(input32.c_str(), format32.c_str(), &i, &x, &d, word));
    });
}

void RegisterWcstod() {
    // Numbers as programs write them: shortest round-trip texts of random doubles.
    std::mt19937_64 random(1);
    std::string all;
    for (int i = 0; i < 1000; ++i) {
        char text[40];
        // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from -60
        // to 19, so values stay below 2^72. With 17 significant digits the text needs at most 24
        // bytes, including the space and terminator.
        std::snprintf(
            text, sizeof text, "%.17g ",
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60));
        all += text;
    }
    const auto text16 = std::make_shared<Units>(Wide16(all));
    const auto text32 = std::make_shared<std::wstring>(Wide32(all));
    Register("wcstod", "varnel", all.size(), [=] {
        const ky_wchar* p = text16->data();
        double sum = 0;
        for (ky_wchar* end = nullptr; *p != 0; p = end) {
            sum += varnel::ky_wcstod(p, &end);
            // Without progress the loop would never end, so a call that reads no number stops it.
            if (end == p) break;
        }
        return static_cast<std::size_t>(sum != 0);
    });
    Register("wcstod", "glibc", all.size(), [=] {
        const wchar_t* p = text32->c_str();
        double sum = 0;
        for (wchar_t* end = nullptr; *p != 0; p = end) {
            sum += std::wcstod(p, &end);
            // After the last number its trailing space remains: *p is not yet zero, but wcstod
            // finds no number and sets end back to p.
            if (end == p) break;
        }
        // The result depends on the sum, which keeps the parsed values in use.
        return static_cast<std::size_t>(sum != 0);
    });
}

void RegisterStrings() {
    const std::u16string english = LoadText("en");
    if (english.empty()) return;
    auto text16 = std::make_shared<Units>(english.begin(), english.end());
    // An embedded zero would end the scans early, while the rows count all n units.
    for (ky_wchar& unit : *text16) {
        if (unit == 0) unit = ' ';
    }
    text16->push_back(0);
    // Each 16-bit unit becomes one wchar_t, surrogates included, so both texts have n units. The
    // end - 1 leaves out the terminator.
    auto text32 = std::make_shared<std::wstring>(text16->begin(), text16->end() - 1);
    // Equal contents in separate storage make the comparison run to the terminator. The wmemcpy
    // rows write the same text back, so the copies stay equal in whatever order rows run.
    auto copy16 = std::make_shared<Units>(*text16);
    auto copy32 = std::make_shared<std::wstring>(*text32);
    const std::size_t n = english.size();
    const ky_wchar absent = 0x2603;  // the text is English: a snowman does not occur
    Register("wcslen (en)", "varnel", n, [=] { return varnel::ky_wcslen(text16->data()); });
    Register("wcslen (en)", "glibc", n, [=] { return std::wcslen(text32->c_str()); });
    Register("wcschr (en)", "varnel", n, [=] {
        return reinterpret_cast<std::size_t>(varnel::ky_wcschr(text16->data(), absent));
    });
    Register("wcschr (en)", "glibc", n,
             [=] { return reinterpret_cast<std::size_t>(std::wcschr(text32->c_str(), absent)); });
    Register("wcscmp (en)", "varnel", n, [=] {
        return static_cast<std::size_t>(varnel::ky_wcscmp(text16->data(), copy16->data()));
    });
    Register("wcscmp (en)", "glibc", n, [=] {
        return static_cast<std::size_t>(std::wcscmp(text32->c_str(), copy32->c_str()));
    });
    Register("wmemcpy (en)", "varnel", n, [=] {
        // Only the n text units are copied; the destination keeps the terminator it was created
        // with.
        varnel::ky_wmemcpy(copy16->data(), text16->data(), static_cast<uint32_t>(n));
        return n;
    });
    Register("wmemcpy (en)", "glibc", n, [=] {
        std::wmemcpy(&(*copy32)[0], text32->c_str(), n);
        return n;
    });
}

}  // namespace

void RegisterWide() {
    RegisterPrintf();
    RegisterScanf();
    RegisterWcstod();
    RegisterStrings();
}

}  // namespace varnel_bench

/*
 * Times Varnel's text transforms on real text, next to an ICU peer where one is built in and
 * available. RegisterTransforms walks the table of rows, loads each row's text and registers
 * closures that the benchmark library runs later; the closures therefore share ownership of the
 * text and the output buffer. Entity decoding goes its own way: its result is checked first, and
 * its peer is Python. A row whose text can't be loaded is left out, and the rest go on.
 */
#include "transform_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <varnel/varnel.h>

#include "python_peer.h"
#include "real_text.h"

#if VARNEL_BENCH_WITH_ICU
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#endif

namespace varnel_bench {
namespace {

using Units = std::u16string;
using VarnelFactory = std::function<std::unique_ptr<varnel::Char16Source>(varnel::Char16Source&)>;

// Returns a factory rather than a transform, because a transform is tied to one source: RunVarnel
// builds a new pair for every run, and no state passes from one run to the next.
template <class Transform>
VarnelFactory Make() {
    return [](varnel::Char16Source& s) {
        return std::unique_ptr<varnel::Char16Source>(
            new Transform(s, varnel::InternalEncoding::Unicode(), varnel::AnyCharacterProperty));
    };
}

// The peer: a case mapping, a normalization form or an ICU transliterator id; none where ICU
// has nothing that does the same job.
enum class Peer { kUpper, kLower, kNfd, kNfc, kTransliterator, kNone };

// `name` and `language` together form the label, and `language` also names the text file to load.
// `transliterator` is set only when `peer` is kTransliterator and is null otherwise.
struct Row {
    const char* name;
    const char* language;
    VarnelFactory varnel;
    Peer peer;
    const char* transliterator;
};

// A name may appear twice with different languages, as in "upper (en)" and "upper (el)", so each
// pair has to stay unique for the labels to differ.
const Row kRows[] = {
    {"upper", "en", Make<varnel::ToUppercaseTransform>(), Peer::kUpper, nullptr},
    {"upper", "el", Make<varnel::ToUppercaseTransform>(), Peer::kUpper, nullptr},
    {"lower", "de", Make<varnel::ToLowercaseTransform>(), Peer::kLower, nullptr},
    {"lower", "ru", Make<varnel::ToLowercaseTransform>(), Peer::kLower, nullptr},
    {"decompose", "fr", Make<varnel::DecomposeTransform>(), Peer::kNfd, nullptr},
    {"decompose", "el", Make<varnel::DecomposeTransform>(), Peer::kNfd, nullptr},
    {"compose", "fr", Make<varnel::ComposeTransform>(), Peer::kNfc, nullptr},
    {"compose", "el", Make<varnel::ComposeTransform>(), Peer::kNfc, nullptr},
    {"halfwidth", "ja", Make<varnel::ToHalfwidthTransform>(), Peer::kTransliterator,
     "Fullwidth-Halfwidth"},
    {"fullwidth", "ja", Make<varnel::ToFullwidthTransform>(), Peer::kTransliterator,
     "Halfwidth-Fullwidth"},
    {"katakana", "ja", Make<varnel::ToKatakanaTransform>(), Peer::kTransliterator,
     "Hiragana-Katakana"},
    {"hiragana", "ja", Make<varnel::ToHiraganaTransform>(), Peer::kTransliterator,
     "Katakana-Hiragana"},
    {"simplified", "zh_TW", Make<varnel::ToSimplifiedChineseTransform>(), Peer::kTransliterator,
     "Traditional-Simplified"},
    {"traditional", "zh_CN", Make<varnel::ToTraditionalChineseTransform>(), Peer::kTransliterator,
     "Simplified-Traditional"},
    {"romaji", "ja", Make<varnel::KanaToHebonRomajiTransform>(), Peer::kTransliterator,
     "Hiragana-Latin"},
    {"hiragana-from-romaji", "en", Make<varnel::RomajiToHiraganaTransform>(), Peer::kTransliterator,
     "Latin-Hiragana"},
    {"katakana-from-romaji", "en", Make<varnel::RomajiToKatakanaTransform>(), Peer::kTransliterator,
     "Latin-Katakana"},
    // ICU's number formats parse one number each, not numbers inside running text.
    {"kanji numbers", "ja", Make<varnel::ToLatinNumberTransform>(), Peer::kNone, nullptr},
};

// Pulls the text through the transform into `out`, as a reader that keeps what it reads.
std::size_t RunVarnel(const Row& row, const Units& text, varnel::ky_wchar* out) {
    const auto* begin = reinterpret_cast<const varnel::ky_wchar*>(text.data());
    // Declared before the transform that reads from it, so that it is destroyed after it.
    varnel::BufferChar16Source source(begin, begin + text.size());
    std::unique_ptr<varnel::Char16Source> transform = row.varnel(source);
    const varnel::ky_wchar* b = nullptr;
    const varnel::ky_wchar* e = nullptr;
    std::size_t n = 0;
    while (transform->GetBuffer(b, e)) {
        // Only a pointer is passed for the output, so the caller must have sized `out` for the
        // whole result; `n` counts units, not bytes.
        std::memcpy(out + n, b, static_cast<std::size_t>(e - b) * sizeof *b);
        n += static_cast<std::size_t>(e - b);
        // Reports the whole run as consumed before the next one is asked for.
        transform->DoneWith(e);
    }
    return n;
}

// `bytes` is the size of the input, not of the output, so the rates of two converters stay
// comparable even when their results differ in length.
void Register(const std::string& name, std::size_t bytes, std::function<std::size_t()> convert) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for (auto _ : state) {
            std::size_t n = convert();
            // Using the count and then clobbering memory keeps the compiler from dropping a
            // conversion whose output nobody reads.
            benchmark::DoNotOptimize(n);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(bytes));
    });
}

#if VARNEL_BENCH_WITH_ICU

// ICU's peer of `row`, writing into `out` of `room` units; null when ICU lacks it.
std::function<std::size_t()> IcuPeer(const Row& row, std::shared_ptr<const Units> text,
                                     std::shared_ptr<std::vector<UChar>> out) {
    UErrorCode status = U_ZERO_ERROR;
    switch (row.peer) {
        case Peer::kUpper:
        case Peer::kLower: {
            const bool upper = row.peer == Peer::kUpper;
            return [=] {
                UErrorCode s = U_ZERO_ERROR;
                const int32_t n = (upper ? u_strToUpper : u_strToLower)(
                    out->data(), static_cast<int32_t>(out->size()), text->data(),
                    static_cast<int32_t>(text->size()), "", &s);
                // A failed conversion, such as one that doesn't fit in the buffer, is reported as
                // 0 units.
                return static_cast<std::size_t>(U_SUCCESS(s) ? n : 0);
            };
        }
        case Peer::kNfd:
        case Peer::kNfc: {
            // These normalizers are shared instances that belong to ICU, so they are not closed.
            const UNormalizer2* norm = row.peer == Peer::kNfd ? unorm2_getNFDInstance(&status)
                                                              : unorm2_getNFCInstance(&status);
            if (U_FAILURE(status)) return nullptr;
            return [=] {
                UErrorCode s = U_ZERO_ERROR;
                const int32_t n =
                    unorm2_normalize(norm, text->data(), static_cast<int32_t>(text->size()),
                                     out->data(), static_cast<int32_t>(out->size()), &s);
                return static_cast<std::size_t>(U_SUCCESS(s) ? n : 0);
            };
        }
        case Peer::kNone:
            return nullptr;
        case Peer::kTransliterator: {
            // Held by a shared pointer because std::function needs a closure that can be copied,
            // which a unique pointer would prevent.
            std::shared_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
                icu::UnicodeString(row.transliterator), UTRANS_FORWARD, status));
            if (U_FAILURE(status) || t == nullptr) return nullptr;
            return [=] {
                // transliterate works in place, so every iteration starts from a fresh copy of the
                // text. That copy is part of the measured time, and the buffer `out` stays unused
                // here.
                icu::UnicodeString s(text->data(), static_cast<int32_t>(text->size()));
                t->transliterate(s);
                return static_cast<std::size_t>(s.length());
            };
        }
    }
    // Reached only if `peer` holds a value outside the enumeration, since each case above returns.
    return nullptr;
}

#endif

// Entity decoding of the HTML form of a text written by bench/texts.py, against Python's
// html.unescape timed in a child process on the same file. ICU has no entity decoder.
void RegisterEntities(const char* language) {
    // LoadText appends ".txt", so "fr" reads the input from fr.html.txt and the expected result
    // from fr.txt.
    const std::string html = std::string(language) + ".html";
    auto text = std::make_shared<const Units>(LoadText(html.c_str()));
    if (text->empty()) return;
    const Units expected = LoadText(language);
    // Built by hand because this transform's constructor is called with two arguments, while Make
    // passes three.
    Row row{"entities", language,
            [](varnel::Char16Source& s) {
                return std::unique_ptr<varnel::Char16Source>(
                    new varnel::FromSGMLEntityTransform(s, varnel::InternalEncoding::Unicode()));
            },
            Peer::kNone, nullptr};
    // Decoding shortens the text, as "&amp;" goes from 5 units to 1, so the input's length is room
    // enough.
    auto out = std::make_shared<std::vector<varnel::ky_wchar>>(text->size() + 16);
    const std::string label = std::string("entities (") + language + ")";
    // One untimed run is compared with the expected text before anything is registered; on a
    // mismatch neither the Varnel row nor the Python row appears.
    const std::size_t n = RunVarnel(row, *text, out->data());
    if (Units(out->begin(), out->begin() + static_cast<std::ptrdiff_t>(n)) != expected) {
        std::fprintf(stderr, "%s: Varnel decodes differently; not timed\n", label.c_str());
        return;
    }
    const std::size_t bytes = text->size() * 2;
    Register("transform|" + label + "|apply|varnel", bytes,
             [row, text, out] { return RunVarnel(row, *text, out->data()); });
    // Python gets the same UTF-16 byte count as the Varnel row, although it reads the UTF-8 file,
    // so that both rates refer to the same amount of input.
    RegisterPythonUnescape("transform|" + label + "|apply|python", html, language, bytes);
}

}  // namespace

void RegisterTransforms() {
    for (const Row& row : kRows) {
        auto text = std::make_shared<const Units>(LoadText(row.language));
        if (text->empty()) continue;
        const std::string label = std::string(row.name) + " (" + row.language + ")";
        const std::size_t bytes = text->size() * 2;
        // Room for a text that doubles (decomposition, CR LF) and for ICU's full case mapping.
        auto out = std::make_shared<std::vector<varnel::ky_wchar>>(text->size() * 3 + 16);
        // The closure holds its own copy of the row and runs only after this function has
        // returned.
        Register("transform|" + label + "|apply|varnel", bytes,
                 [row, text, out] { return RunVarnel(row, *text, out->data()); });
#if VARNEL_BENCH_WITH_ICU
        auto icuOut = std::make_shared<std::vector<UChar>>(text->size() * 3 + 16);
        std::function<std::size_t()> peer = IcuPeer(row, text, icuOut);
        // Empty both for rows marked kNone and when ICU can't supply the normalizer or
        // transliterator; the Varnel row is already registered and stays.
        if (peer) {
            Register("transform|" + label + "|apply|icu", bytes, peer);
        } else {
            std::fprintf(stderr, "%s: ICU has no peer; not compared\n", label.c_str());
        }
#endif
    }
    for (const char* language : {"fr", "de", "el"})
        RegisterEntities(language);
}

}  // namespace varnel_bench

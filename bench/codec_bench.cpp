// Decode and encode throughput of every Varnel encoding, with glibc iconv and ICU converting
// the same text in the same process. Every library's output is checked against the others
// before anything is timed; a library whose output differs is not timed for that case.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codec.h"
#include "profiles.h"

namespace varnel_bench {
namespace {

struct Case {
    const char* label;   // the row of the table
    const char* varnel;  // a name the registry accepts
    const char* iconv;   // null: iconv has no such encoding
    const char* icu;     // null: ICU has none
    LanguageProfile (*profile)();
    // Stateful or with optional forms (escapes, direct characters): libraries may write
    // different bytes for the same text, so encoders are compared by decoding their output.
    bool byte_exact_encoders;
};

const Case kCases[] = {
    {"ASCII", "ASCII", "ASCII", "US-ASCII", EnglishProfile, true},
    {"ISO-8859-1", "ISO-8859-1", "ISO-8859-1", "ISO-8859-1", WesternEuropeanProfile, true},
    {"ISO-8859-2", "ISO-8859-2", "ISO-8859-2", "ISO-8859-2", CentralEuropeanProfile, true},
    {"ISO-8859-3", "ISO-8859-3", "ISO-8859-3", "ISO-8859-3", SouthEuropeanProfile, true},
    {"ISO-8859-4", "ISO-8859-4", "ISO-8859-4", "ISO-8859-4", BalticProfile, true},
    {"ISO-8859-5", "ISO-8859-5", "ISO-8859-5", "ISO-8859-5", CyrillicProfile, true},
    {"ISO-8859-6", "ISO-8859-6", "ISO-8859-6", "ISO-8859-6", ArabicProfile, true},
    {"ISO-8859-7", "ISO-8859-7", "ISO-8859-7", "ISO-8859-7", GreekProfile, true},
    {"ISO-8859-8", "ISO-8859-8", "ISO-8859-8", "ISO-8859-8", HebrewProfile, true},
    {"ISO-8859-9", "ISO-8859-9", "ISO-8859-9", "ISO-8859-9", TurkishProfile, true},
    {"ISO-8859-10", "Latin6", "ISO-8859-10", "ISO-8859-10", NordicProfile, true},
    {"TIS-620", "Thai", "TIS-620", "TIS-620", ThaiProfile, true},
    {"cp1251", "cp1251", "CP1251", "windows-1251", CyrillicProfile, true},
    {"cp1252", "cp1252", "CP1252", "windows-1252", WesternEuropeanProfile, true},
    {"cp437", "cp437", "CP437", "ibm-437", WesternEuropeanProfile, true},
    {"cp850", "cp850", "CP850", "ibm-850", WesternEuropeanProfile, true},
    {"IBM037", "IBM037", "IBM037", "ibm-37", WesternEuropeanProfile, true},
    // EBCDIK here is code page 037 with 0xA1 as the overline, so it is compared with 037.
    {"EBCDIK", "EBCDIK", "IBM037", "ibm-37", WesternEuropeanProfile, true},
    {"JIS X 0201", "JIS_X0201", nullptr, nullptr, HalfwidthKatakanaProfile, true},
    {"Shift_JIS", "Shift_JIS", "SHIFT_JIS", "Shift_JIS", JapaneseProfile, true},
    {"cp932", "cp932", "CP932", "windows-932", JapaneseProfile, true},
    {"EUC-JP", "EUC-JP", "EUC-JP", "EUC-JP", JapaneseProfile, true},
    {"JIS X 0208", "JIS_X0208-1983", nullptr, nullptr, JapaneseProfile, true},
    {"ISO-2022-JP", "ISO-2022-JP", "ISO-2022-JP", "ISO-2022-JP", JapaneseProfile, false},
    {"EUC-KR", "EUC-KR", "EUC-KR", "EUC-KR", KoreanProfile, true},
    {"ISO-2022-KR", "ISO-2022-KR", "ISO-2022-KR", "ISO-2022-KR", KoreanProfile, false},
    {"GB2312", "GB2312", "GB2312", "GB2312", SimplifiedChineseProfile, true},
    {"HZ", "HZ-GB-2312", nullptr, "HZ", SimplifiedChineseProfile, false},
    {"Big5", "Big5", "BIG5", "Big5", TraditionalChineseProfile, true},
    {"CNS 11643-1992 EUC", "EUC-TW", "EUC-TW", "euc-tw", TaiwaneseProfile, true},
    {"CNS 11643-1986 EUC", "EUC-TW-1986", "EUC-TW", "euc-tw", TaiwaneseProfile, true},
    {"UTF-8 (Japanese)", "UTF-8", "UTF-8", "UTF-8", JapaneseProfile, true},
    {"UTF-8 (Western)", "UTF-8", "UTF-8", "UTF-8", WesternEuropeanProfile, true},
    {"UTF-7 (Western)", "UTF-7", "UTF-7", "UTF-7", WesternEuropeanProfile, false},
    {"UCS-2 big-endian", "BMP", "UCS-2BE", "UTF-16BE", JapaneseProfile, true},
    {"UCS-2 little-endian", "Unicode:little-endian", "UCS-2LE", "UTF-16LE", JapaneseProfile, true},
    {"Java escapes", "Java", nullptr, nullptr, JapaneseProfile, true},
};

constexpr std::size_t kTextUnits = std::size_t{1} << 20;

struct Library {
    const char* name;
    std::shared_ptr<Codec> codec;
};

// What one case measures: the text, its bytes, and the libraries whose results agree.
struct Prepared {
    std::u16string text;
    std::string bytes;
    std::vector<Library> decoders;
    std::vector<Library> encoders;
};

std::vector<Library> OpenLibraries(const Case& c) {
    std::vector<Library> libraries;
    if (auto codec = MakeVarnelCodec(c.varnel)) libraries.push_back({"varnel", std::move(codec)});
    if (auto codec = MakeIconvCodec(c.iconv)) libraries.push_back({"iconv", std::move(codec)});
    if (auto codec = MakeIcuCodec(c.icu)) libraries.push_back({"icu", std::move(codec)});
    return libraries;
}

// Keeps the characters that every library encodes and decodes back to themselves (and, for
// byte-exact encodings, to the same bytes): the mapping tables of the libraries differ at
// the edges, and the comparison is of speed on text they all agree on.
std::u16string AgreedText(const std::u16string& text, const std::vector<Library>& libraries,
                          bool byte_exact) {
    std::set<char16_t> seen;
    std::set<char16_t> rejected;
    for (char16_t c : text) {
        if (!seen.insert(c).second) continue;
        std::u16string one(1, c);
        std::string first;
        for (std::size_t i = 0; i < libraries.size(); ++i) {
            std::string bytes;
            std::u16string back;
            bool ok = libraries[i].codec->Encode(one, bytes) &&
                      libraries[i].codec->Decode(bytes, back) && back == one;
            if (ok && byte_exact && i > 0 && bytes != first) ok = false;
            if (i == 0) first = bytes;
            if (!ok) {
                rejected.insert(c);
                break;
            }
        }
    }
    std::u16string out;
    for (char16_t c : text) {
        if (rejected.count(c) == 0) out.push_back(c);
    }
    return out;
}

Prepared Prepare(const Case& c, std::vector<Library> libraries) {
    Prepared p;
    std::u16string raw = GenerateText(c.profile(), kTextUnits, 20261222);
    p.text = AgreedText(raw, libraries, c.byte_exact_encoders);
    if (libraries.empty() || !libraries[0].codec->Encode(p.text, p.bytes)) return p;
    for (const Library& lib : libraries) {
        std::u16string decoded;
        if (lib.codec->Decode(p.bytes, decoded) && decoded == p.text) {
            p.decoders.push_back(lib);
        } else {
            std::fprintf(stderr, "%s: %s decodes differently; not timed\n", c.label, lib.name);
        }
        std::string encoded;
        std::u16string round;
        bool agrees =
            lib.codec->Encode(p.text, encoded) &&
            (c.byte_exact_encoders ? encoded == p.bytes
                                   : lib.codec->Decode(encoded, round) && round == p.text);
        if (agrees) {
            p.encoders.push_back(lib);
        } else {
            std::fprintf(stderr, "%s: %s encodes differently; not timed\n", c.label, lib.name);
        }
    }
    return p;
}

void RegisterCase(const Case& c) {
    auto prepared = std::make_shared<Prepared>(Prepare(c, OpenLibraries(c)));
    if (prepared->text.empty()) return;
    double kept = static_cast<double>(prepared->text.size()) / static_cast<double>(kTextUnits);
    if (kept < 0.9)
        std::fprintf(stderr, "%s: only %.0f%% of the text is agreed\n", c.label, kept * 100);
    for (const Library& lib : prepared->decoders) {
        std::string name = std::string("decode/") + c.label + "/" + lib.name;
        benchmark::RegisterBenchmark(name.c_str(), [prepared, lib](benchmark::State& state) {
            std::u16string out;
            out.reserve(prepared->bytes.size() + 16);
            for (auto _ : state) {
                lib.codec->Decode(prepared->bytes, out);
                benchmark::DoNotOptimize(out.data());
            }
            state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                    static_cast<int64_t>(prepared->bytes.size()));
        });
    }
    for (const Library& lib : prepared->encoders) {
        std::string name = std::string("encode/") + c.label + "/" + lib.name;
        benchmark::RegisterBenchmark(name.c_str(), [prepared, lib](benchmark::State& state) {
            std::string out;
            out.reserve(prepared->text.size() * 4 + 16);
            for (auto _ : state) {
                lib.codec->Encode(prepared->text, out);
                benchmark::DoNotOptimize(out.data());
            }
            // Input of an encoder is 16-bit text: two bytes a unit.
            state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                    static_cast<int64_t>(prepared->text.size() * 2));
        });
    }
}

}  // namespace
}  // namespace varnel_bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const varnel_bench::Case& c : varnel_bench::kCases)
        varnel_bench::RegisterCase(c);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Decode and encode throughput of Varnel's encodings on real text, with glibc iconv and ICU
// converting the same input in the same process: whole texts, short strings (each a complete
// conversion) and invalid input under each library's default substitution. Every library's
// output is checked against the others before anything is timed; a library whose output
// differs is not timed for that case.
//
// Benchmark names are group|row|direction|library; bench/table.py reads them back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codec.h"
#include "compare_bench.h"
#include "detect_bench.h"
#include "real_text.h"
#include "transform_bench.h"
#include "wide_bench.h"

namespace varnel_bench {
namespace {

struct Case {
    const char* encoding;  // the row of the table, with the language
    const char* language;  // a text written by bench/texts.py
    const char* varnel;    // a name the registry accepts
    const char* iconv;     // null: iconv has no such encoding
    const char* icu;       // null: ICU has none
    // Stateful or with optional forms (escapes, direct characters): libraries may write
    // different bytes for the same text, so encoders are compared by decoding their output.
    bool byte_exact_encoders;
    // Also timed on short strings (stateless encodings only: pieces are cut between characters).
    bool short_strings;
    // The encoder writes a backslash unchanged, so a text holding one does not read back (the
    // backslash joins the byte after it): such text is timed without its backslashes.
    bool without_backslashes = false;
};

// One row per encoding and language; add a row to time another.
const Case kCases[] = {
    {"ASCII", "en", "ASCII", "ASCII", "US-ASCII", true, false},
    {"ISO-8859-1", "de", "ISO-8859-1", "ISO-8859-1", "ISO-8859-1", true, true},
    {"ISO-8859-2", "cs", "ISO-8859-2", "ISO-8859-2", "ISO-8859-2", true, false},
    {"ISO-8859-3", "eo", "ISO-8859-3", "ISO-8859-3", "ISO-8859-3", true, false},
    {"ISO-8859-4", "lt", "ISO-8859-4", "ISO-8859-4", "ISO-8859-4", true, false},
    {"ISO-8859-5", "ru", "ISO-8859-5", "ISO-8859-5", "ISO-8859-5", true, true},
    {"ISO-8859-6", "ar", "ISO-8859-6", "ISO-8859-6", "ISO-8859-6", true, false},
    {"ISO-8859-7", "el", "ISO-8859-7", "ISO-8859-7", "ISO-8859-7", true, false},
    {"ISO-8859-8", "he", "ISO-8859-8", "ISO-8859-8", "ISO-8859-8", true, false},
    {"ISO-8859-9", "tr", "ISO-8859-9", "ISO-8859-9", "ISO-8859-9", true, false},
    {"ISO-8859-10", "is", "Latin6", "ISO-8859-10", "ISO-8859-10", true, false},
    {"TIS-620", "th", "Thai", "TIS-620", "TIS-620", true, false},
    {"cp1251", "bg", "cp1251", "CP1251", "windows-1251", true, false},
    {"cp1252", "fr", "cp1252", "CP1252", "windows-1252", true, false},
    {"cp437", "en", "cp437", "CP437", "ibm-437", true, false},
    {"cp850", "es", "cp850", "CP850", "ibm-850", true, false},
    {"IBM037", "pt", "IBM037", "IBM037", "ibm-37", true, false},
    // EBCDIK here is code page 037 with 0xA1 as the overline, so it is compared with 037.
    {"EBCDIK", "it", "EBCDIK", "IBM037", "ibm-37", true, false},
    {"Shift_JIS", "ja", "Shift_JIS", "SHIFT_JIS", "Shift_JIS", true, true},
    {"cp932", "ja", "cp932", "CP932", "windows-932", true, false},
    {"EUC-JP", "ja", "EUC-JP", "EUC-JP", "EUC-JP", true, false},
    {"ISO-2022-JP", "ja", "ISO-2022-JP", "ISO-2022-JP", "ISO-2022-JP", false, false},
    {"EUC-KR", "ko", "EUC-KR", "EUC-KR", "EUC-KR", true, false},
    {"ISO-2022-KR", "ko", "ISO-2022-KR", "ISO-2022-KR", "ISO-2022-KR", false, false},
    {"GB2312", "zh_CN", "GB2312", "GB2312", "GB2312", true, false},
    {"HZ", "zh_CN", "HZ-GB-2312", nullptr, "HZ", false, false},
    {"Big5", "zh_TW", "Big5", "BIG5", "Big5", true, false},
    {"CNS 11643-1992 EUC", "zh_TW", "EUC-TW", "EUC-TW", "euc-tw", true, false},
    {"CNS 11643-1986 EUC", "zh_TW", "EUC-TW-1986", "EUC-TW", "euc-tw", true, false},
    {"UTF-8", "en", "UTF-8", "UTF-8", "UTF-8", true, false},
    {"UTF-8", "de", "UTF-8", "UTF-8", "UTF-8", true, true},
    {"UTF-8", "ru", "UTF-8", "UTF-8", "UTF-8", true, false},
    {"UTF-8", "el", "UTF-8", "UTF-8", "UTF-8", true, false},
    {"UTF-8", "ar", "UTF-8", "UTF-8", "UTF-8", true, false},
    {"UTF-8", "th", "UTF-8", "UTF-8", "UTF-8", true, false},
    {"UTF-8", "ja", "UTF-8", "UTF-8", "UTF-8", true, true},
    {"UTF-8", "zh_CN", "UTF-8", "UTF-8", "UTF-8", true, false},
    {"UTF-8", "ko", "UTF-8", "UTF-8", "UTF-8", true, false},
    {"UTF-7", "de", "UTF-7", "UTF-7", "UTF-7", false, false},
    {"UCS-2 big-endian", "ja", "BMP", "UCS-2BE", "UTF-16BE", true, false},
    {"UCS-2 little-endian", "ja", "Unicode:little-endian", "UCS-2LE", "UTF-16LE", true, false},
    {"Java escapes", "ja", "Java", nullptr, nullptr, true, false, true},
};

// Sizes of the short strings, in bytes of input (16-bit text counts two bytes a unit).
const std::size_t kShortSizes[] = {16, 64, 256, 4096};
// Input of the short-string rows: pieces are cut from the start of the text up to this much.
constexpr std::size_t kShortInput = 64 * 1024;
// Bytes of each invalid-input row.
constexpr std::size_t kInvalidInput = 4u << 20;

struct Library {
    const char* name;
    std::shared_ptr<Codec> codec;
};

std::string Label(const Case& c) {
    return std::string(c.encoding) + " (" + c.language + ")";
}

bool IsUtf8(const Case& c) {
    return c.icu != nullptr && std::strcmp(c.icu, "UTF-8") == 0;
}

std::vector<Library> OpenLibraries(const Case& c, OnProblem on_problem) {
    std::vector<Library> libraries;
    if (auto codec = MakeVarnelCodec(c.varnel, on_problem))
        libraries.push_back({"varnel", std::move(codec)});
    if (on_problem == OnProblem::kStop) {
        if (auto codec = MakeIconvCodec(c.iconv)) libraries.push_back({"iconv", std::move(codec)});
    }
    if (auto codec = MakeIcuCodec(c.icu, on_problem))
        libraries.push_back({"icu", std::move(codec)});
    if (IsUtf8(c)) {
        if (auto codec = MakeIcuStringCodec(on_problem))
            libraries.push_back({"icu-str", std::move(codec)});
    }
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
            bool ok = EncodeAll(*libraries[i].codec, one, bytes) &&
                      DecodeAll(*libraries[i].codec, bytes, back) && back == one;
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

// What one case measures: the text, its bytes, and the libraries whose results agree.
struct Prepared {
    std::u16string text;
    std::string bytes;
    std::vector<Library> decoders;
    std::vector<Library> encoders;
};

Prepared Prepare(const Case& c, const std::u16string& raw, std::vector<Library> libraries) {
    Prepared p;
    p.text = AgreedText(raw, libraries, c.byte_exact_encoders);
    if (c.without_backslashes)
        p.text.erase(std::remove(p.text.begin(), p.text.end(), u'\\'), p.text.end());
    if (libraries.empty() || !EncodeAll(*libraries[0].codec, p.text, p.bytes)) return p;
    const std::string label = Label(c);
    for (const Library& lib : libraries) {
        std::u16string decoded;
        if (DecodeAll(*lib.codec, p.bytes, decoded) && decoded == p.text) {
            p.decoders.push_back(lib);
        } else {
            std::fprintf(stderr, "%s: %s decodes differently; not timed\n", label.c_str(),
                         lib.name);
        }
        std::string encoded;
        std::u16string round;
        bool agrees =
            EncodeAll(*lib.codec, p.text, encoded) &&
            (c.byte_exact_encoders ? encoded == p.bytes
                                   : DecodeAll(*lib.codec, encoded, round) && round == p.text);
        if (agrees) {
            p.encoders.push_back(lib);
        } else {
            std::fprintf(stderr, "%s: %s encodes differently; not timed\n", label.c_str(),
                         lib.name);
        }
    }
    return p;
}

std::string Name(const std::string& group, const std::string& row, const char* direction,
                 const char* library) {
    return group + "|" + row + "|" + direction + "|" + library;
}

// Times `convert` over all of `inputs`, each a complete conversion.
template <typename In, typename Out>
void RegisterTimed(const std::string& name, std::shared_ptr<const std::vector<In>> inputs,
                   std::size_t room, std::size_t unit_bytes,
                   std::ptrdiff_t (Codec::*convert)(const typename In::value_type*, std::size_t,
                                                    Out*, std::size_t),
                   std::shared_ptr<Codec> codec) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        std::unique_ptr<Out[]> out(new Out[room]);
        std::size_t bytes = 0;
        for (const In& input : *inputs)
            bytes += input.size() * unit_bytes;
        for (auto _ : state) {
            for (const In& input : *inputs) {
                std::ptrdiff_t n = ((*codec).*convert)(input.data(), input.size(), out.get(), room);
                benchmark::DoNotOptimize(n);
            }
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(bytes));
        state.counters["conversions"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * static_cast<double>(inputs->size()),
            benchmark::Counter::kIsRate);
    });
}

void RegisterWhole(const Case& c, const std::shared_ptr<const Prepared>& p) {
    const std::string label = Label(c);
    auto bytes = std::make_shared<const std::vector<std::string>>(1, p->bytes);
    auto text = std::make_shared<const std::vector<std::u16string>>(1, p->text);
    for (const Library& lib : p->decoders)
        RegisterTimed(Name("text", label, "decode", lib.name), bytes, DecodeRoom(p->bytes.size()),
                      1, &Codec::Decode, lib.codec);
    for (const Library& lib : p->encoders)
        RegisterTimed(Name("text", label, "encode", lib.name), text, EncodeRoom(p->text.size()), 2,
                      &Codec::Encode, lib.codec);
}

// The text cut between characters into pieces of at most `size` bytes of input, from the
// start of the text up to kShortInput bytes: encoded pieces for decoders (`encoded`), 16-bit
// pieces for encoders.
struct Pieces {
    std::vector<std::string> encoded;
    std::vector<std::u16string> text;  // the text of each encoded piece
    std::vector<std::u16string> units;
};

Pieces Cut(const Prepared& p, Codec& codec, std::size_t size) {
    std::map<char16_t, std::string> bytes_of;
    Pieces pieces;
    std::string piece;
    std::u16string piece_text;
    std::size_t total = 0;
    for (std::size_t i = 0; i < p.text.size() && total < kShortInput; ++i) {
        char16_t c = p.text[i];
        auto found = bytes_of.find(c);
        if (found == bytes_of.end()) {
            std::string one;
            EncodeAll(codec, std::u16string(1, c), one);
            found = bytes_of.emplace(c, one).first;
        }
        if (!piece.empty() && piece.size() + found->second.size() > size) {
            total += piece.size();
            pieces.encoded.push_back(std::move(piece));
            pieces.text.push_back(std::move(piece_text));
            piece.clear();
            piece_text.clear();
        }
        piece += found->second;
        piece_text.push_back(c);
    }
    const std::size_t units = size / 2;
    for (std::size_t at = 0; at + units <= p.text.size() && at * 2 < kShortInput; at += units)
        pieces.units.push_back(p.text.substr(at, units));
    return pieces;
}

void RegisterShort(const Case& c, const std::shared_ptr<const Prepared>& p) {
    if (p->decoders.empty() || p->encoders.empty()) return;
    for (std::size_t size : kShortSizes) {
        auto pieces = std::make_shared<const Pieces>(Cut(*p, *p->encoders[0].codec, size));
        const std::string group = "short " + std::to_string(size);
        const std::string label = Label(c);
        auto encoded = std::shared_ptr<const std::vector<std::string>>(pieces, &pieces->encoded);
        auto units = std::shared_ptr<const std::vector<std::u16string>>(pieces, &pieces->units);
        for (const Library& lib : p->decoders) {
            bool agrees = true;
            for (std::size_t i = 0; i < pieces->encoded.size() && agrees; ++i) {
                std::u16string decoded;
                agrees = DecodeAll(*lib.codec, pieces->encoded[i], decoded) &&
                         decoded == pieces->text[i];
            }
            if (!agrees) {
                std::fprintf(stderr, "%s, %s: %s decodes differently; not timed\n", group.c_str(),
                             label.c_str(), lib.name);
                continue;
            }
            RegisterTimed(Name(group, label, "decode", lib.name), encoded, DecodeRoom(size), 1,
                          &Codec::Decode, lib.codec);
        }
        for (const Library& lib : p->encoders)
            RegisterTimed(Name(group, label, "encode", lib.name), units, EncodeRoom(size / 2), 2,
                          &Codec::Encode, lib.codec);
    }
}

// Bad bytes decoded by every library that substitutes (iconv has no substitution when
// decoding and is left out).
void RegisterInvalidDecode(const Case& c, const std::string& row, std::string bytes) {
    auto input = std::make_shared<const std::vector<std::string>>(1, std::move(bytes));
    const std::string& in = input->front();
    for (const Library& lib : OpenLibraries(c, OnProblem::kReplace)) {
        std::u16string decoded;
        if (!DecodeAll(*lib.codec, in, decoded)) {
            std::fprintf(stderr, "invalid input, %s: %s fails; not timed\n", row.c_str(), lib.name);
            continue;
        }
        std::size_t replaced = 0;
        for (char16_t unit : decoded)
            replaced += unit == 0xFFFD || unit == 0x1A;
        std::fprintf(stderr,
                     "invalid input, %s: %s writes %zu units, %zu of them substitutes, for %zu "
                     "bytes\n",
                     row.c_str(), lib.name, decoded.size(), replaced, in.size());
        RegisterTimed(Name("invalid", row, "decode", lib.name), input, DecodeRoom(in.size()), 1,
                      &Codec::Decode, lib.codec);
    }
}

// Random bytes from 0x80 to 0xFF: as a double-byte encoding, a mix of codes with a character,
// codes without one, lone trail bytes and leads broken by the next byte.
std::string RandomHighBytes(std::size_t size) {
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> high(0x80, 0xFF);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(high(random));
    return bytes;
}

void RegisterInvalid() {
    std::string cycle(kInvalidInput, '\0');
    for (std::size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = static_cast<char>(0x80 + i % 0x80);
    RegisterInvalidDecode({"UTF-8", "0x80-0xFF", "UTF-8", nullptr, "UTF-8", true, false},
                          "UTF-8 (bytes 0x80-0xFF)", std::move(cycle));
    RegisterInvalidDecode({"Shift_JIS", "random", "Shift_JIS", nullptr, "Shift_JIS", true, false},
                          "Shift_JIS (random high)", RandomHighBytes(kInvalidInput));
    RegisterInvalidDecode({"EUC-KR", "random", "EUC-KR", nullptr, "EUC-KR", true, false},
                          "EUC-KR (random high)", RandomHighBytes(kInvalidInput));
}

// Text into an encoding that has no code for most of it, with each library's default
// substitute: Varnel and ICU write their substitute (0x1A for ISO-8859-1; for Shift_JIS Varnel
// writes 0x1A and ICU its own), iconv with //TRANSLIT writes '?' for a character without a
// look-alike (in the C locale) and a look-alike where it has one (A for a full-width A).
void RegisterUnencodableCase(const char* language, const char* varnel, const char* iconv,
                             const char* icu, const std::string& row) {
    auto text = std::make_shared<const std::vector<std::u16string>>(1, LoadText(language));
    const std::u16string& in = text->front();
    if (in.empty()) return;
    std::vector<Library> libraries;
    if (auto codec = MakeVarnelCodec(varnel, OnProblem::kReplace))
        libraries.push_back({"varnel", std::move(codec)});
    if (auto codec = MakeIconvCodec(iconv)) libraries.push_back({"iconv", std::move(codec)});
    if (auto codec = MakeIcuCodec(icu, OnProblem::kReplace))
        libraries.push_back({"icu", std::move(codec)});
    for (const Library& lib : libraries) {
        std::string encoded;
        if (!EncodeAll(*lib.codec, in, encoded)) {
            std::fprintf(stderr, "unencodable input, %s: %s fails; not timed\n", row.c_str(),
                         lib.name);
            continue;
        }
        std::fprintf(stderr, "unencodable input, %s: %s writes %zu bytes for %zu units\n",
                     row.c_str(), lib.name, encoded.size(), in.size());
        RegisterTimed(Name("invalid", row, "encode", lib.name), text, EncodeRoom(in.size()), 2,
                      &Codec::Encode, lib.codec);
    }
}

void RegisterUnencodable() {
    RegisterUnencodableCase("ja", "ISO-8859-1", "ISO-8859-1//TRANSLIT", "ISO-8859-1",
                            "ISO-8859-1 (ja text)");
    RegisterUnencodableCase("ko", "Shift_JIS", "SHIFT_JIS//TRANSLIT", "Shift_JIS",
                            "Shift_JIS (ko text)");
}

// memcpy of the 16-bit English text, the bound for encoders that narrow ASCII or Latin-1.
void RegisterCopy() {
    auto text = std::make_shared<const std::u16string>(LoadText("en"));
    if (text->empty()) return;
    benchmark::RegisterBenchmark("copy|memcpy (en)|encode|memcpy", [text](benchmark::State& state) {
        std::unique_ptr<char16_t[]> out(new char16_t[text->size()]);
        for (auto _ : state) {
            std::memcpy(out.get(), text->data(), text->size() * 2);
            benchmark::DoNotOptimize(out.get());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(text->size() * 2));
    });
}

void RegisterCase(const Case& c) {
    std::u16string raw = LoadText(c.language);
    if (raw.empty()) return;
    auto prepared =
        std::make_shared<const Prepared>(Prepare(c, raw, OpenLibraries(c, OnProblem::kStop)));
    if (prepared->text.empty()) return;
    double kept = static_cast<double>(prepared->text.size()) / static_cast<double>(raw.size());
    if (kept < 0.9)
        std::fprintf(stderr, "%s: only %.0f%% of the text is agreed\n", Label(c).c_str(),
                     kept * 100);
    RegisterWhole(c, prepared);
    if (c.short_strings) RegisterShort(c, prepared);
}

}  // namespace
}  // namespace varnel_bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const varnel_bench::Case& c : varnel_bench::kCases)
        varnel_bench::RegisterCase(c);
    varnel_bench::RegisterInvalid();
    varnel_bench::RegisterUnencodable();
    varnel_bench::RegisterCopy();
    varnel_bench::RegisterTransforms();
    varnel_bench::RegisterCompare();
    varnel_bench::RegisterWide();
    varnel_bench::RegisterDetect();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

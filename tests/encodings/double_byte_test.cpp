// The nine double-byte CJK encodings: every well-formed code decoded and every 16-bit unit
// encoded by the coders the encodings make, against the encodings' own table hooks and
// against glibc iconv; every lead byte with every following byte; round trips over every
// mapped code with the one-way entries read from the generator's list; the cases that show
// each encoding's choices; forced direct mapping; the end of the input inside a sequence; and
// the same results however the input is cut.
#include <varnel/conversion/behavior.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encodings/double_byte_encodings.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "support/coder_driver.h"
#include "support/iconv_reference.h"
#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

using test::Problem;
using test::Trace;
using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

const TableDrivenEncoding& Table(const ExternalEncoding& encoding) {
    return dynamic_cast<const TableDrivenEncoding&>(encoding);
}

struct Fixture {
    ExternalEncoding& (*encoding)();
    // The encoding's key in the list of one-way entries.
    const char* key;
    const char* name;
    const char* mimeName;
    uint32_t codePage;
    uint32_t codes;
};

const std::vector<Fixture>& All() {
    static const std::vector<Fixture> all = {
        {ExternalEncoding::Big5, "Big5", "Big5", "Big5", 0, 19912},
        {ExternalEncoding::CNS11643_1986_EUC, "CNS11643_1986_EUC", "CNS-11643-1986", nullptr, 0,
         32840},
        {ExternalEncoding::CNS11643EUC, "CNS11643EUC", "CNS-11643", nullptr, 0, 68466},
        {ExternalEncoding::CP932, "CP932", "cp932", nullptr, 932, 9027},
        {ExternalEncoding::EUCKR, "EUCKR", "EUC-KR", "EUC-KR", 0, 8998},
        {ExternalEncoding::EUCPkdFmtJapanese, "EUCPkdFmtJapanese", "EUC-J", "EUC-JP", 0, 13821},
        {ExternalEncoding::GB2312, "GB2312", "GB2312", "GB2312", 0, 8998},
        {ExternalEncoding::ISO87JISX0208, "ISO87JISX0208", "JIS_X_0208", nullptr, 0, 8836},
        {ExternalEncoding::ShiftJIS, "ShiftJIS", "Shift-JIS", "Shift_JIS", 0, 8087},
    };
    return all;
}

// `shift` copies of `filler`, then `rest`.
template <typename Sequence>
Sequence Shifted(std::size_t shift, const Sequence& filler, const Sequence& rest) {
    Sequence out;
    for (std::size_t k = 0; k < shift; ++k)
        out.insert(out.end(), filler.begin(), filler.end());
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

Bytes BytesOf(uint32_t number) {
    Bytes out;
    for (int shift = 24; shift >= 0; shift -= 8)
        if (number >> shift != 0 || shift == 0)
            out.push_back(static_cast<unsigned char>(number >> shift));
    return out;
}

// Every well-formed sequence of the grammar, as (bytes, dense code), from the grammar's own
// transition table.
std::vector<std::pair<Bytes, uint32_t>> Sequences(const ByteGrammar& grammar) {
    std::vector<std::pair<Bytes, uint32_t>> out;
    std::vector<std::pair<ByteGrammarState, Bytes>> open = {{ByteGrammarState(), Bytes()}};
    while (!open.empty()) {
        auto [state, prefix] = open.back();
        open.pop_back();
        for (int b = 0; b < 256; ++b) {
            ByteGrammarState next = state;
            uint32_t code = 0;
            Bytes bytes = prefix;
            bytes.push_back(static_cast<unsigned char>(b));
            const int32_t kind = grammar.Step(next, static_cast<unsigned char>(b), code);
            if (kind == ByteGrammar::kFinal) out.emplace_back(bytes, code);
            if (kind == ByteGrammar::kLead) open.emplace_back(next, bytes);
        }
    }
    return out;
}

TEST(DoubleByte, RegisteredWithTheirNamesAndGrammars) {
    for (const Fixture& f : All()) {
        const ExternalEncoding& e = f.encoding();
        EXPECT_EQ(ExternalEncoding::Lookup(f.name), &e) << f.name;
        EXPECT_EQ(ExternalEncoding::Lookup(e.GetTextEncodingID()), &e) << f.name;
        EXPECT_STREQ(e.Name(), f.name);
        if (f.mimeName == nullptr)
            EXPECT_EQ(e.MimeName(), nullptr) << f.name;
        else
            EXPECT_STREQ(e.MimeName(), f.mimeName);
        EXPECT_EQ(e.CodePage(), f.codePage) << f.name;
        EXPECT_EQ(Table(e).Grammar().CountCodes(), f.codes) << f.name;
        EXPECT_TRUE(e.IsBasedOnASCII());
        EXPECT_EQ(e.SubstituteChar(), 0x1A);
    }
    EXPECT_EQ(ExternalEncoding::LookupCodePage(932), &ExternalEncoding::CP932());
    EXPECT_EQ(ExternalEncoding::Lookup("EUC-TW-1992"), &ExternalEncoding::CNS11643EUC());
    EXPECT_EQ(ExternalEncoding::Lookup("x0208"), &ExternalEncoding::ISO87JISX0208());
}

// The coders run on flat tables of their own; they must give what the hooks give, on every
// code of the grammar decoded in one run and every unit encoded in one run.
TEST(DoubleByte, CodersAgreeWithTheTablesOnEveryCodeAndUnit) {
    for (const Fixture& f : All()) {
        const TableDrivenEncoding& e = Table(f.encoding());
        Bytes all;
        Trace expected;
        for (const auto& [bytes, code] : Sequences(e.Grammar())) {
            all.insert(all.end(), bytes.begin(), bytes.end());
            ky_wchar unit = 0;
            expected.push_back(e.CodeToUnicode(code, unit) ? unit : Problem(kNoCharacterDefined));
        }
        EXPECT_EQ(test::Decode(e, all), expected) << f.name;

        Units units;
        Bytes expectedBytes;
        Trace expectedEncode;
        for (uint32_t u = 0; u < 0x10000; ++u) {
            units.push_back(static_cast<ky_wchar>(u));
            uint32_t number = 0;
            if (!e.UnicodeToCode(static_cast<ky_wchar>(u), number)) {
                expectedEncode.push_back(Problem(kCharacterNotInRepertoire));
                continue;
            }
            for (unsigned char b : BytesOf(number))
                expectedEncode.push_back(b);
        }
        EXPECT_EQ(test::Encode(e, units), expectedEncode) << f.name;
    }
}

// The flat loops look up a block's codes together (in lanes of a vector where the CPU has
// them): every two-byte code and every unit, shifted by one-byte codes through every place of
// a 64-byte block and of a 32-unit step, gives what the hooks give.
TEST(DoubleByte, EveryCodeAndUnitInEveryPlaceOfABlock) {
    for (const Fixture& f : All()) {
        const TableDrivenEncoding& e = Table(f.encoding());
        Bytes codes;
        Trace units;
        for (const auto& [bytes, code] : Sequences(e.Grammar())) {
            ky_wchar unit = 0;
            if (bytes.size() != 2 || !e.CodeToUnicode(code, unit)) continue;
            codes.insert(codes.end(), bytes.begin(), bytes.end());
            units.push_back(unit);
        }
        // Bare JIS X 0208 has no one-byte codes to shift with (nor blocks of them to look up).
        const Trace filler = test::Decode(e, Bytes{'A'});
        const bool oneByte = filler.size() == 1 && filler[0] >= 0;
        for (std::size_t shift = 0; shift < (oneByte ? 64u : 1u); ++shift) {
            const Bytes bytes = Shifted(shift, Bytes{'A'}, codes);
            ASSERT_EQ(test::Decode(e, bytes, 0, bytes.size()), Shifted(shift, filler, units))
                << f.name << " shifted by " << shift;
        }

        // Only units with a code, so that no step of them has to leave the vector.
        Units all;
        Trace encoded;
        for (uint32_t u = 0; u < 0x10000; ++u) {
            uint32_t number = 0;
            if (!e.UnicodeToCode(static_cast<ky_wchar>(u), number)) continue;
            all.push_back(static_cast<ky_wchar>(u));
            for (unsigned char b : BytesOf(number))
                encoded.push_back(b);
        }
        const Trace fillerCode = test::Encode(e, Units{'A'});
        const bool encodable = fillerCode.size() <= 2 && fillerCode[0] >= 0;
        for (std::size_t shift = 0; shift < (encodable ? 32u : 1u); ++shift) {
            const Units input = Shifted(shift, Units{'A'}, all);
            ASSERT_EQ(test::Encode(e, input, 0, 4 * input.size()),
                      Shifted(shift, fillerCode, encoded))
                << f.name << " shifted by " << shift;
        }
    }
}

// A short string is decoded as one last block where the CPU has the vector steps: every
// length up to past two blocks, from a few starting places, of text that mixes one- and
// two-byte codes with broken and unmapped ones, gives what a byte at a time gives, whether it
// ends on a whole code, inside one or on a bad byte.
TEST(DoubleByte, EveryLengthOfAShortStringAsOneConversion) {
    std::mt19937 random(29);
    for (const Fixture& f : All()) {
        const TableDrivenEncoding& e = Table(f.encoding());
        const auto sequences = Sequences(e.Grammar());
        Bytes text;
        while (text.size() < 200) {
            const Bytes& seq = sequences[random() % sequences.size()].first;
            text.insert(text.end(), seq.begin(), seq.end());
            if (random() % 4 == 0)
                text.push_back(static_cast<unsigned char>(0x20 + random() % 0x60));
            if (random() % 41 == 0) text.push_back(static_cast<unsigned char>(random()));
        }
        for (std::size_t from = 0; from < 4; ++from) {
            for (std::size_t length = 0; from + length <= 140; ++length) {
                const Bytes piece(text.begin() + from, text.begin() + from + length);
                ASSERT_EQ(test::Decode(e, piece, 0, length + 1), test::Decode(e, piece, 1))
                    << f.name << " " << test::ByteDump(piece);
            }
        }
    }
}

// Bad input is replaced a block of 64 bytes at a time (its codes gathered where the CPU has
// the vector steps): every byte pair, at both parities and in places that move through the
// blocks, decodes under the default behavior as it does a byte per range.
TEST(DoubleByte, EveryBytePairInABadRunAsAByteAtATime) {
    Bytes all;
    for (uint32_t pair = 0; pair < 0x10000; ++pair) {
        all.push_back(static_cast<unsigned char>(pair >> 8));
        all.push_back(static_cast<unsigned char>(pair));
    }
    for (const Fixture& f : All()) {
        const ExternalEncoding& e = f.encoding();
        for (std::size_t shift = 0; shift < 3; ++shift) {
            const Bytes bytes(all.begin() + static_cast<std::ptrdiff_t>(shift), all.end());
            ASSERT_EQ(testing::DecodeThroughSource(e, bytes, 0),
                      testing::DecodeThroughSource(e, bytes, 1))
                << f.name << " from byte " << shift;
        }
    }
}

// The flat loops take blocks of codes at a time and must hand a block with anything they
// cannot answer back to the exact loop at the right place: a run of two-byte codes with a
// one-byte code, a broken pair or an unencodable unit at every place of it gives what a byte or
// a unit at a time gives, and what the tables give.
TEST(DoubleByte, EveryPlaceOfARunForOneByteCodesAndProblems) {
    for (const Fixture& f : All()) {
        const TableDrivenEncoding& e = Table(f.encoding());
        std::vector<std::pair<Bytes, ky_wchar>> pairs;
        for (const auto& [bytes, code] : Sequences(e.Grammar())) {
            ky_wchar unit = 0;
            if (bytes.size() == 2 && e.CodeToUnicode(code, unit)) pairs.emplace_back(bytes, unit);
        }
        ASSERT_GE(pairs.size(), 100u) << f.name;
        ky_wchar unencodable = 0x100;
        for (uint32_t number = 0; e.UnicodeToCode(unencodable, number);)
            ++unencodable;
        constexpr std::size_t kRun = 100;
        const Bytes broken = {pairs[0].first[0], '"'};
        for (std::size_t place = 0; place <= kRun; ++place) {
            for (const Bytes& odd : {Bytes{'A'}, broken}) {
                Bytes bytes;
                for (std::size_t k = 0; k < kRun; ++k) {
                    if (k == place) bytes.insert(bytes.end(), odd.begin(), odd.end());
                    const Bytes& code = pairs[(k * 37) % pairs.size()].first;
                    bytes.insert(bytes.end(), code.begin(), code.end());
                }
                EXPECT_EQ(test::Decode(e, bytes), test::Decode(e, bytes, 1))
                    << f.name << " byte " << int(odd.back()) << " at code " << place;
            }
            for (ky_wchar odd : {ky_wchar('A'), unencodable}) {
                Units units;
                Trace expected;
                for (std::size_t k = 0; k <= kRun; ++k) {
                    const ky_wchar unit = k == place ? odd : pairs[(k * 37) % pairs.size()].second;
                    units.push_back(unit);
                    uint32_t number = 0;
                    if (!e.UnicodeToCode(unit, number)) {
                        expected.push_back(Problem(kCharacterNotInRepertoire));
                        continue;
                    }
                    for (unsigned char b : BytesOf(number))
                        expected.push_back(b);
                }
                EXPECT_EQ(test::Encode(e, units), expected)
                    << f.name << " unit " << int(odd) << " at " << place;
            }
        }
    }
}

// Every byte after every lead byte: a byte the lead's state does not take is one problem for
// the lead, and is then read afresh; a lead into a further state waits for more.
TEST(DoubleByte, EveryLeadByteWithEveryFollowingByte) {
    for (const Fixture& f : All()) {
        const TableDrivenEncoding& e = Table(f.encoding());
        const ByteGrammar& g = e.Grammar();
        for (int lead = 0; lead < 256; ++lead) {
            if (!g.IsLeadByte(static_cast<unsigned char>(lead))) continue;
            for (int next = 0; next < 256; ++next) {
                const Bytes input = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(next)};
                ByteGrammarState state;
                uint32_t code = 0;
                g.Step(state, input[0], code);
                const int32_t kind = g.Step(state, input[1], code);
                Trace expected;
                if (kind == ByteGrammar::kFinal) {
                    ky_wchar unit = 0;
                    expected = {e.CodeToUnicode(code, unit) ? unit : Problem(kNoCharacterDefined)};
                } else if (kind == ByteGrammar::kLead) {
                    expected = {Problem(kIllegalByteSequence)};  // cut off by the end
                } else {
                    expected = {Problem(kIllegalByteSequence)};
                    const Trace alone = test::Decode(e, Bytes{input[1]});
                    expected.insert(expected.end(), alone.begin(), alone.end());
                }
                ASSERT_EQ(test::Decode(e, input), expected)
                    << f.name << " " << test::ByteDump(input);
            }
        }
    }
}

// A reference implementation of one of the tables: glibc iconv or ICU, under its own name.
struct Peer {
    ExternalEncoding& (*encoding)();
    const char* library;
    const char* name;

    bool Usable() const {
        return library == std::string("iconv") ? test::IconvConverter("UTF-16LE", name).Usable()
                                               : test::IcuKnows(name);
    }
    std::optional<Units> Decode(const Bytes& bytes) const {
        return library == std::string("iconv") ? test::IconvDecode(name, bytes)
                                               : test::IcuDecode(name, bytes);
    }
    std::optional<Bytes> Encode(const Units& units) const {
        return library == std::string("iconv") ? test::IconvEncode(name, units)
                                               : test::IcuEncode(name, units);
    }
};

// Neither library has a peer for CNS 11643-1986 or for bare JIS X 0208, and the CNS 11643-1992
// tables of both (EUC-TW, ICU's ibm-964) follow other editions of the mapping.
const std::vector<Peer>& Peers() {
    static const std::vector<Peer> peers = {
        {ExternalEncoding::Big5, "iconv", "BIG5"},
        {ExternalEncoding::CP932, "iconv", "CP932"},
        {ExternalEncoding::EUCKR, "iconv", "EUC-KR"},
        {ExternalEncoding::EUCPkdFmtJapanese, "iconv", "EUC-JP"},
        {ExternalEncoding::GB2312, "iconv", "EUC-CN"},
        {ExternalEncoding::ShiftJIS, "iconv", "SHIFT_JIS"},
        {ExternalEncoding::Big5, "ICU", "Big5"},
        {ExternalEncoding::CP932, "ICU", "windows-932"},
        {ExternalEncoding::EUCKR, "ICU", "EUC-KR"},
        {ExternalEncoding::EUCPkdFmtJapanese, "ICU", "EUC-JP"},
        {ExternalEncoding::GB2312, "ICU", "GB2312"},
        {ExternalEncoding::ShiftJIS, "ICU", "Shift_JIS"},
    };
    return peers;
}

enum Direction { kDecode, kEncode };
enum Difference { kOtherValue, kOnlyPeer, kOnlyOurs };

// The known differences from the peers, all in one place: within [first, last] (codes as
// big-endian numbers when decoding, units when encoding) exactly `count` codes or units differ
// in that way. U+001A, which has no code here (0x1A is the encode tables' sentinel), is left
// out.
struct KnownDifference {
    const char* peer;  // "<library> <name>"
    Direction direction;
    Difference difference;
    uint32_t first;
    uint32_t last;
    int count;
};

const std::vector<KnownDifference>& KnownDifferences() {
    static const std::vector<KnownDifference> known = {
        {"iconv BIG5", kDecode, kOtherValue, 0xA145, 0xA247,
         11},  // glibc's symbol choices and its reading of the kana row
        {"iconv BIG5", kDecode, kOtherValue, 0xC6A1, 0xC7FC,
         249},  // glibc's symbol choices and its reading of the kana row
        {"iconv BIG5", kDecode, kOnlyPeer, 0x80, 0x80,
         1},  // glibc's ETEN extensions and its C1 byte; here no character
        {"iconv BIG5", kDecode, kOnlyPeer, 0xA15A, 0xA3E1,
         8},  // glibc's ETEN extensions and its C1 byte; here no character
        {"iconv BIG5", kDecode, kOnlyPeer, 0xC7FD, 0xC8FE,
         159},  // glibc's ETEN extensions and its C1 byte; here no character
        {"iconv BIG5", kDecode, kOnlyPeer, 0xF9D6, 0xF9FE,
         41},  // glibc's ETEN extensions and its C1 byte; here no character
        {"iconv BIG5", kEncode, kOtherValue, 0xFF0F, 0xFF3C,
         2},  // glibc's choice of code for the full-width solidi
        {"iconv BIG5", kEncode, kOnlyOurs, 0xA2, 0xA5,
         3},  // characters of the library's symbol choices and kana row
        {"iconv BIG5", kEncode, kOnlyOurs, 0x401, 0x451,
         56},  // characters of the library's symbol choices and kana row
        {"iconv BIG5", kEncode, kOnlyOurs, 0x2022, 0x223C,
         3},  // characters of the library's symbol choices and kana row
        {"iconv BIG5", kEncode, kOnlyOurs, 0x2460, 0x2641,
         22},  // characters of the library's symbol choices and kana row
        {"iconv BIG5", kEncode, kOnlyOurs, 0x3005, 0x30FE,
         173},  // characters of the library's symbol choices and kana row
        {"iconv BIG5", kEncode, kOnlyOurs, 0xFF64, 0xFF64,
         1},  // characters of the library's symbol choices and kana row
        {"iconv BIG5", kEncode, kOnlyPeer, 0x80, 0xAF,
         2},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x2CD, 0x2CD,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x2027, 0x2299,
         5},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x2551, 0x2593,
         27},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x58BB, 0x58BB,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x5AFA, 0x5AFA,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x6052, 0x6052,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x7881, 0x7881,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x7CA7, 0x7CA7,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x88CF, 0x88CF,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0x92B9, 0x92B9,
         1},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0xF6B1, 0xF848,
         408},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv BIG5", kEncode, kOnlyPeer, 0xFE51, 0xFFE5,
         7},  // glibc's ETEN extensions, compatibility forms and C1 controls
        {"iconv CP932", kEncode, kOtherValue, 0x2170, 0x2179,
         10},  // glibc prefers the IBM extension codes; the library writes the lowest code
        {"iconv CP932", kEncode, kOtherValue, 0x4E28, 0x7FA1,
         219},  // glibc prefers the IBM extension codes; the library writes the lowest code
        {"iconv CP932", kEncode, kOtherValue, 0x8301, 0x85B0,
         12},  // glibc prefers the IBM extension codes; the library writes the lowest code
        {"iconv CP932", kEncode, kOtherValue, 0x8807, 0x9ED1,
         95},  // glibc prefers the IBM extension codes; the library writes the lowest code
        {"iconv CP932", kEncode, kOtherValue, 0xF929, 0xFA2D,
         34},  // glibc prefers the IBM extension codes; the library writes the lowest code
        {"iconv CP932", kEncode, kOtherValue, 0xFF02, 0xFFE4,
         3},  // glibc prefers the IBM extension codes; the library writes the lowest code
        {"iconv CP932", kEncode, kOnlyPeer, 0xA2, 0xAC,
         4},  // glibc's best-fit encodings and user-defined area
        {"iconv CP932", kEncode, kOnlyPeer, 0x2014, 0x2212,
         4},  // glibc's best-fit encodings and user-defined area
        {"iconv CP932", kEncode, kOnlyPeer, 0x301C, 0x301C,
         1},  // glibc's best-fit encodings and user-defined area
        {"iconv CP932", kEncode, kOnlyPeer, 0xE000, 0xE757,
         1880},  // glibc's best-fit encodings and user-defined area
        {"iconv EUC-KR", kDecode, kOtherValue, 0xA1A4, 0xA2C1, 10},  // the library's symbol choices
        {"iconv EUC-KR", kDecode, kOnlyPeer, 0x80, 0x9F,
         32},  // glibc's C1 bytes and the 1998 additions (euro, registered, 0xA2E8)
        {"iconv EUC-KR", kDecode, kOnlyPeer, 0xA2E6, 0xA2E8,
         3},  // glibc's C1 bytes and the 1998 additions (euro, registered, 0xA2E8)
        {"iconv EUC-KR", kEncode, kOtherValue, 0xFF5E, 0xFF5E, 1},  // the library's symbol choices
        {"iconv EUC-KR", kEncode, kOnlyOurs, 0xAB, 0xBB, 2},        // the library's symbol choices
        {"iconv EUC-KR", kEncode, kOnlyOurs, 0x2DC, 0x2DC, 1},      // the library's symbol choices
        {"iconv EUC-KR", kEncode, kOnlyOurs, 0x2013, 0x2016, 3},    // the library's symbol choices
        {"iconv EUC-KR", kEncode, kOnlyOurs, 0x2236, 0x2236, 1},    // the library's symbol choices
        {"iconv EUC-KR", kEncode, kOnlyOurs, 0x25C9, 0x25C9, 1},    // the library's symbol choices
        {"iconv EUC-KR", kEncode, kOnlyOurs, 0x30FB, 0x30FB, 1},    // the library's symbol choices
        {"iconv EUC-KR", kEncode, kOnlyPeer, 0x80, 0xB7,
         35},  // glibc's C1 controls and its characters of the symbol choices
        {"iconv EUC-KR", kEncode, kOnlyPeer, 0x2D0, 0x2D0,
         1},  // glibc's C1 controls and its characters of the symbol choices
        {"iconv EUC-KR", kEncode, kOnlyPeer, 0x2015, 0x2299,
         8},  // glibc's C1 controls and its characters of the symbol choices
        {"iconv EUC-KR", kEncode, kOnlyPeer, 0x327E, 0x327E,
         1},  // glibc's C1 controls and its characters of the symbol choices
        {"iconv EUC-JP", kDecode, kOtherValue, 0x5C, 0x7E,
         2},  // JIS X 0201 Roman, and the reverse solidus and tilde codes
        {"iconv EUC-JP", kDecode, kOtherValue, 0xA1C0, 0xA1C0,
         1},  // JIS X 0201 Roman, and the reverse solidus and tilde codes
        {"iconv EUC-JP", kDecode, kOtherValue, 0x8FA2B7, 0x8FA2B7,
         1},  // JIS X 0201 Roman, and the reverse solidus and tilde codes
        {"iconv EUC-JP", kEncode, kOtherValue, 0x5C, 0x7E,
         2},  // JIS X 0201 Roman, and the reverse solidus and tilde codes
        {"iconv EUC-JP", kEncode, kOnlyPeer, 0x80, 0x9F,
         30},  // glibc's C1 controls; the full-width forms it gives 0xA1C0 and 0x8FA2B7
        {"iconv EUC-JP", kEncode, kOnlyPeer, 0xFF3C, 0xFF5E,
         2},  // glibc's C1 controls; the full-width forms it gives 0xA1C0 and 0x8FA2B7
        {"iconv EUC-CN", kDecode, kOtherValue, 0xA1AC, 0xA1AC, 1},  // 0xA1AC is U+2225 here
        {"iconv EUC-CN", kEncode, kOnlyPeer, 0x2016, 0x2016, 1},    // U+2016 has no code here
        {"iconv SHIFT_JIS", kDecode, kOtherValue, 0x815F, 0x815F,
         1},  // 0x815F is the reverse solidus here
        {"iconv SHIFT_JIS", kEncode, kOtherValue, 0x5C, 0x5C, 1},  // U+005C is 0x815F here
        {"iconv SHIFT_JIS", kEncode, kOnlyPeer, 0xFF3C, 0xFFE2,
         4},  // glibc gives the full-width forms codes
        // ICU's tables are vendor tables (windows-950, IBM 943, 970, 1383 and 33722).
        {"ICU Big5", kDecode, kOnlyPeer, 0x80, 0xFF,
         2},  // ICU's table has a character here (vendor or user-defined rows, C1 bytes)
        {"ICU Big5", kDecode, kOnlyPeer, 0x8140, 0xA3E1, 5032},
        {"ICU Big5", kDecode, kOnlyPeer, 0xC7FD, 0xC8FE, 159},
        {"ICU Big5", kDecode, kOnlyPeer, 0xF9D6, 0xFEFE, 826},
        {"ICU Big5", kDecode, kOtherValue, 0xA145, 0xA247,
         11},  // ICU's vendor table chooses another character
        {"ICU Big5", kDecode, kOtherValue, 0xC6A1, 0xC7FC, 249},
        {"ICU Big5", kEncode, kOnlyOurs, 0xA2, 0x451, 59},  // ICU's table has no code for it
        {"ICU Big5", kEncode, kOnlyOurs, 0x2022, 0x2641, 25},
        {"ICU Big5", kEncode, kOnlyOurs, 0x3005, 0x30FE, 173},
        {"ICU Big5", kEncode, kOnlyOurs, 0xFF64, 0xFF64, 1},
        {"ICU Big5", kEncode, kOnlyPeer, 0x80, 0x2CD,
         3},  // ICU's table has a code for it (vendor, user-defined or compatibility)
        {"ICU Big5", kEncode, kOnlyPeer, 0x2027, 0x2593, 32},
        {"ICU Big5", kEncode, kOnlyPeer, 0x58BB, 0x5AFA, 2},
        {"ICU Big5", kEncode, kOnlyPeer, 0x6052, 0x6052, 1},
        {"ICU Big5", kEncode, kOnlyPeer, 0x7881, 0x7881, 1},
        {"ICU Big5", kEncode, kOnlyPeer, 0x7CA7, 0x7CA7, 1},
        {"ICU Big5", kEncode, kOnlyPeer, 0x88CF, 0x88CF, 1},
        {"ICU Big5", kEncode, kOnlyPeer, 0x92B9, 0x92B9, 1},
        {"ICU Big5", kEncode, kOnlyPeer, 0xE000, 0xF8F8, 6218},
        {"ICU Big5", kEncode, kOnlyPeer, 0xFE51, 0xFFE5, 7},
        {"ICU Big5", kEncode, kOtherValue, 0x2550, 0x256A,
         4},  // ICU's vendor table chooses another code
        {"ICU Big5", kEncode, kOtherValue, 0xFF0F, 0xFF3C, 2},
        {"ICU EUC-JP", kDecode, kOtherValue, 0x5C, 0x7E,
         2},  // ICU's vendor table chooses another character
        {"ICU EUC-JP", kDecode, kOtherValue, 0xA1C0, 0xA2CC, 7},
        {"ICU EUC-JP", kDecode, kOtherValue, 0x8FA2B7, 0x8FA2B7, 1},
        {"ICU EUC-JP", kEncode, kOnlyOurs, 0xA2, 0xAC, 5},  // ICU's table has no code for it
        {"ICU EUC-JP", kEncode, kOnlyOurs, 0x2016, 0x2212, 3},
        {"ICU EUC-JP", kEncode, kOnlyOurs, 0x301C, 0x301C, 1},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x80, 0x9F,
         30},  // ICU's table has a code for it (vendor, user-defined or compatibility)
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x2121, 0x2473, 46},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x301D, 0x33CD, 38},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x4EFC, 0x6120, 14},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x654E, 0x70BB, 10},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x7501, 0x7DD6, 7},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x8362, 0x9115, 8},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0x9592, 0x9ED1, 8},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0xF929, 0xFA2D, 34},
        {"ICU EUC-JP", kEncode, kOnlyPeer, 0xFF02, 0xFFE4, 9},
        {"ICU EUC-JP", kEncode, kOtherValue, 0x5C, 0x7E,
         2},  // ICU's vendor table chooses another code
        {"ICU EUC-JP", kEncode, kOtherValue, 0x2116, 0x2116, 1},
        {"ICU EUC-JP", kEncode, kOtherValue, 0x4E28, 0x9E19, 279},
        {"ICU EUC-KR", kDecode, kOnlyPeer, 0x80, 0x9F,
         30},  // ICU's table has a character here (vendor or user-defined rows, C1 bytes)
        {"ICU EUC-KR", kDecode, kOnlyPeer, 0xC9A1, 0xC9FE, 94},
        {"ICU EUC-KR", kDecode, kOnlyPeer, 0xFEA1, 0xFEFE, 94},
        {"ICU EUC-KR", kDecode, kOtherValue, 0xA1A4, 0xA2C1,
         10},  // ICU's vendor table chooses another character
        {"ICU EUC-KR", kEncode, kOnlyOurs, 0xAB, 0x2DC, 3},  // ICU's table has no code for it
        {"ICU EUC-KR", kEncode, kOnlyOurs, 0x2013, 0x25C9, 5},
        {"ICU EUC-KR", kEncode, kOnlyOurs, 0x30FB, 0x30FB, 1},
        {"ICU EUC-KR", kEncode, kOnlyPeer, 0x80, 0x2D0,
         33},  // ICU's table has a code for it (vendor, user-defined or compatibility)
        {"ICU EUC-KR", kEncode, kOnlyPeer, 0x2015, 0x2299, 6},
        {"ICU EUC-KR", kEncode, kOnlyPeer, 0xE000, 0xE0BB, 188},
        {"ICU EUC-KR", kEncode, kOtherValue, 0xFF5E, 0xFF5E,
         1},  // ICU's vendor table chooses another code
        {"ICU GB2312", kDecode, kOnlyPeer, 0x80, 0x9F,
         30},  // ICU's table has a character here (vendor or user-defined rows, C1 bytes)
        {"ICU GB2312", kDecode, kOnlyPeer, 0xA2A1, 0xAFFE, 728},
        {"ICU GB2312", kDecode, kOnlyPeer, 0xD7FA, 0xD7FE, 5},
        {"ICU GB2312", kDecode, kOnlyPeer, 0xF8A1, 0xFEFE, 658},
        {"ICU GB2312", kDecode, kOtherValue, 0xA1AC, 0xA3A7,
         2},  // ICU's vendor table chooses another character
        {"ICU GB2312", kEncode, kOnlyPeer, 0x80, 0xB4,
         31},  // ICU's table has a code for it (vendor, user-defined or compatibility)
        {"ICU GB2312", kEncode, kOnlyPeer, 0x2010, 0x2179, 14},
        {"ICU GB2312", kEncode, kOnlyPeer, 0x25BC, 0x25BD, 2},
        {"ICU GB2312", kEncode, kOnlyPeer, 0x3006, 0x3231, 11},
        {"ICU GB2312", kEncode, kOnlyPeer, 0xE000, 0xE54F, 1360},
        {"ICU GB2312", kEncode, kOnlyPeer, 0xF83D, 0xF83E, 2},
        {"ICU GB2312", kEncode, kOnlyPeer, 0xFFE2, 0xFFE4, 2},
        {"ICU GB2312", kEncode, kOtherValue, 0xFF07, 0xFF07,
         1},  // ICU's vendor table chooses another code
        {"ICU Shift_JIS", kDecode, kOnlyPeer, 0x8740, 0x879C,
         83},  // ICU's table has a character here (vendor or user-defined rows, C1 bytes)
        {"ICU Shift_JIS", kDecode, kOtherValue, 0x1A, 0x7F,
         5},  // ICU's vendor table chooses another character
        {"ICU Shift_JIS", kDecode, kOtherValue, 0x815F, 0x81CA, 7},
        {"ICU Shift_JIS", kEncode, kOnlyOurs, 0xA2, 0xAC, 4},  // ICU's table has no code for it
        {"ICU Shift_JIS", kEncode, kOnlyOurs, 0x2016, 0x2212, 3},
        {"ICU Shift_JIS", kEncode, kOnlyOurs, 0x301C, 0x301C, 1},
        {"ICU Shift_JIS", kEncode, kOnlyPeer, 0x2116, 0x2473,
         47},  // ICU's table has a code for it (vendor, user-defined or compatibility)
        {"ICU Shift_JIS", kEncode, kOnlyPeer, 0x301D, 0x33CD, 38},
        {"ICU Shift_JIS", kEncode, kOnlyPeer, 0x4E28, 0x9ED1, 326},
        {"ICU Shift_JIS", kEncode, kOnlyPeer, 0xE000, 0xE757, 1880},
        {"ICU Shift_JIS", kEncode, kOnlyPeer, 0xF86F, 0xFA2D, 35},
        {"ICU Shift_JIS", kEncode, kOnlyPeer, 0xFF02, 0xFFE4, 9},
        {"ICU Shift_JIS", kEncode, kOtherValue, 0x1C, 0x7F,
         3},  // ICU's vendor table chooses another code
        {"ICU windows-932", kDecode, kOtherValue, 0x1A, 0x7F,
         3},  // ICU's vendor table chooses another character
        {"ICU windows-932", kEncode, kOnlyPeer, 0xE000, 0xE757,
         1880},  // ICU's table has a code for it (vendor, user-defined or compatibility)
        {"ICU windows-932", kEncode, kOnlyPeer, 0xF86F, 0xF86F, 1},
        {"ICU windows-932", kEncode, kOtherValue, 0x1C, 0x7F,
         2},  // ICU's vendor table chooses another code
        {"ICU windows-932", kEncode, kOtherValue, 0x2170, 0x2179, 10},
        {"ICU windows-932", kEncode, kOtherValue, 0x4E28, 0x9ED1, 326},
        {"ICU windows-932", kEncode, kOtherValue, 0xF929, 0xFA2D, 34},
        {"ICU windows-932", kEncode, kOtherValue, 0xFF02, 0xFFE4, 3},
    };
    return known;
}

int32_t LibraryDecodes(const ExternalEncoding& e, const Bytes& bytes) {
    const Trace t = test::Decode(e, bytes);
    return t.size() == 1 && t[0] >= 0 ? static_cast<int32_t>(t[0]) : -1;
}

struct Tally {
    std::map<const KnownDifference*, int> counts;
    std::vector<std::string> unexplained;

    void Add(const std::string& peer, Direction direction, uint32_t key, int64_t ours,
             int64_t theirs) {
        if (ours == theirs) return;
        const Difference kind = ours < 0 ? kOnlyPeer : theirs < 0 ? kOnlyOurs : kOtherValue;
        for (const KnownDifference& k : KnownDifferences()) {
            if (peer == k.peer && k.direction == direction && k.difference == kind &&
                k.first <= key && key <= k.last) {
                ++counts[&k];
                return;
            }
        }
        std::ostringstream s;
        s << peer << (direction == kDecode ? " decode " : " encode ") << std::hex << key
          << ": ours " << ours << ", theirs " << theirs;
        unexplained.push_back(s.str());
    }
};

// Every code of the grammar decoded and every unit encoded, by the library and by each peer.
TEST(DoubleByte, AgreesWithIconvAndIcuOnEveryCodeAndUnit) {
    Tally tally;
    std::set<std::string> compared;
    for (const Peer& peer : Peers()) {
        const std::string label = std::string(peer.library) + " " + peer.name;
        if (!peer.Usable()) {
            std::printf("skipped: %s is not available here\n", label.c_str());
            continue;
        }
        compared.insert(label);
        const TableDrivenEncoding& e = Table(peer.encoding());
        for (const auto& [bytes, code] : Sequences(e.Grammar())) {
            const auto theirs = peer.Decode(bytes);
            uint32_t number = 0;
            for (unsigned char b : bytes)
                number = number << 8 | b;
            tally.Add(label, kDecode, number, LibraryDecodes(e, bytes),
                      theirs && theirs->size() == 1 ? (*theirs)[0] : -1);
        }
        for (uint32_t u = 0; u < 0x10000; ++u) {
            if ((u >= 0xD800 && u < 0xE000) || u == 0x1A) continue;
            const auto theirs = peer.Encode(Units{static_cast<ky_wchar>(u)});
            int64_t expected = -1;
            if (theirs && !theirs->empty()) {
                expected = 0;
                for (unsigned char b : *theirs)
                    expected = expected << 8 | b;
            }
            const Trace ours = test::Encode(e, Units{static_cast<ky_wchar>(u)});
            int64_t number = ours.empty() || ours[0] < 0 ? -1 : 0;
            for (int64_t b : ours)
                if (b >= 0) number = number << 8 | b;
            tally.Add(label, kEncode, u, number, expected);
        }
    }
    // With no peer at all (a cross sysroot without iconv's modules or ICU) nothing was compared.
    if (compared.empty()) GTEST_SKIP() << "neither iconv nor ICU knows any of these encodings here";
    for (const std::string& line : tally.unexplained)
        ADD_FAILURE() << "unexplained difference: " << line;
    for (const KnownDifference& k : KnownDifferences()) {
        if (compared.count(k.peer) == 0) continue;
        EXPECT_EQ(tally.counts[&k], k.count)
            << k.peer << " " << std::hex << k.first << "-" << k.last;
    }
}

// The entries that do not survive a round trip, as the generator lists them: "<encoding>
// decode <bytes>" and "<encoding> encode U+<unit>".
std::set<std::string> OneWayEntries() {
    std::string path = __FILE__;
    path = path.substr(0, path.find_last_of('/')) + "/data/double_byte_one_way.txt";
    std::ifstream file(path);
    std::set<std::string> entries;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string encoding, direction, key;
        fields >> encoding >> direction >> key;
        entries.insert(encoding + " " + direction + " " + key);
    }
    return entries;
}

std::string Hex(uint32_t value) {
    std::ostringstream s;
    s << std::uppercase << std::hex << value;
    return s.str();
}

TEST(DoubleByte, EveryMappedCodeRoundTripsUnlessListedOneWay) {
    const std::set<std::string> listed = OneWayEntries();
    ASSERT_FALSE(listed.empty()) << "double_byte_one_way.txt not found next to this test";
    std::set<std::string> found;
    for (const Fixture& f : All()) {
        const TableDrivenEncoding& e = Table(f.encoding());
        for (const auto& [bytes, code] : Sequences(e.Grammar())) {
            ky_wchar unit = 0;
            if (!e.CodeToUnicode(code, unit)) continue;
            uint32_t number = 0;
            for (unsigned char b : bytes)
                number = number << 8 | b;
            uint32_t back = 0;
            if (!e.UnicodeToCode(unit, back) || back != number)
                found.insert(std::string(f.key) + " decode " + Hex(number));
        }
        for (uint32_t u = 0; u < 0x10000; ++u) {
            uint32_t number = 0;
            if (!e.UnicodeToCode(static_cast<ky_wchar>(u), number)) continue;
            uint32_t code = 0;
            ky_wchar unit = 0;
            const Bytes bytes = BytesOf(number);
            if (e.Grammar().IndexOfSequence(bytes.data(), bytes.data() + bytes.size(), code) !=
                    bytes.size() ||
                !e.CodeToUnicode(code, unit) || unit != u) {
                std::string name = test::UnitName(u);
                found.insert(std::string(f.key) + " encode " + name);
            }
        }
    }
    std::vector<std::string> missing, extra;
    for (const std::string& entry : found)
        if (!listed.count(entry)) missing.push_back(entry);
    for (const std::string& entry : listed)
        if (!found.count(entry)) extra.push_back(entry);
    EXPECT_TRUE(missing.empty()) << missing.size() << " one-way entries not listed, first "
                                 << missing.front();
    EXPECT_TRUE(extra.empty()) << extra.size() << " listed entries that round-trip, first "
                               << extra.front();
}

struct Case {
    ExternalEncoding& (*encoding)();
    Bytes bytes;
    Trace decoded;
};

constexpr int64_t kIllegal = test::kProblem - kIllegalByteSequence;
constexpr int64_t kNoChar = test::kProblem - kNoCharacterDefined;

TEST(DoubleByte, DecodesTheChoicesOfEachTable) {
    const std::vector<Case> cases = {
        {ExternalEncoding::Big5, {0xA4, 0x40}, {0x4E00}},
        {ExternalEncoding::Big5, {0xA1, 0xC3}, {kNoChar}},
        {ExternalEncoding::Big5, {0xA1, 0x7F}, {kIllegal, 0x7F}},
        {ExternalEncoding::Big5, {0x80, 0xFF}, {kNoChar, kNoChar}},
        {ExternalEncoding::Big5, {0xC6, 0xA1, 0xC7, 0xFC}, {0x30FE, 0x247D}},
        {ExternalEncoding::EUCKR, {0xB0, 0xA1, 0xB4, 0xD3}, {0xAC00, 0xB2D2}},
        {ExternalEncoding::EUCKR, {0xA2, 0xE6, 0x9F}, {kNoChar, kNoChar}},
        {ExternalEncoding::GB2312, {0xA1, 0xAC, 0xA1, 0xCE}, {0x2225, 0x2225}},
        {ExternalEncoding::GB2312, {0xA1, 0xA0}, {kIllegal, kNoChar}},
        {ExternalEncoding::EUCPkdFmtJapanese, {0x8E, 0xB1, 0x8F, 0xA2, 0xB7}, {0xFF71, 0x7E}},
        {ExternalEncoding::EUCPkdFmtJapanese, {0x8F, 0xA1, 0x41}, {kIllegal, kIllegal, 0x41}},
        {ExternalEncoding::EUCPkdFmtJapanese, {0xA9, 0xA1}, {kIllegal, kIllegal}},
        {ExternalEncoding::EUCPkdFmtJapanese, {0x5C, 0x7E}, {0xA5, 0x203E}},
        {ExternalEncoding::ShiftJIS, {0x87, 0x40, 0x81, 0x5F}, {kNoChar, 0x5C}},
        {ExternalEncoding::ShiftJIS, {0xFA, 0x40}, {kIllegal, 0x40}},
        {ExternalEncoding::CP932, {0x87, 0x40, 0xFA, 0x40, 0x81, 0x5F}, {0x2460, 0x2170, 0xFF3C}},
        {ExternalEncoding::CP932, {0xF0, 0x40, 0x80, 0xA0}, {kIllegal, 0x40, kIllegal, kIllegal}},
        {ExternalEncoding::CP932, {0xFC, 0x4C}, {kNoChar}},
        {ExternalEncoding::CNS11643EUC,
         {0x41, 0xA4, 0xC1, 0x8E, 0xA2, 0xA1, 0xA1},
         {0x41, 0x41, 0x4E42}},
        {ExternalEncoding::CNS11643EUC, {0x8E, 0xA8}, {kIllegal, kIllegal}},
        {ExternalEncoding::CNS11643_1986_EUC,
         {0xA4, 0xC1, 0x8E, 0xA1, 0xA4, 0xC1},
         {0xFF21, 0xFF21}},
        {ExternalEncoding::CNS11643_1986_EUC, {0x8E, 0xA3}, {kIllegal, kIllegal}},
        {ExternalEncoding::ISO87JISX0208, {0x30, 0x21, 0x0A}, {0x4E9C, kIllegal}},
        // A lead byte before a quotation mark: one problem, and the mark is kept.
        {ExternalEncoding::ShiftJIS, {0x82, 0x22}, {kIllegal, 0x22}},
        {ExternalEncoding::Big5, {0xA4, 0x22}, {kIllegal, 0x22}},
        {ExternalEncoding::EUCKR, {0xB0, 0x22, 0xB0, 0xA1}, {kIllegal, 0x22, 0xAC00}},
        // The end of the input inside a sequence: reported once, not dropped.
        {ExternalEncoding::ShiftJIS, {0x41, 0x93}, {0x41, kIllegal}},
        {ExternalEncoding::CNS11643EUC, {0x8E, 0xA2, 0xA1}, {kIllegal}},
        {ExternalEncoding::EUCPkdFmtJapanese, {0x8F, 0xB0}, {kIllegal}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::Decode(c.encoding(), c.bytes), c.decoded)
            << c.encoding().Name() << " " << test::ByteDump(c.bytes);
        // One byte at a time gives the same.
        EXPECT_EQ(test::Decode(c.encoding(), c.bytes, 1), c.decoded) << c.encoding().Name();
    }
}

TEST(DoubleByte, EncodesTheChoicesOfEachTable) {
    struct EncodeCase {
        ExternalEncoding& (*encoding)();
        Units units;
        Trace encoded;
    };
    constexpr int64_t kNotIn = test::kProblem - kCharacterNotInRepertoire;
    const std::vector<EncodeCase> cases = {
        {ExternalEncoding::Big5, {0xFFE3, 0x4E00}, {kNotIn, 0xA4, 0x40}},
        {ExternalEncoding::EUCKR, {0xB2D2, 0xAC02}, {0xB4, 0xD3, kNotIn}},
        {ExternalEncoding::GB2312, {0x2225, 0x2016}, {0xA1, 0xCE, kNotIn}},
        {ExternalEncoding::EUCPkdFmtJapanese,
         {0xFF71, 0x5C, 0x7E},
         {0x8E, 0xB1, 0xA1, 0xC0, 0x8F, 0xA2, 0xB7}},
        {ExternalEncoding::ShiftJIS, {0xFFE2, 0x7E, 0xA5, 0x5C}, {kNotIn, 0x7E, 0x5C, 0x81, 0x5F}},
        {ExternalEncoding::CP932, {0xFFE2, 0x2252, 0xE000}, {0x81, 0xCA, 0x81, 0xE0, kNotIn}},
        {ExternalEncoding::CP932,
         {0xA2, 0xA3, 0xAC, 0x2016, 0x2212, 0x301C},
         {kNotIn, kNotIn, kNotIn, kNotIn, kNotIn, kNotIn}},
        {ExternalEncoding::CNS11643EUC,
         {0x41, 0x4E00, 0x4E42, 0x2A},
         {0xA4, 0xC1, 0xA7, 0xA1, 0x8E, 0xA2, 0xA1, 0xA1, 0x2A}},
        {ExternalEncoding::CNS11643_1986_EUC, {0x41}, {0x41}},
        {ExternalEncoding::ISO87JISX0208, {0x4E9C, 0x0A}, {0x30, 0x21, kNotIn}},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(test::Encode(c.encoding(), c.units), c.encoded) << c.encoding().Name();
    for (const Fixture& f : All()) {
        EXPECT_EQ(test::Decode(f.encoding(), Bytes{0x1A}),
                  f.encoding == ExternalEncoding::ISO87JISX0208 ? Trace{kIllegal} : Trace{0x1A})
            << f.name;
        EXPECT_EQ(test::Encode(f.encoding(), Units{0x1A, 0xD800, 0xE000}),
                  (Trace{kNotIn, kNotIn, kNotIn}))
            << f.name;
    }
}

TEST(DoubleByte, ForcedDirectMappingAppliesAtTheStartOfACodeOnly) {
    VarnelBehavior behavior;
    behavior.SetForcedDirectMapping();
    auto decode = [&behavior](ExternalEncoding& e, const Bytes& bytes) {
        test::DecoderPtr decoder = test::MakeDecoder(e);
        decoder->SetBehavior(&behavior);
        return test::Decode(*decoder, bytes);
    };
    auto encode = [&behavior](ExternalEncoding& e, const Units& units) {
        test::EncoderPtr encoder = test::MakeEncoder(e);
        encoder->SetBehavior(&behavior);
        return test::Encode(*encoder, units);
    };
    ExternalEncoding& eucjp = ExternalEncoding::EUCPkdFmtJapanese();
    ExternalEncoding& sjis = ExternalEncoding::ShiftJIS();
    ExternalEncoding& jis = ExternalEncoding::ISO87JISX0208();
    EXPECT_EQ(decode(eucjp, {0x5C, 0x7E, 0xA4, 0xA2}), (Trace{0x5C, 0x7E, 0x3042}));
    EXPECT_EQ(encode(eucjp, {0x5C, 0x7E}), (Trace{0x5C, 0x7E}));
    // A trail byte 0x5C or 0x7E stays part of its code, which decodes as without the set.
    const Trace sjisPairs = test::Decode(sjis, {0x83, 0x5C, 0x83, 0x7E});
    ASSERT_EQ(sjisPairs.size(), 2u);
    EXPECT_EQ(decode(sjis, {0x5C, 0x83, 0x5C, 0x83, 0x7E}),
              (Trace{0x5C, sjisPairs[0], sjisPairs[1]}));
    EXPECT_EQ(encode(sjis, {0x5C, 0x7E, static_cast<ky_wchar>(sjisPairs[0])}),
              (Trace{0x5C, 0x7E, 0x83, 0x5C}));
    const Trace jisPair = test::Decode(jis, {0x21, 0x5C});
    ASSERT_EQ(jisPair.size(), 1u);
    EXPECT_EQ(decode(jis, {0x5C, 0x30, 0x21, 0x21, 0x5C, 0x7E}),
              (Trace{0x5C, 0x4E9C, jisPair[0], 0x7E}));
    // Without the set the tables answer.
    EXPECT_EQ(test::Decode(sjis, {0x5C, 0x7E}), (Trace{0xA5, 0x203E}));
    EXPECT_EQ(test::Encode(eucjp, {0x5C}), (Trace{0xA1, 0xC0}));
}

TEST(DoubleByte, FinishReportsExactlyTheBytesCutOff) {
    for (const auto& [encoding, bytes] : std::vector<std::pair<ExternalEncoding& (*)(), Bytes>>{
             {ExternalEncoding::ShiftJIS, {0x93}},
             {ExternalEncoding::EUCPkdFmtJapanese, {0x8F, 0xB0}},
             {ExternalEncoding::CNS11643EUC, {0x8E, 0xA2, 0xC4}}}) {
        test::DecoderPtr decoder = test::MakeDecoder(encoding());
        Bytes input = {0x41};
        input.insert(input.end(), bytes.begin(), bytes.end());
        const unsigned char* in = input.data();
        ky_wchar units[8];
        ky_wchar* out = units;
        EXPECT_EQ(decoder->Decode(in, input.data() + input.size(), out, units + 8),
                  kInputExhausted);
        EXPECT_EQ(out - units, 1);
        EXPECT_EQ(decoder->Finish(out, units + 8), kIllegalByteSequence);
        const unsigned char* begin = nullptr;
        const unsigned char* end = nullptr;
        decoder->UnfinishedInput(begin, end);
        ASSERT_NE(begin, nullptr);
        EXPECT_EQ(Bytes(begin, end), bytes) << encoding().Name();
        // Reported once.
        EXPECT_EQ(decoder->Finish(out, units + 8), kFinished);
    }
}

// Real-looking text with problems spread through it, in every cutting.
TEST(DoubleByte, SameResultHoweverTheInputIsCut) {
    std::mt19937 random(13);
    for (const Fixture& f : All()) {
        const TableDrivenEncoding& e = Table(f.encoding());
        const auto sequences = Sequences(e.Grammar());
        Bytes bytes;
        Units units;
        while (bytes.size() < 3000) {
            const auto& [seq, code] = sequences[random() % sequences.size()];
            bytes.insert(bytes.end(), seq.begin(), seq.end());
            if (random() % 5 == 0)
                bytes.push_back(static_cast<unsigned char>(0x20 + random() % 0x60));
            if (random() % 97 == 0) bytes.push_back(static_cast<unsigned char>(random()));
            ky_wchar unit = 0;
            if (e.CodeToUnicode(code, unit)) units.push_back(unit);
            if (random() % 89 == 0) units.push_back(static_cast<ky_wchar>(random()));
        }
        bytes.push_back(sequences.back().first[0]);  // ends inside a sequence
        EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(e, bytes)) << f.name;
        EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(e, units)) << f.name;
    }
}

}  // namespace
}  // namespace varnel

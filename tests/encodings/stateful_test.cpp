// ISO-2022-JP, ISO-2022-KR and HZ: the cases that show each encoding's rules and the faults a
// stateful converter is prone to (escapes injected through the text, substitutes inside a
// shifted run, sequences lost at the end or at an escape, bytes swallowed after a tilde,
// text left shifted at the end); every unit encoded from every shift state and decoded
// back; output ranges of every small size; and the same results however the input is cut.
#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encodings/hz_encoding.h>
#include <varnel/encodings/iso2022_encodings.h>
#include <varnel/streams/buffer_sources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/coder_driver.h"
#include "support/iconv_reference.h"
#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

using test::Problem;
using test::Trace;
using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

const int64_t kIllegal = Problem(kIllegalByteSequence);
const int64_t kNoChar = Problem(kNoCharacterDefined);
const int64_t kRefused = Problem(kCharacterNotInRepertoire);

Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Trace T(std::initializer_list<int64_t> items) {
    return Trace(items);
}

// A trace of the bytes alone, as test::Encode records them.
Trace BytesTrace(const std::string& text) {
    Trace trace;
    for (unsigned char byte : text)
        trace.push_back(byte);
    return trace;
}

Trace Join(Trace a, const Trace& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct DecodeCase {
    ExternalEncoding& (*encoding)();
    const char* what;
    std::string bytes;
    Trace expected;
};

TEST(Stateful, DecodesTheirByteForms) {
    using E = ExternalEncoding;
    const std::vector<DecodeCase> cases = {
        {E::ISO2022JP, "kanji then ASCII", "\x1b$B0!\x1b(BA", T({0x4E9C, 'A'})},
        {E::ISO2022JP, "JIS X 0201 Roman", "\x1b(J\\~a", T({0xA5, 0x203E, 'a'})},
        {E::ISO2022JP, "the 1978 designation", "\x1b$@0!", T({0x4E9C})},
        {E::ISO2022JP, "an ESC that starts nothing is text", "\x1b(IA", T({0x1B, '(', 'I', 'A'})},
        {E::ISO2022JP, "two escapes in a row make nothing", "\x1b$B\x1b(BA", T({'A'})},
        {E::ISO2022JP, "ESC ESC", "\x1b\x1b$B0!", T({0x1B, 0x4E9C})},
        {E::ISO2022JP, "an unmapped kanji pair", "\x1b$B\x22\x2F", T({kNoChar})},
        {E::ISO2022JP, "a line end inside kanji is illegal", "\x1b$B0!\n", T({0x4E9C, kIllegal})},
        // Half a kanji before an escape is reported, not paired with the escape's bytes.
        {E::ISO2022JP, "half a kanji cut off by a designation", "\x1b$B0\x1b(BA",
         T({kIllegal, 'A'})},
        {E::ISO2022JP, "half a kanji cut off by a stray ESC",
         "\x1b$B0\x1b"
         "0!",
         T({kIllegal, 0x1B, 0x4E9C})},
        {E::ISO2022JP, "half a kanji at the end", "\x1b$B0!0", T({0x4E9C, kIllegal})},
        {E::ISO2022JP, "an escape cut off at the end", "A\x1b$", T({'A', kIllegal})},
        {E::ISO2022JP, "a lone ESC at the end", "A\x1b", T({'A', kIllegal})},

        {E::ISO2022KR, "bytes before the header", "ab\x0e\x1b", T({'a', 'b', 0x0E, 0x1B})},
        {E::ISO2022KR, "one pair", "\x1b$)C\x0e\x30\x21\x0f.", T({0xAC00, '.'})},
        {E::ISO2022KR, "a header broken off by a byte that continues it elsewhere",
         "\x1b$))C\x0e\x30\x21", T({0x1B, '$', ')', ')', 'C', 0x0E, '0', '!'})},
        {E::ISO2022KR, "a header cut off at the end", "\x1b$)", T({0x1B, '$', ')'})},
        {E::ISO2022KR, "bytes outside pairs", "\x1b$)C\x0e\x30 \x30\x21\x80",
         T({'0', ' ', 0xAC00, 0x80})},
        {E::ISO2022KR, "a pair without a character", "\x1b$)C\x0e\x22\x68\x30\x21",
         T({kNoChar, 0xAC00})},
        {E::ISO2022KR, "a first byte at the end", "\x1b$)C\x0e\x30", T({'0'})},

        {E::HZGB2312, "a pair then ASCII", "~{0!~}A", T({0x554A, 'A'})},
        {E::HZGB2312, "tildes", "~~~{~~~}", T({'~', '~'})},
        {E::HZGB2312, "line continuations", "a~\nb~\r\nc~{0!~\n0!~}",
         T({'a', 'b', 'c', 0x554A, 0x554A})},
        {E::HZGB2312, "space and line ends between pairs", "~{0! 0!\n~}",
         T({0x554A, ' ', 0x554A, '\n'})},
        {E::HZGB2312, "a byte above 0x7F", "\x80~{\xB0\xA1~}", T({kIllegal, kIllegal, kIllegal})},
        // The byte after a tilde that starts nothing is read afresh.
        {E::HZGB2312, "a tilde before a quotation mark", "~\"", T({kIllegal, '"'})},
        {E::HZGB2312, "a first byte cut off by a line end", "~{0\n0!~}",
         T({kIllegal, '\n', 0x554A})},
        {E::HZGB2312, "a first byte at the end", "~{0!0", T({0x554A, kIllegal})},
        {E::HZGB2312, "a tilde at the end", "A~", T({'A', kIllegal})},
        {E::HZGB2312, "an unmapped pair",
         "~{\x22\x6F"
         "0!",
         T({kNoChar, 0x554A})},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(test::Decode(c.encoding(), B(c.bytes)), c.expected) << c.what;
        // Byte by byte, through a one-unit output, the same.
        EXPECT_EQ(test::Decode(c.encoding(), B(c.bytes), 1, 1), c.expected) << c.what;
    }
}

// The sets inside ISO-2022-JP and HZ keep the forced-direct set of the default behavior they
// were made under: 0x5C and 0x7E as themselves after ESC ( J and in lead position after
// ESC $ B, and the GB pairs of HZ through the GB 2312 decoder's own handling of the set.
TEST(Stateful, SetsHonourTheForcedDirectSetTheyWereMadeWith) {
    VarnelBehavior forced;
    forced.SetForcedDirectMapping();
    VarnelBehavior forcedHigh;
    forcedHigh.SetForcedDirectMapping("\xB0");
    VarnelBehavior* const previous = VarnelBehavior::SetDefaultBehavior(forced);
    test::DecoderPtr jp = test::MakeDecoder(ExternalEncoding::ISO2022JP());
    test::DecoderPtr hz = test::MakeDecoder(ExternalEncoding::HZGB2312());
    VarnelBehavior::SetDefaultBehavior(forcedHigh);
    test::DecoderPtr hzHigh = test::MakeDecoder(ExternalEncoding::HZGB2312());
    VarnelBehavior forcedUnits;
    forcedUnits.SetForcedDirectMapping("\x1A\xB0");
    VarnelBehavior::SetDefaultBehavior(forcedUnits);
    test::EncoderPtr jpEncoder = test::MakeEncoder(ExternalEncoding::ISO2022JP());
    VarnelBehavior::SetDefaultBehavior(previous);

    const Bytes jpBytes = B("\x1b(J\\~\x1b$B0!\\0!0\\\x1b(B\\~");
    EXPECT_EQ(test::Decode(*jp, jpBytes), T({'\\', '~', 0x4E9C, '\\', 0x4E9C, 0x79FB, '\\', '~'}));
    // Encoding, ASCII writes U+001A, which it has no code for, and JIS X 0208 writes U+00B0
    // as the byte 0xB0 rather than its pair.
    const Units jpUnits = {'A', 0x1A, 0xB0};
    EXPECT_EQ(test::Encode(*jpEncoder, jpUnits), BytesTrace("A\x1A\x1b$B\xB0\x1b(B"));
    EXPECT_EQ(test::Encode(ExternalEncoding::ISO2022JP(), jpUnits),
              Join(Join(BytesTrace("A"), T({kRefused})), BytesTrace("\x1b$B!k\x1b(B")));
    // GB 2312 sees 0xA1-0xFE only, so the ASCII members of the set change nothing in HZ.
    const Bytes hzBytes = B("~{0!0!~}\\~~");
    EXPECT_EQ(test::Decode(*hz, hzBytes), test::Decode(ExternalEncoding::HZGB2312(), hzBytes));
    // A high member does: 0xB0 leads no pair but stands for U+00B0.
    const Trace high = test::Decode(*hzHigh, B("~{0!~}"));
    EXPECT_NE(high, test::Decode(ExternalEncoding::HZGB2312(), B("~{0!~}")));
    EXPECT_EQ(high.front(), 0xB0);
}

struct EncodeCase {
    ExternalEncoding& (*encoding)();
    const char* what;
    Units units;
    Trace expected;
};

TEST(Stateful, EncodesTheirByteForms) {
    using E = ExternalEncoding;
    const auto jp = BytesTrace;
    const std::vector<EncodeCase> cases = {
        {E::ISO2022JP, "kanji between ASCII", {'A', 0x4E9C, 'B'}, jp("A\x1b$B0!\x1b(BB")},
        {E::ISO2022JP, "Roman then ASCII letters", {0xA5, 'a'}, jp("\x1b(J\\a\x1b(B")},
        {E::ISO2022JP, "backslash after the yen sign", {0xA5, '\\'}, jp("\x1b(J\\\x1b(B\\")},
        {E::ISO2022JP, "tilde after the yen sign", {0xA5, '~'}, jp("\x1b(J\\\x1b(B~")},
        {E::ISO2022JP, "ends in ASCII", {0x4E9C}, jp("\x1b$B0!\x1b(B")},
        // Units that would be read as an escape, and units no set holds, are refused in
        // ASCII: no designation is written for them.
        {E::ISO2022JP,
         "a raw ESC",
         {'A', 0x1B, '$', 'B', '1', '2'},
         Join(Join(jp("A"), T({kRefused})), jp("$B12"))},
        {E::ISO2022JP,
         "halfwidth katakana",
         {'A', 0xFF71, 'B'},
         Join(Join(jp("A"), T({kRefused})), jp("B"))},
        {E::ISO2022JP,
         "a unit without a code inside kanji",
         {0x4E9C, 0xAC00, 0x4E9C},
         Join(Join(jp("\x1b$B0!\x1b(B"), T({kRefused})), jp("\x1b$B0!\x1b(B"))},

        {E::ISO2022KR, "ASCII lines get no header", {'a', 'b', '\r', '\n'}, jp("ab\r\n")},
        {E::ISO2022KR,
         "the header before the first Korean line",
         {'x', 0xAC00, '\r', '\n', 0xAC00},
         jp("\x1b$)Cx\x0e\x30\x21\x0f\r\n\x0e\x30\x21\x0f")},
        {E::ISO2022KR,
         "shift bytes and ESC are refused",
         {0xAC00, 0x0E, 'a', 0x0F, 0x1B},
         Join(Join(Join(jp("\x1b$)C\x0e\x30\x21\x0f"), T({kRefused})), jp("a")),
              T({kRefused, kRefused}))},
        {E::ISO2022KR,
         "a syllable outside KS C 5601 inside a run",
         {0xAC00, 0xAC02, 0xAC00},
         Join(Join(jp("\x1b$)C\x0e\x30\x21\x0f"), T({kRefused})), jp("\x0e\x30\x21\x0f"))},
        {E::ISO2022KR,
         "no header for a line of units without a code",
         {0xAC02, '\n'},
         Join(T({kRefused}), jp("\n"))},

        {E::HZGB2312, "a pair then ASCII", {0x554A, 'A'}, jp("~{0!~}A")},
        {E::HZGB2312, "a tilde", {'~'}, jp("~~")},
        {E::HZGB2312, "pairs around a line end", {0x554A, '\n', 0x554A}, jp("~{0!~}\n~{0!~}")},
        {E::HZGB2312,
         "a unit without a code in ASCII",
         {'a', 0xAC00, 'b'},
         Join(Join(jp("a"), T({kRefused})), jp("b"))},
        {E::HZGB2312,
         "a unit without a code inside GB",
         {0x554A, 0xAC00, 0x554A},
         Join(Join(jp("~{0!~}"), T({kRefused})), jp("~{0!~}"))},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(test::Encode(c.encoding(), c.units), c.expected) << c.what;
        EXPECT_EQ(test::Encode(c.encoding(), c.units, 1), c.expected) << c.what;
    }
}

struct Codec {
    ExternalEncoding& (*encoding)();
    const char* name;
    // Units that leave the encoder in each of its shift states.
    std::vector<Units> states;
};

const std::vector<Codec>& Codecs() {
    static const std::vector<Codec> all = {
        {ExternalEncoding::ISO2022JP, "ISO-2022-JP", {{}, {0xA5}, {0x4E9C}}},
        {ExternalEncoding::ISO2022KR, "ISO-2022-KR", {{}, {0xAC00, '\n'}, {0xAC00}}},
        {ExternalEncoding::HZGB2312, "HZ", {{}, {0x554A}}},
    };
    return all;
}

// Encodes `units` with the encoder's own calls, writing '?' for every unit refused the way
// the streams do (after ReturnToInitialState); `problems` counts the refusals.
Bytes EncodeDirect(ExternalEncoder& encoder, const Units& units, int32_t& problems) {
    Bytes bytes(units.size() * 8 + 64);
    const ky_wchar* in = units.data();
    unsigned char* out = bytes.data();
    unsigned char* const end = bytes.data() + bytes.size();
    problems = 0;
    auto substitute = [&] {
        ++problems;
        if (encoder.ReturnToInitialState(out, end) != kFinished) throw std::runtime_error("room");
        *out++ = '?';
    };
    while (in != units.data() + units.size()) {
        const int32_t r =
            encoder.Encode(in, units.data() + units.size(), out, end, EncodeBudget::kUnlimited);
        if (r == kCharacterNotInRepertoire) substitute();
        if (r == kOutputFull) throw std::runtime_error("room");
    }
    for (;;) {
        const int32_t r = encoder.Finish(out, end);
        if (r == kFinished) break;
        if (r != kCharacterNotInRepertoire) throw std::runtime_error("finish");
        substitute();
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

Units DecodeAll(const ExternalEncoding& encoding, const Bytes& bytes, bool& clean) {
    const Trace trace = test::Decode(encoding, bytes);
    Units units;
    clean = true;
    for (int64_t item : trace) {
        if (item < 0)
            clean = false;
        else
            units.push_back(static_cast<ky_wchar>(item));
    }
    return units;
}

// Every BMP unit from every shift state: an encoded unit decodes back to itself; a refused
// unit leaves the encoder where a substitute byte is read as itself, whatever the state was.
TEST(Stateful, EveryUnitFromEveryStateRoundTripsOrIsRefusedInASCII) {
    for (const Codec& codec : Codecs()) {
        const ExternalEncoding& encoding = codec.encoding();
        std::vector<uint32_t> refusedInAll;
        for (std::size_t s = 0; s < codec.states.size(); ++s) {
            const Units& prefix = codec.states[s];
            test::EncoderPtr encoder = test::MakeEncoder(encoding);
            std::size_t refused = 0;
            for (uint32_t u = 0; u < 0x10000; ++u) {
                encoder->Reset();
                Units units = prefix;
                units.push_back(static_cast<ky_wchar>(u));
                int32_t problems = 0;
                Bytes bytes = EncodeDirect(*encoder, units, problems);
                if (problems != 0) {
                    ++refused;
                    if (s == 0) refusedInAll.push_back(u);
                    units.back() = '?';
                }
                bool clean = false;
                const Units back = DecodeAll(encoding, bytes, clean);
                ASSERT_TRUE(clean && back == units)
                    << codec.name << " state " << s << " " << test::UnitName(u) << " "
                    << test::ByteDump(bytes);
            }
            // The same units are refused whatever the state.
            EXPECT_EQ(refused, refusedInAll.size()) << codec.name << " state " << s;
        }
        // The units that would be read as shifts or escapes are among those refused.
        const std::vector<uint32_t> control =
            codec.encoding == ExternalEncoding::ISO2022KR ? std::vector<uint32_t>{0x0E, 0x0F, 0x1B}
            : codec.encoding == ExternalEncoding::ISO2022JP ? std::vector<uint32_t>{0x1B}
                                                            : std::vector<uint32_t>{};
        for (uint32_t u : control)
            EXPECT_TRUE(std::find(refusedInAll.begin(), refusedInAll.end(), u) !=
                        refusedInAll.end())
                << codec.name << " " << test::UnitName(u);
    }
}

Units Mixed(const Codec& codec, std::size_t length, uint32_t seed) {
    // Runs of ASCII, of the double-byte set, of the encoding's specials and of units without
    // a code, so that every shift happens at every offset somewhere.
    const std::vector<Units> pieces = {
        {'a', 'b', ' '},
        {'\r', '\n'},
        {'~'},
        {'\\'},
        {0x1B},
        {0x0E, 0x0F},
        {0x4E9C, 0x4E00, 0x3042},
        {0xA5, 0x203E},
        {0xAC00, 0xB2D2},
        {0x554A, 0x4E2D},
        {0xFF71},
        {0xE9},
        {0x2460},
        {0x1A},
    };
    (void)codec;
    std::mt19937 random(seed);
    Units units;
    while (units.size() < length) {
        const Units& piece = pieces[random() % pieces.size()];
        units.insert(units.end(), piece.begin(), piece.end());
    }
    units.resize(length);
    return units;
}

// Output ranges of every size from 0 to 16: nothing is written past the end, and from the
// size that holds one step on every call makes progress and the output is the same.
TEST(Stateful, EveryOutputSizeIsRespected) {
    constexpr unsigned char kGuard = 0xEE;
    for (const Codec& codec : Codecs()) {
        const ExternalEncoding& encoding = codec.encoding();
        const Units units = Mixed(codec, 3000, 7);
        const Trace whole = test::Encode(encoding, units);
        Bytes bytes;
        for (int64_t item : whole)
            if (item >= 0) bytes.push_back(static_cast<unsigned char>(item));
        for (std::size_t room = 0; room <= 16; ++room) {
            test::EncoderPtr encoder = test::MakeEncoder(encoding);
            Trace trace;
            const ky_wchar* in = units.data();
            const ky_wchar* const end = units.data() + units.size();
            bool finished = false;
            for (std::size_t calls = 0; calls < 20 * units.size() + 100; ++calls) {
                unsigned char buffer[32];
                std::memset(buffer, kGuard, sizeof buffer);
                unsigned char* out = buffer;
                const ky_wchar* from = in;
                const int32_t r = in != end ? encoder->Encode(in, end, out, buffer + room,
                                                              EncodeBudget::kUnlimited)
                                            : encoder->Finish(out, buffer + room);
                for (std::size_t i = room; i < sizeof buffer; ++i)
                    ASSERT_EQ(buffer[i], kGuard) << codec.name << " room " << room;
                trace.insert(trace.end(), buffer, out);
                if (r == kCharacterNotInRepertoire) trace.push_back(kRefused);
                if (r == kFinished) {
                    finished = true;
                    break;
                }
                // A call that neither takes nor writes must only happen with too little room.
                if (from == in && out == buffer && r == kOutputFull && room >= 8) {
                    ADD_FAILURE() << codec.name << " no progress with room " << room;
                    break;
                }
                if (from == in && out == buffer && r == kOutputFull) break;
            }
            if (room >= 8) {
                EXPECT_TRUE(finished) << codec.name << " room " << room;
                EXPECT_EQ(trace, whole) << codec.name << " room " << room;
            }
        }
        for (std::size_t room = 1; room <= 16; ++room) {
            EXPECT_EQ(test::Decode(encoding, bytes, 0, room), test::Decode(encoding, bytes))
                << codec.name << " decode room " << room;
        }
    }
}

// A byte budget holds whole characters and the way back to ASCII: what Encode writes, with
// Finish after it, never exceeds the budget; once exhausted the encoder stays so until Reset.
// ISO-2022-KR takes no part in the budget.
TEST(Stateful, ByteBudgetLeavesRoomForTheWayBack) {
    const Units units = {'a',    0x4E9C, 0xAC00, 0x4E9C, 0xA5,   'b',
                         0x554A, 0xAC00, 0x554A, '~',    0x4E00, 'c'};
    for (ExternalEncoding& (*encoding)() :
         {ExternalEncoding::ISO2022JP, ExternalEncoding::HZGB2312}) {
        test::EncoderPtr encoder = test::MakeEncoder(encoding());
        for (int32_t budget = 0; budget <= 40; ++budget) {
            encoder->Reset();
            unsigned char buffer[128];
            unsigned char* out = buffer;
            const ky_wchar* in = units.data();
            int32_t left = budget;
            int32_t result = kInputExhausted;
            while (in != units.data() + units.size()) {
                unsigned char* const from = out;
                result = encoder->Encode(in, units.data() + units.size(), out, buffer + 64, left);
                left -= static_cast<int32_t>(out - from);
                if (result == kBudgetExhausted) break;
            }
            if (result == kBudgetExhausted) {
                // Exhausted stays exhausted, whatever budget comes next.
                const ky_wchar* again = in;
                unsigned char* o = out;
                EXPECT_EQ(encoder->Encode(again, units.data() + units.size(), o, buffer + 64, 1000),
                          kBudgetExhausted);
                EXPECT_EQ(o, out);
            }
            ASSERT_EQ(encoder->Finish(out, buffer + sizeof buffer), kFinished);
            EXPECT_LE(out - buffer, budget) << "budget " << budget;
            bool clean = false;
            DecodeAll(encoding(), Bytes(buffer, out), clean);
            EXPECT_TRUE(clean) << "budget " << budget;
        }
        // Reset makes the encoder write again under a new budget.
        encoder->Reset();
        EXPECT_EQ(test::Encode(*encoder, units), test::Encode(encoding(), units));
    }
}

// Escapes and pairs cut at every position, around the streams' 1,024-byte buffers too.
TEST(Stateful, SameResultHoweverTheInputIsCut) {
    for (const Codec& codec : Codecs()) {
        const ExternalEncoding& encoding = codec.encoding();
        for (std::size_t length : {40u, 1023u, 1024u, 1025u, 2100u}) {
            const Units units = Mixed(codec, length, static_cast<uint32_t>(length));
            EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(encoding, units)) << codec.name;
            const Trace trace = test::Encode(encoding, units);
            Bytes bytes;
            for (int64_t item : trace)
                if (item >= 0) bytes.push_back(static_cast<unsigned char>(item));
            EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding, bytes)) << codec.name;
            // Damaged: a few bytes changed, so escapes and pairs break at odd places.
            std::mt19937 random(static_cast<uint32_t>(length));
            for (int i = 0; i < 12 && !bytes.empty(); ++i)
                bytes[random() % bytes.size()] =
                    static_cast<unsigned char>("\x1b\x0e\x0f~{}$(B\n0\x80"[random() % 13]);
            EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding, bytes)) << codec.name;
        }
    }
}

// Long stretches of bytes built from the pieces each decoder's loops treat apart (shifts and
// designations, pairs, half pairs, unmapped pairs, bytes the mode makes text, stray escapes
// and tildes): decoded whole, where the decoders take whole segments and blocks at once, and
// one byte at a time into a one-unit output, where they cannot, the results are the same.
TEST(Stateful, WholeInputDecodesAsOneByteAtATime) {
    struct Soup {
        const char* name;
        ExternalEncoding& (*encoding)();
        std::string start;
        std::vector<std::string> pieces;
    };
    const std::vector<Soup> soups = {
        {"ISO-2022-JP",
         ExternalEncoding::ISO2022JP,
         "",
         {"\x1b$B", "\x1b(B", "\x1b(J", "\x1b$@", "0!", "0!0!0!0!", "0", "\x22\x2F", "\x1b(I",
          "\x1b", "\n", "\x80", "\\~", "AB CD", "\xB1"}},
        {"ISO-2022-KR",
         ExternalEncoding::ISO2022KR,
         "\x1b$)C",
         {"\x0e", "\x0f", "0!", "0!0!0!0!", "0", "\x22\x68", " ", "\n", "\x80", "\x7f", "AB",
          "\x1b$)C", "\x0e\x0e", "\x0f\x0f"}},
        {"HZ",
         ExternalEncoding::HZGB2312,
         "",
         {"~{", "~}", "0!", "0!0!0!0!", "0", "\x22\x6F", "~~", "~\n", "~\r\n", "~x", " ", "\n",
          "\x80", "ab", "\x7f"}},
    };
    for (const Soup& soup : soups) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            std::mt19937 random(seed);
            std::string text = soup.start;
            while (text.size() < 3000)
                text += soup.pieces[random() % soup.pieces.size()];
            const Bytes bytes = B(text);
            ASSERT_EQ(test::Decode(soup.encoding(), bytes),
                      test::Decode(soup.encoding(), bytes, 1, 1))
                << soup.name << " seed " << seed;
        }
    }
}

// A handler that inserts output writes it in ASCII, wherever the problem was; one that
// throws leaves the stream able to go on.
class Substituting final : public VarnelBehavior {
  public:
    void HandleInternalToExternalConversionProblem(
        const InternalToExternalConversionProblem& problem) override {
        ++calls;
        if (throwEvery != 0 && calls % throwEvery == 0) throw std::runtime_error("refused");
        problem.InsertOutput("<?>");
    }
    int calls = 0;
    int throwEvery = 0;
};

Bytes ReadEncoded(const ExternalEncoding& encoding, const Units& units, Substituting& behavior,
                  int& caught) {
    BufferChar16Source input(units.data(), units.data() + units.size());
    ExternalEncodingConverter converter(input, InternalEncoding::Unicode(), encoding);
    converter.SetBehavior(&behavior);
    Bytes result;
    for (int read = 0; read < 100000; ++read) {
        try {
            const unsigned char* begin = nullptr;
            const unsigned char* end = nullptr;
            if (!converter.GetBuffer(begin, end)) break;
            result.insert(result.end(), begin, end);
            converter.DoneWith(end);
        } catch (const std::runtime_error&) {
            ++caught;
        }
    }
    return result;
}

TEST(Stateful, InsertedOutputIsReadAsItselfAndThrowsDoNotLoseText) {
    for (const Codec& codec : Codecs()) {
        const ExternalEncoding& encoding = codec.encoding();
        const Units units = Mixed(codec, 1500, 3);
        Units expected;
        for (ky_wchar u : units) {
            const Trace t = test::Encode(encoding, Units{u});
            if (t.size() == 1 && t[0] == kRefused) {
                expected.insert(expected.end(), {'<', '?', '>'});
            } else {
                expected.push_back(u);
            }
        }
        Substituting behavior;
        int caught = 0;
        const Bytes bytes = ReadEncoded(encoding, units, behavior, caught);
        bool clean = false;
        EXPECT_EQ(DecodeAll(encoding, bytes, clean), expected) << codec.name;
        EXPECT_TRUE(clean) << codec.name;

        // Every third problem throws instead: the text around it is all there, in order.
        Substituting throwing;
        throwing.throwEvery = 3;
        caught = 0;
        const Bytes partial = ReadEncoded(encoding, units, throwing, caught);
        EXPECT_GT(caught, 0) << codec.name;
        const Units back = DecodeAll(encoding, partial, clean);
        EXPECT_TRUE(clean) << codec.name;
        Units kept;
        for (ky_wchar u : expected)
            if (u != '<' && u != '?' && u != '>') kept.push_back(u);
        Units backKept;
        for (ky_wchar u : back)
            if (u != '<' && u != '?' && u != '>') backKept.push_back(u);
        EXPECT_EQ(backKept, kept) << codec.name;
    }
}

TEST(Stateful, RegisteredAndMachineAsListed) {
    EXPECT_EQ(ExternalEncoding::Lookup("csISO2022JP"), &ExternalEncoding::ISO2022JP());
    EXPECT_EQ(ExternalEncoding::Lookup("ISO-2022-KR"), &ExternalEncoding::ISO2022KR());
    EXPECT_EQ(ExternalEncoding::Lookup("HZ-GB-2312"), &ExternalEncoding::HZGB2312());
    EXPECT_STREQ(ExternalEncoding::ISO2022JP().MimeName(), "ISO-2022-JP");
    EXPECT_EQ(ExternalEncoding::HZGB2312().MimeName(), nullptr);
    // The machine's classes only save space: a few classes, and every byte as listed.
    const HZStateMachine& machine = HZStateMachine::Instance();
    EXPECT_EQ(machine.StateCount(), 7);
    EXPECT_LT(machine.ClassCount(), 16u);
    EXPECT_EQ(machine.Lookup(0, 'a').action, kHZAsciiByte);
    EXPECT_EQ(machine.Lookup(0, 0x80).action, kHZIllegal);
    EXPECT_EQ(machine.Lookup(3, 0x77).action, kHZFirstOfPair);
    EXPECT_EQ(machine.Lookup(3, 0x78).action, kHZIllegal);
    EXPECT_EQ(machine.Lookup(4, 0x7E).action, kHZSecondOfPair);
    EXPECT_EQ(machine.Lookup(5, '}').next, 0);
    EXPECT_EQ(machine.Lookup(6, 0x7E).action, kHZGBModeByte);
}

}  // namespace
}  // namespace varnel

// UTF-7: the coders driven directly on RFC 2152's examples and the malformed runs, Python's
// utf_7 codec and glibc iconv over every BMP unit, and the variant's streams end to end.
#include <varnel/encodings/utf7_decoder.h>
#include <varnel/encodings/utf7_encoder.h>
#include <varnel/encodings/utf7_encoding.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/coder_driver.h"
#include "support/iconv_reference.h"

namespace varnel {
namespace {

using test::Bytes;
using test::Problem;
using test::Trace;
using test::Units;

Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Trace Decode(const Bytes& bytes, std::size_t chunk = 0, std::size_t room = 512) {
    UTF7Decoder decoder;
    return test::Decode(decoder, bytes, chunk, room);
}

Trace Encode(const Units& units, std::size_t chunk = 0, std::size_t room = 1024,
             bool optionalDirect = false, bool explicitMinus = true) {
    UTF7Encoder encoder(optionalDirect, explicitMinus);
    return test::Encode(encoder, units, chunk, room);
}

Trace AsTrace(const std::string& text) {
    return Trace(text.begin(), text.end());
}

Trace AsTrace(const Units& units) {
    return Trace(units.begin(), units.end());
}

constexpr int64_t kBad = -1 - kIllegalByteSequence;

TEST(UTF7Decoder, Cases) {
    struct Case {
        const char* bytes;
        Trace expected;
    };
    const Case cases[] = {
        {"Hi+Jjo--!", {'H', 'i', 0x263A, '-', '!'}},
        {"A+ImIDkQ.", {'A', 0x2262, 0x0391, '.'}},
        {"+-", {'+'}},
        {"+AGE-", {'a'}},
        {"+A-", {kBad}},
        {"++-", {kBad}},
        {"+AGF-", {'a', kBad}},
        // The byte that closes a failed run is read again as a direct character.
        {"+<", {kBad, '<'}},
        {"+AGF<b", {'a', kBad, '<', 'b'}},
        {"+AG\"x", {kBad, '"', 'x'}},
        // A good run closed by a direct byte keeps it too.
        {"+AGE<", {'a', '<'}},
        // A run closed by a byte above 0x7F: the run is fine, the byte is its own problem.
        {"+AGE\xA4z", {'a', kBad, 'z'}},
        {"+\xA4z", {kBad, kBad, 'z'}},
        {"\xA4z", {kBad, 'z'}},
        // Controls, backslash and tilde are direct characters.
        {"\\~\x01", {'\\', '~', 0x01}},
        // Cut off: no unit, or non-zero bits.
        {"+AG", {kBad}},
        {"+", {kBad}},
        {"+AGE", {'a'}},
        // "+" inside a run is base64 data.
        {"+AGE+-", {'a', kBad}},
    };
    for (const Case& c : cases) {
        const Bytes bytes = B(c.bytes);
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Decode(bytes), c.expected);
        EXPECT_EQ(Decode(bytes, 1), c.expected);
        EXPECT_EQ(Decode(bytes, 0, 4), c.expected);
    }
}

TEST(UTF7Encoder, Cases) {
    struct Case {
        Units units;
        std::string expected;
        std::string withoutExplicitMinus;
    };
    const Case cases[] = {
        {{'A', 0x2262, 0x0391, '.'}, "A+ImIDkQ-.", "A+ImIDkQ."},
        {{'+'}, "+-", "+-"},
        {{'!'}, "+ACE-", "+ACE"},
        {{0x263A}, "+Jjo-", "+Jjo"},
        {{0x263A, 'a'}, "+Jjo-a", "+Jjo-a"},
        {{0x263A, '-'}, "+Jjo--", "+Jjo--"},
        {{'\\', '~', 0x01, '\t', '\r', '\n', ' '}, "+AFwAfgAB-\t\r\n ", "+AFwAfgAB\t\r\n "},
        {{0x65E5, 0x672C, 0x8A9E}, "+ZeVnLIqe-", "+ZeVnLIqe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Encode(c.units), AsTrace(c.expected));
        EXPECT_EQ(Encode(c.units, 1, 7), AsTrace(c.expected));
        EXPECT_EQ(Encode(c.units, 0, 1024, false, false), AsTrace(c.withoutExplicitMinus));
    }
    // The optional direct characters are written directly only when asked for.
    EXPECT_EQ(Encode({'!', '<', 0x263A}, 0, 1024, true), AsTrace("!<+Jjo-"));
}

TEST(UTF7Encoder, ReturnsToDirectModeBeforeInsertedBytes) {
    UTF7Encoder encoder(false, true);
    const Units units = {0x263A};
    const ky_wchar* in = units.data();
    unsigned char buffer[16];
    unsigned char* out = buffer;
    ASSERT_EQ(encoder.Encode(in, in + 1, out, buffer + 16, EncodeBudget::kUnlimited),
              kInputExhausted);
    ASSERT_EQ(encoder.ReturnToInitialState(out, buffer + 16), kFinished);
    ASSERT_EQ(encoder.ReturnToInitialState(out, buffer + 16), kFinished);
    ASSERT_EQ(encoder.Finish(out, buffer + 16), kFinished);
    EXPECT_EQ(std::string(buffer, out), "+Jjo-");
}

// Python's utf_7 codec: each BMP unit alone, and all of them as one text.
struct PythonUTF7 {
    std::map<uint32_t, std::string> single;
    Bytes whole;
    bool usable = false;

    PythonUTF7() {
        const char* script =
            "python3 -c '\n"
            "units = [u for u in range(0x10000) if not 0xD800 <= u < 0xE000]\n"
            "for u in units: print(u, chr(u).encode(\"utf-7\").hex())\n"
            "print(\"w\", \"\".join(map(chr, units)).encode(\"utf-7\").hex())\n"
            "' 2>/dev/null";
        FILE* pipe = popen(script, "r");
        if (pipe == nullptr) return;
        std::string line;
        char chunk[4096];
        std::string all;
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
            all += chunk;
        usable = pclose(pipe) == 0;
        std::istringstream lines(all);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string key, hex;
            fields >> key >> hex;
            Bytes bytes;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes.push_back(
                    static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
            if (key == "w")
                whole = bytes;
            else
                single[std::stoul(key)] = std::string(bytes.begin(), bytes.end());
        }
        usable = usable && single.size() == 0x10000 - 0x800 && !whole.empty();
    }
};

Units EveryBmpUnit() {
    Units units;
    for (uint32_t u = 0; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF) units.push_back(static_cast<ky_wchar>(u));
    return units;
}

bool IsOptionalDirect(uint32_t u) {
    return u < 0x80 &&
           std::string("!\"#$%&*;<=>@[]^_`{|}").find(static_cast<char>(u)) != std::string::npos;
}

TEST(UTF7AgainstPython, EveryBmpUnitBothWays) {
    static const PythonUTF7 python;
    if (!python.usable) GTEST_SKIP() << "python3 with the utf_7 codec is not available";
    // Differences: Python writes RFC 2152's optional direct characters directly; Varnel
    // base64-encodes them. Nothing else differs.
    std::size_t optionalDirect = 0;
    for (const ky_wchar u : EveryBmpUnit()) {
        const Trace ours = Encode({u});
        const std::string& theirs = python.single.at(u);
        if (IsOptionalDirect(u)) {
            ++optionalDirect;
            EXPECT_EQ(theirs, std::string(1, static_cast<char>(u)));
            EXPECT_EQ(Decode(B(theirs)), Trace{u});
            continue;
        }
        EXPECT_EQ(ours, AsTrace(theirs)) << "U+" << std::hex << u;
    }
    EXPECT_EQ(optionalDirect, 20u);
    // Python's encoding of the whole BMP reads back, whole and one byte at a time.
    EXPECT_EQ(Decode(python.whole), AsTrace(EveryBmpUnit()));
    EXPECT_EQ(Decode(python.whole, 1, 4), AsTrace(EveryBmpUnit()));
}

TEST(UTF7AgainstIconv, EveryBmpUnitBothWays) {
    if (const std::string missing = test::IconvMissing({"UTF-7"}); !missing.empty())
        GTEST_SKIP() << missing;
    const Units units = EveryBmpUnit();
    // iconv reads Varnel's text back...
    const Trace encoded = Encode(units);
    const Bytes ours(encoded.begin(), encoded.end());
    const auto decoded = test::IconvDecode("UTF-7", ours);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, units);
    // ... and Varnel reads iconv's (which also base64-encodes the optional direct characters).
    const auto theirs = test::IconvEncode("UTF-7", units);
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(Decode(*theirs), AsTrace(units));
}

// The coders take long stretches several bytes or units at a time and hand the bytes around
// a mode change or a problem to the exact loop. Texts mixing long direct stretches, short and
// long runs and every kind of malformed run must give what the exact loop alone gives: one
// byte (unit) per call into the smallest room, which no multi-byte step can take.
struct MixedTexts {
    std::vector<Bytes> encoded;
    std::vector<Units> text;

    MixedTexts() {
        const char* const byteFragments[] = {
            "Die Datei wurde nicht gefunden, bitte erneut versuchen",
            "x",
            "+APw-",
            "+AOQ-re",
            "+ZeVnLIqe-",
            "+ZeVnLIqeZeVnLIqeZeVnLIqeZeVnLIqeZeVnLIqeZeVnLIqe-",
            "+ZeVnLIqeZeVnLIqeZeVnLIqeZeVnLIqe.",
            "+-",
            "--",
            "+AGF-",
            "+AGE",
            "+A-",
            "++-",
            "+<",
            "+AG\"",
            "+ZeVnLIqf-",
            "\xA4",
            "+AGE\xA4",
            "\\~\x01\t\n",
            "+",
        };
        const std::vector<Units> unitFragments = {
            {'f', 0xFC, 'r', ' '},
            {'%', 's', ' ', '[', '=', ']'},
            {0x65E5, 0x672C, 0x8A9E, 0x3067, 0x3059},
            {0xBB, 'A', 0xAB},
            {'+', '-', '+', 0x263A, '+', 'a'},
            {0x263A, '-'},
            {'\\', '~', 0x01, 0x7F, 0x80, 0xFFFF, 0},
        };
        const Units german = {'D', 'i', 'e', ' ', 'D', 'a', 't', 'e', 'i', ' ', 'w', 'u', 'r',
                              'd', 'e', ' ', 'n', 'i', 'c', 'h', 't', ' ', 'g', 'e', 'f', 'u',
                              'n', 'd', 'e', 'n', ',', ' ', 'b', 'i', 't', 't', 'e', '.', '\n'};
        uint32_t seed = 12345;
        const auto next = [&seed](uint32_t bound) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % bound;
        };
        for (int t = 0; t < 300; ++t) {
            Bytes bytes;
            Units units;
            const uint32_t pieces = next(80);
            for (uint32_t i = 0; i < pieces; ++i) {
                const std::string piece = byteFragments[next(std::size(byteFragments))];
                // Cut the direct stretch anywhere, so that every run starts in every lane.
                const std::string head = byteFragments[0];
                bytes.insert(bytes.end(), head.begin(), head.begin() + next(head.size()));
                bytes.insert(bytes.end(), piece.begin(), piece.end());
                const Units& unitPiece = unitFragments[next(unitFragments.size())];
                units.insert(units.end(), german.begin(), german.begin() + next(german.size()));
                units.insert(units.end(), unitPiece.begin(), unitPiece.end());
            }
            encoded.push_back(bytes);
            text.push_back(units);
        }
    }
};

TEST(UTF7Decoder, BlockStepsAgreeWithTheExactLoop) {
    static const MixedTexts texts;
    for (const Bytes& bytes : texts.encoded) {
        SCOPED_TRACE(std::string(bytes.begin(), bytes.end()));
        const Trace exact = Decode(bytes, 1, 4);
        EXPECT_EQ(Decode(bytes), exact);
        for (const std::size_t room : {19, 20, 21, 23, 64})
            EXPECT_EQ(Decode(bytes, 0, room), exact);
        EXPECT_EQ(Decode(bytes, 17), exact);
    }
}

TEST(UTF7Encoder, BlockStepsAgreeWithTheExactLoop) {
    static const MixedTexts texts;
    for (const Units& units : texts.text) {
        const Trace exact = Encode(units, 1, 7);
        EXPECT_EQ(Encode(units), exact);
        for (const std::size_t room : {12, 13, 21, 22, 23, 64})
            EXPECT_EQ(Encode(units, 0, room), exact);
        EXPECT_EQ(Encode(units, 17), exact);
        EXPECT_EQ(Encode(units, 0, 1024, true), Encode(units, 1, 7, true));
        // And what is written reads back.
        EXPECT_EQ(Decode(Bytes(exact.begin(), exact.end())), AsTrace(units));
    }
}

// Every 7-bit unit (and units whose low byte looks like one) in every lane of a 16-unit
// block, against the exact loop: the block step classifies them all at once.
TEST(UTF7Coders, EveryUnitInEveryLaneOfABlock) {
    std::vector<uint32_t> units;
    for (uint32_t u = 0; u < 0x80; ++u)
        units.push_back(u);
    for (const uint32_t u :
         {0x80u, 0xA0u, 0xC1u, 0xFFu, 0x100u, 0x141u, 0x7F41u, 0x8000u, 0x8061u, 0xFF20u, 0xFFFFu})
        units.push_back(u);
    for (const uint32_t u : units) {
        for (int lane = 0; lane < 16; ++lane) {
            Units text(40, 'a');
            text[lane] = static_cast<ky_wchar>(u);
            text[lane + 16] = static_cast<ky_wchar>(u);
            SCOPED_TRACE(::testing::Message() << "U+" << std::hex << u << " lane " << lane);
            ASSERT_EQ(Encode(text), Encode(text, 1, 7));
            ASSERT_EQ(Encode(text, 0, 1024, true), Encode(text, 1, 7, true));
        }
    }
    for (uint32_t byte = 0; byte < 0x100; ++byte) {
        for (int lane = 0; lane < 16; ++lane) {
            Bytes bytes(40, 'a');
            bytes[lane] = static_cast<unsigned char>(byte);
            SCOPED_TRACE(::testing::Message() << "byte " << byte << " lane " << lane);
            ASSERT_EQ(Decode(bytes), Decode(bytes, 1, 4));
        }
    }
}

// A coder reports a full output only when the next byte (unit) could not have its room: the
// multi-byte steps never stop short of where the exact loop would.
TEST(UTF7Coders, StopForRoomOnlyWhenTheStepRoomIsGone) {
    static const MixedTexts texts;
    for (std::size_t t = 0; t < texts.encoded.size(); ++t) {
        for (const std::ptrdiff_t room : {20, 37}) {
            UTF7Decoder decoder;
            std::vector<ky_wchar> buffer(room);
            const unsigned char* in = texts.encoded[t].data();
            const unsigned char* end = in + texts.encoded[t].size();
            while (in != end) {
                ky_wchar* out = buffer.data();
                if (decoder.Decode(in, end, out, buffer.data() + room) == kOutputFull) {
                    ASSERT_LT(buffer.data() + room - out, 4);
                }
            }
            UTF7Encoder encoder(false, true);
            std::vector<unsigned char> bytes(room);
            const ky_wchar* unit = texts.text[t].data();
            const ky_wchar* unitsEnd = unit + texts.text[t].size();
            while (unit != unitsEnd) {
                unsigned char* out = bytes.data();
                if (encoder.Encode(unit, unitsEnd, out, bytes.data() + room,
                                   EncodeBudget::kUnlimited) == kOutputFull) {
                    ASSERT_LT(bytes.data() + room - out, 7);
                }
            }
        }
    }
}

TEST(UTF7Encoding, VariantsConvertThroughTheirParents) {
    ExternalEncoding& utf7 = ExternalEncoding::Unicode20UTF7();
    EXPECT_STREQ(utf7.Name(), "UTF7");
    EXPECT_EQ(TextEncoding::Lookup("UTF-7"), &utf7);
    EXPECT_TRUE(utf7.IsByteOriented());
    EXPECT_EQ(ExternalEncoding::Unicode11UTF7().GetParentEncoding(),
              TextEncoding::Lookup(TextEncodingID::Unicode11()));
    const Units text = {'A', 0x2262, 0x0391, '.', '+', 0xAC00};
    const Trace bytes = test::Encode(utf7, text);
    EXPECT_EQ(bytes, AsTrace("A+ImIDkQ-.+-+rAA-"));
    EXPECT_EQ(test::Decode(utf7, Bytes(bytes.begin(), bytes.end())), AsTrace(text));
}

}  // namespace
}  // namespace varnel

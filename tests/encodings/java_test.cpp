// Java escapes: the coders driven directly, every BMP unit round-tripped, and Python's
// unicode_escape and raw_unicode_escape codecs where their forms agree with this one.
#include <varnel/encodings/java_decoder.h>
#include <varnel/encodings/java_encoder.h>
#include <varnel/encodings/java_encoding.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/coder_driver.h"
#include "support/iconv_reference.h"

namespace varnel {
namespace {

using test::Bytes;
using test::Trace;
using test::Units;

const InternalEncoding& Unicode20() {
    return *static_cast<const InternalEncoding*>(TextEncoding::Lookup(TextEncodingID::Unicode20()));
}

const InternalEncoding& Unicode11() {
    return *static_cast<const InternalEncoding*>(TextEncoding::Lookup(TextEncodingID::Unicode11()));
}

// A C string passed here ends at its first zero byte, so input with embedded zeros has to be built
// as Bytes directly.
Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Trace Decode(const Bytes& bytes, std::size_t chunk = 0, std::size_t room = 512) {
    JavaDecoder decoder(Unicode20());
    return test::Decode(decoder, bytes, chunk, room);
}

Trace Encode(const Units& units, std::size_t chunk = 0, std::size_t room = 1024) {
    JavaEncoder encoder(Unicode20());
    return test::Encode(encoder, units, chunk, room);
}

// Meant for ASCII text: where char is signed, a character above 0x7F would turn into a negative
// trace entry.
Trace AsTrace(const std::string& text) {
    return Trace(text.begin(), text.end());
}

Trace AsTrace(const Units& units) {
    return Trace(units.begin(), units.end());
}

TEST(JavaDecoder, Cases) {
    struct Case {
        const char* bytes;
        Trace expected;
    };
    const Case cases[] = {
        {"\\u00e9", {0xE9}},
        {"\\u00E9", {0xE9}},
        {"\\n\\r\\t\\b\\f", {0x0A, 0x0D, 0x09, 0x08, 0x0C}},
        {"\\\\", {'\\'}},
        {"\\qz", {'q', 'z'}},
        {"\\u41x", {0x41, 'x'}},
        {"\\ux", {'x'}},
        {"\\u4", {0x04}},
        {"\\u\xE9", {0xE9}},
        {"\\u4\xE9", {0x04, 0xE9}},
        {"\xE9", {0xE9}},
        {"\\uFFFF\\u12345", {0xFFFF, 0x1234, '5'}},
        // A trailing backslash or "\u" is written back as itself.
        {"a\\", {'a', '\\'}},
        {"a\\u", {'a', '\\', 'u'}},
    };
    for (const Case& c : cases) {
        const Bytes bytes = B(c.bytes);
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Decode(bytes), c.expected);
        EXPECT_EQ(Decode(bytes, 1), c.expected);
        EXPECT_EQ(Decode(bytes, 1, 2), c.expected);
    }
}

TEST(JavaDecoder, FinishWaitsForRoom) {
    JavaDecoder decoder(Unicode20());
    const Bytes bytes = B("\\u");
    const unsigned char* in = bytes.data();
    ky_wchar buffer[2];
    ky_wchar* out = buffer;
    ASSERT_EQ(decoder.Decode(in, in + bytes.size(), out, buffer + 2), kInputExhausted);
    EXPECT_EQ(decoder.Finish(out, buffer + 1), kOutputFull);
    EXPECT_EQ(out, buffer);
    EXPECT_EQ(decoder.Finish(out, buffer + 2), kFinished);
    EXPECT_EQ(Units(buffer, out), (Units{'\\', 'u'}));
}

TEST(JavaEncoder, Cases) {
    struct Case {
        Units units;
        std::string expected;
    };
    const Case cases[] = {
        {{0xE9}, "\\u00E9"},  {{0x7F}, "\\u007F"},   {{0x7E}, "~"},
        {{0x09}, "\\t"},      {{0x0A}, "\n"},        {{0x08, 0x0C}, "\\b\\f"},
        {{'\\', 'n'}, "\\n"}, {{0xFFFF}, "\\uFFFF"}, {{0x00}, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Encode(c.units), AsTrace(c.expected));
        EXPECT_EQ(Encode(c.units, 1, 6), AsTrace(c.expected));
    }
}

// The last argument limits the bytes written. U+00E9 needs 6, so a budget of 5 stops before it
// with neither pointer moved; 7 covers the escape and the 'a'.
TEST(JavaEncoder, Budget) {
    JavaEncoder encoder(Unicode20());
    const Units units = {0xE9, 'a'};
    const ky_wchar* in = units.data();
    unsigned char buffer[16];
    unsigned char* out = buffer;
    EXPECT_EQ(encoder.Encode(in, in + 2, out, buffer + 16, 5), kBudgetExhausted);
    EXPECT_EQ(out, buffer);
    EXPECT_EQ(in, units.data());
    // Exhaustion sticks until Reset.
    EXPECT_EQ(encoder.Encode(in, in + 2, out, buffer + 16, 100), kBudgetExhausted);
    encoder.Reset();
    EXPECT_EQ(encoder.Encode(in, in + 2, out, buffer + 16, 7), kInputExhausted);
    EXPECT_EQ(std::string(buffer, out), "\\u00E9a");
}

// Surrogates are included, as the coders treat every unit by itself.
TEST(JavaEscapes, EveryBmpUnitRoundTrips) {
    Units all;
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        const Units one = {static_cast<ky_wchar>(u)};
        const Trace bytes = Encode(one);
        EXPECT_EQ(Decode(Bytes(bytes.begin(), bytes.end())), AsTrace(one)) << u;
        // A backslash survives alone, but in the joined text it would be followed by ']' and "\]"
        // decodes to ']' only.
        if (u != '\\') all.push_back(static_cast<ky_wchar>(u));
    }
    // Without backslashes the whole text reads back, however it is cut.
    const Trace bytes = Encode(all);
    const Bytes encoded(bytes.begin(), bytes.end());
    EXPECT_EQ(Decode(encoded), AsTrace(all));
    EXPECT_EQ(Decode(encoded, 1, 2), AsTrace(all));
    EXPECT_EQ(Encode(all, 1, 6), bytes);
}

// The coders take plain stretches 16 bytes a step and whole escapes at once, and leave anything
// short or malformed to the exact loop: long texts mixing every kind of escape, well formed or
// not, must give what the exact loop alone gives (a byte or unit per call, in the least room).
TEST(JavaEscapes, FastStepsAgreeWithTheExactLoop) {
    const char* const fragments[] = {
        "Die Datei wurde nicht gefunden",
        "\\u00e9",
        "\\u65E5\\u672C\\u8A9E",
        "\\uFFFF\\u12345",
        "\\u4",
        "\\u41x",
        "\\ux",
        "\\u\xE9",
        "\\u4\xE9",
        "\\q",
        "\\\\",
        "\\n\\r\\t\\b\\f",
        "\xE9\x80",
        "\\",
    };
    const Units unitFragments[] = {
        {'f', 0xFC, 'r', ' '}, {0x65E5, 0x672C, 0x8A9E}, {0x08, 0x09, 0x0A, 0x0C, 0x0D},
        {'\\', 'u', '0'},      {0x7E, 0x7F, 0x80, 0},    {0xAC00, 0x3400},
    };
    uint32_t seed = 2026;
    const auto next = [&seed](uint32_t bound) {
        // The fixed seed gives the same texts on every run, so a failure can be repeated. Unsigned
        // arithmetic wraps by definition, and the high half is used because the low bits of such a
        // generator repeat quickly. The bound must not be zero.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int t = 0; t < 300; ++t) {
        std::string text;
        Units units;
        const uint32_t pieces = next(60);
        for (uint32_t i = 0; i < pieces; ++i) {
            // The sentence has 30 characters and is cut to between 0 and 29, so plain stretches
            // fall on both sides of a 16-byte step.
            const std::string head = fragments[0];
            text += head.substr(0, next(head.size()));
            text += fragments[next(std::size(fragments))];
            const Units& piece = unitFragments[next(std::size(unitFragments))];
            // Half the time the last unit is dropped; every piece has at least two, so the range
            // stays valid.
            units.insert(units.end(), piece.begin(), piece.end() - next(2));
        }
        const Bytes bytes = B(text);
        SCOPED_TRACE(text);
        const Trace exact = Decode(bytes, 1, 2);
        EXPECT_EQ(Decode(bytes), exact);
        // These rooms lie at and just above one 16-unit step, where the choice between the fast
        // step and the exact loop depends on the space left.
        for (const std::size_t room : {16, 17, 18, 40})
            EXPECT_EQ(Decode(bytes, 0, room), exact);
        JavaDecoder unicode11(Unicode11());
        JavaDecoder unicode11Exact(Unicode11());
        // Compared with its own exact run rather than with the Unicode 2.0 result, since the same
        // escape can mean a different unit here.
        EXPECT_EQ(test::Decode(unicode11, bytes), test::Decode(unicode11Exact, bytes, 1, 2));
        const Trace written = Encode(units, 1, 6);
        EXPECT_EQ(Encode(units), written);
        EXPECT_EQ(Encode(units, 0, 7), written);
    }
}

TEST(JavaEscapes, Unicode11VariantEscapesUnicode11CodePoints) {
    const Units hangul = {0xAC00};
    JavaEncoder encoder(Unicode11());
    const Trace bytes = test::Encode(encoder, hangul);
    const uint32_t code = Unicode11().FromUnicode20(0xAC00);
    // If both versions gave this syllable the same code, the test could not tell the two variants
    // apart.
    ASSERT_NE(code, 0xAC00u);
    char expected[8];
    // Six characters and the terminator take 7 of the 8 bytes, as long as the code is at most
    // 0xFFFF.
    std::snprintf(expected, sizeof expected, "\\u%04X", code);
    EXPECT_EQ(bytes, AsTrace(expected));
    JavaDecoder decoder(Unicode11());
    EXPECT_EQ(test::Decode(decoder, Bytes(bytes.begin(), bytes.end())), AsTrace(hangul));
    EXPECT_EQ(&ExternalEncoding::Unicode11Java(), TextEncoding::Lookup("Unicode11:Java"));
    EXPECT_EQ(TextEncoding::Lookup("Java"), &ExternalEncoding::Unicode20Java());
}

// `bytes` decoded by one of Python's codecs, as UTF-16LE; nothing when Python is missing.
std::optional<Units> PythonDecode(const char* codec, const Bytes& bytes) {
    char path[] = "/tmp/varnel-java-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return std::nullopt;
    close(fd);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The shell gets the script in single quotes, so its own strings use double quotes.
    // "surrogatepass" is needed because strict UTF-16 encoding raises an error on lone surrogates.
    const std::string command =
        std::string("python3 -c 'import sys; sys.stdout.buffer.write(open(\"") + path +
        "\", \"rb\").read().decode(\"" + codec +
        "\").encode(\"utf-16-le\", \"surrogatepass\"))' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::optional<Units> result;
    if (pipe != nullptr) {
        Bytes out;
        // An int, so that the byte 0xFF stays distinct from EOF.
        int c;
        while ((c = std::fgetc(pipe)) != EOF)
            out.push_back(static_cast<unsigned char>(c));
        // The exit status is nonzero both when the shell finds no python3 and when the script
        // raises an error; either way the result stays empty.
        if (pclose(pipe) == 0) {
            Units units;
            // The low byte comes first: E9 00 gives 0x00E9.
            for (std::size_t i = 0; i + 1 < out.size(); i += 2)
                units.push_back(static_cast<ky_wchar>(out[i] | (out[i + 1] << 8)));
            result = units;
        }
    }
    std::remove(path);
    return result;
}

TEST(JavaEscapesAgainstPython, PythonReadsWhatVarnelWrites) {
    // unicode_escape reads \uXXXX, \t, \b, \f as Varnel writes them; a lone backslash is the
    // one form the two read differently, so the text leaves it out.
    Units units;
    for (uint32_t u = 0; u <= 0xFFFF; ++u)
        if (u != '\\') units.push_back(static_cast<ky_wchar>(u));
    const Trace bytes = Encode(units);
    const auto decoded = PythonDecode("unicode_escape", Bytes(bytes.begin(), bytes.end()));
    if (!decoded) GTEST_SKIP() << "python3 is not available";
    EXPECT_EQ(*decoded, units);
}

TEST(JavaEscapesAgainstPython, VarnelReadsRawUnicodeEscape) {
    // raw_unicode_escape writes units below U+0100 as bytes and the rest as \uxxxx (lower case).
    const char* script =
        "python3 -c 'import sys; sys.stdout.buffer.write(\"\".join(chr(u) for u in "
        "range(0x10000) if u != 0x5C and not 0xD800 <= u < 0xE000).encode(\"raw_unicode_escape\"))'"
        " 2>/dev/null";
    FILE* pipe = popen(script, "r");
    // popen succeeds once a shell starts, even without python3; that case shows only in the exit
    // status below.
    ASSERT_NE(pipe, nullptr);
    Bytes bytes;
    int c;
    while ((c = std::fgetc(pipe)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    if (pclose(pipe) != 0) GTEST_SKIP() << "python3 is not available";
    Units units;
    // Must leave out the same code points as the script and keep its ascending order, since the
    // comparison goes by position: 65536 - 2048 - 1 = 63487 units.
    for (uint32_t u = 0; u <= 0xFFFF; ++u)
        if (u != 0x5C && (u < 0xD800 || u > 0xDFFF)) units.push_back(static_cast<ky_wchar>(u));
    EXPECT_EQ(Decode(bytes), AsTrace(units));
}

}  // namespace
}  // namespace varnel

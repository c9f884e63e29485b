// Every single-byte encoding against glibc iconv over its whole code space: all 256 bytes
// decoded, every 16-bit unit encoded. The library's departures from glibc's tables are listed
// here, in one table, and nowhere else.
#include <varnel/encoding/external_encoding.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/coder_driver.h"
#include "support/iconv_reference.h"

namespace varnel {
namespace {

using test::Problem;
using test::Trace;

constexpr int32_t kNone = -1;

struct Departures {
    ExternalEncoding& (*encoding)();
    const char* iconvName;
    // Byte -> the library's character (kNone: no character) where glibc says otherwise.
    std::map<int, int32_t> decode;
    // Unit -> the library's byte (kNone: not encodable) where glibc says otherwise.
    std::map<uint32_t, int32_t> encode;
};

std::map<uint32_t, int32_t> Digits(int32_t from) {
    std::map<uint32_t, int32_t> m;
    for (int i = 0; i < 10; ++i)
        m[from + i] = 0x30 + i;
    return m;
}

const std::vector<Departures>& AllDepartures() {
    static const std::vector<Departures> all = {
        // U+001A decodes from the encode table's sentinel byte and cannot be encoded.
        {ExternalEncoding::ASCII, "ASCII", {}, {{0x1A, kNone}}},
        {ExternalEncoding::CP1251, "CP1251", {}, {{0x1A, kNone}}},
        {ExternalEncoding::CP1252, "CP1252", {}, {{0x1A, kNone}}},
        // Code page 037 with the overline at 0xA1; 0x1A (U+0092) is the sentinel.
        {ExternalEncoding::EBCDIK,
         "IBM037",
         {{0xA1, 0x203E}},
         {{0x92, kNone}, {0x7E, kNone}, {0x203E, 0xA1}}},
        // glibc has no plain JIS X 0201; its single-byte codes of Shift_JIS are exactly that
        // set. The backslash and tilde also encode as themselves.
        {ExternalEncoding::HalfWidthKatakana,
         "SJIS",
         {},
         {{0x1A, kNone}, {0x5C, 0x5C}, {0x7E, 0x7E}}},
        // 0x3F (U+001A) is the sentinel.
        {ExternalEncoding::IBM037, "IBM037", {}, {{0x1A, kNone}}},
        {ExternalEncoding::ISOLatin1, "ISO-8859-1", {}, {{0x1A, kNone}}},
        {ExternalEncoding::ISOLatin2, "ISO-8859-2", {}, {{0x1A, kNone}}},
        {ExternalEncoding::ISOLatin3, "ISO-8859-3", {}, {{0x1A, kNone}}},
        {ExternalEncoding::ISOLatin4, "ISO-8859-4", {}, {{0x1A, kNone}}},
        {ExternalEncoding::ISOLatin5, "ISO-8859-9", {}, {{0x1A, kNone}}},
        // The em dash of the first edition at 0xBD.
        {ExternalEncoding::ISOLatin6,
         "ISO-8859-10",
         {{0xBD, 0x2014}},
         {{0x1A, kNone}, {0x2015, kNone}, {0x2014, 0xBD}}},
        {ExternalEncoding::ISOLatinCyrillic, "ISO-8859-5", {}, {{0x1A, kNone}}},
        // The first edition's two modifier-letter commas.
        {ExternalEncoding::ISOLatinGreek,
         "ISO-8859-7",
         {{0xA1, 0x02BD}, {0xA2, 0x02BC}},
         {{0x1A, kNone}, {0x2018, kNone}, {0x2019, kNone}, {0x02BD, 0xA1}, {0x02BC, 0xA2}}},
        // The overline of the first edition at 0xAF.
        {ExternalEncoding::ISOLatinHebrew,
         "ISO-8859-8",
         {{0xAF, 0x203E}},
         {{0x1A, kNone}, {0xAF, kNone}, {0x203E, 0xAF}}},
        {ExternalEncoding::PC8CodePage437, "IBM437", {}, {{0x1A, kNone}}},
        {ExternalEncoding::PC850Multilingual, "IBM850", {}, {{0x1A, kNone}}},
    };
    return all;
}

Departures Arabic() {
    // The digits decode as Arabic-Indic digits; both kinds encode to 0x30-0x39.
    Departures d{ExternalEncoding::ISOLatinArabic, "ISO-8859-6", {}, Digits(0x0660)};
    for (int i = 0; i < 10; ++i)
        d.decode[0x30 + i] = 0x0660 + i;
    d.encode[0x1A] = kNone;
    return d;
}

Departures Thai() {
    // ISO 8859-11: TIS 620 with the C1 controls and the no-break space.
    return {ExternalEncoding::ISOLatinThai, "ISO-8859-11", {}, {{0x1A, kNone}}};
}

std::vector<Departures> Everything() {
    std::vector<Departures> all = AllDepartures();
    all.push_back(Arabic());
    all.push_back(Thai());
    return all;
}

std::string IconvMissingForAll() {
    std::vector<const char*> charsets;
    for (const Departures& d : Everything())
        charsets.push_back(d.iconvName);
    return test::IconvMissing(charsets);
}

TEST(SingleByteAgainstIconv, EveryByteDecodes) {
    if (const std::string missing = IconvMissingForAll(); !missing.empty()) GTEST_SKIP() << missing;
    for (const Departures& d : Everything()) {
        const ExternalEncoding& encoding = d.encoding();
        auto reference = test::IconvByteTable(d.iconvName);
        std::vector<unsigned char> mapped;
        Trace decoded;
        for (int b = 0; b < 256; ++b) {
            int32_t expected = reference[b];
            auto it = d.decode.find(b);
            if (it != d.decode.end()) expected = it->second;
            Trace trace = test::Decode(encoding, {static_cast<unsigned char>(b)});
            Trace want = expected == kNone ? Trace{Problem(kNoCharacterDefined)} : Trace{expected};
            ASSERT_EQ(trace, want) << encoding.Name() << " byte 0x" << std::hex << b;
            if (expected != kNone) {
                mapped.push_back(static_cast<unsigned char>(b));
                decoded.push_back(expected);
            }
        }
        // The same bytes as one buffer, forwards and backwards: the block loops.
        std::vector<unsigned char> bytes = mapped;
        bytes.insert(bytes.end(), mapped.rbegin(), mapped.rend());
        Trace want = decoded;
        want.insert(want.end(), decoded.rbegin(), decoded.rend());
        EXPECT_EQ(test::Decode(encoding, bytes), want) << encoding.Name();
    }
}

TEST(SingleByteAgainstIconv, EveryUnitEncodes) {
    if (const std::string missing = IconvMissingForAll(); !missing.empty()) GTEST_SKIP() << missing;
    for (const Departures& d : Everything()) {
        const ExternalEncoding& encoding = d.encoding();
        test::EncoderPtr encoder = test::MakeEncoder(encoding);
        std::vector<ky_wchar> mapped;
        Trace encoded;
        for (uint32_t u = 0; u <= 0xFFFF; ++u) {
            const ky_wchar unit = static_cast<ky_wchar>(u);
            int32_t expected = kNone;
            if (u < 0xD800 || u > 0xDFFF) {
                auto bytes = test::IconvEncode(d.iconvName, {unit});
                if (bytes && bytes->size() == 1) expected = (*bytes)[0];
            }
            auto it = d.encode.find(u);
            if (it != d.encode.end()) expected = it->second;
            Trace trace = test::Encode(*encoder, {unit});
            Trace want =
                expected == kNone ? Trace{Problem(kCharacterNotInRepertoire)} : Trace{expected};
            ASSERT_EQ(trace, want) << encoding.Name() << " U+" << std::hex << u;
            if (expected != kNone) {
                mapped.push_back(unit);
                encoded.push_back(expected);
            }
        }
        std::vector<ky_wchar> units = mapped;
        units.insert(units.end(), mapped.rbegin(), mapped.rend());
        Trace want = encoded;
        want.insert(want.end(), encoded.rbegin(), encoded.rend());
        EXPECT_EQ(test::Encode(encoding, units), want) << encoding.Name();
    }
}

}  // namespace
}  // namespace varnel

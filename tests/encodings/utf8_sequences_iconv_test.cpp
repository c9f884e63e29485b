// Which byte sequences the UTF-8 decoder takes, against glibc iconv: every sequence of two to
// four bytes that starts with a byte of 0x80 and up (the fourth byte sampled). Where the two
// disagree on purpose the difference is listed in kDeviations, and nowhere else.
#include <gtest/gtest.h>

#include <optional>

#include <varnel/encodings/utf8_decoder.h>
#include <varnel/encodings/utf8_encoder.h>

#include "support/coder_driver.h"
#include "support/iconv_reference.h"

namespace varnel {
namespace {

using test::Bytes;
using test::Units;

struct Deviation {
    const char* what;
    bool (*covers)(const Bytes& bytes, const Units& units);
};

bool IsEncodedSurrogate(const Bytes& bytes, const Units&) {
    return bytes.size() == 3 && bytes[0] == 0xED && bytes[1] >= 0xA0 && bytes[1] <= 0xBF &&
           (bytes[2] & 0xC0) == 0x80;
}

bool IsLoneSurrogate(const Bytes&, const Units& units) {
    return units.size() == 1 && units[0] >= 0xD800 && units[0] <= 0xDFFF;
}

// 16-bit text may hold unpaired surrogates. They are written in their three-byte form, which
// reads back as the surrogate, so such text survives a round trip; iconv refuses both.
const Deviation kDeviations[] = {
    {"an unpaired surrogate is written as ED A0 80 to ED BF BF", IsLoneSurrogate},
    {"ED A0 80 to ED BF BF decodes to the surrogate it names", IsEncodedSurrogate},
};

const Deviation* DeviationFor(const Bytes& bytes, const Units& units) {
    for (const Deviation& d : kDeviations)
        if (d.covers(bytes, units)) return &d;
    return nullptr;
}

// The units of `bytes` when they decode whole without a problem; nothing for a problem or a
// sequence cut off by the end.
std::optional<Units> OurDecode(UTF8Decoder& decoder, const Bytes& bytes) {
    decoder.Reset();
    Units units(2 * bytes.size() + 2);
    const unsigned char* in = bytes.data();
    ky_wchar* out = units.data();
    if (decoder.Decode(in, bytes.data() + bytes.size(), out, units.data() + units.size()) !=
        kInputExhausted)
        return std::nullopt;
    if (out == units.data()) return std::nullopt;
    units.resize(static_cast<std::size_t>(out - units.data()));
    return units;
}

std::optional<Units> IconvDecode(test::IconvConverter& iconv, const Bytes& bytes) {
    const std::optional<Bytes> raw = iconv.Convert(bytes.data(), bytes.size());
    if (!raw) return std::nullopt;
    Units units(raw->size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<ky_wchar>((*raw)[2 * i] | ((*raw)[2 * i + 1] << 8));
    return units;
}

std::vector<Bytes> LeadSequences() {
    std::vector<Bytes> sequences;
    auto add = [&](std::initializer_list<unsigned> bytes) {
        Bytes sequence;
        for (unsigned b : bytes)
            sequence.push_back(static_cast<unsigned char>(b));
        sequences.push_back(sequence);
    };
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead)
        for (unsigned second = 0; second <= 0xFF; ++second)
            add({lead, second});
    for (unsigned lead = 0xE0; lead <= 0xF7; ++lead)
        for (unsigned second = 0x80; second <= 0xBF; ++second)
            for (unsigned third = 0; third <= 0xFF; ++third)
                add({lead, second, third});
    for (unsigned lead = 0xF0; lead <= 0xF7; ++lead)
        for (unsigned second = 0x80; second <= 0xBF; ++second)
            for (unsigned third = 0x80; third <= 0xBF; ++third)
                for (unsigned fourth : {0x41u, 0x80u, 0x8Fu, 0x90u, 0xBFu, 0xC0u})
                    add({lead, second, third, fourth});
    return sequences;
}

TEST(UTF8AgainstIconv, TakesAndRefusesTheSameSequences) {
    if (const std::string missing = test::IconvMissing({"UTF-8"}); !missing.empty())
        GTEST_SKIP() << missing;
    UTF8Decoder decoder(true);
    test::IconvConverter iconv("UTF-16LE", "UTF-8");
    ASSERT_TRUE(iconv.Usable());
    for (const Bytes& bytes : LeadSequences()) {
        const std::optional<Units> ours = OurDecode(decoder, bytes);
        const std::optional<Units> theirs = IconvDecode(iconv, bytes);
        if (ours == theirs) continue;
        const Deviation* deviation = DeviationFor(bytes, ours.value_or(Units{}));
        ASSERT_NE(deviation, nullptr)
            << test::ByteDump(bytes) << ": ours " << (ours ? "takes" : "refuses") << ", iconv "
            << (theirs ? "takes" : "refuses");
        EXPECT_FALSE(theirs.has_value()) << deviation->what;
    }
}

TEST(UTF8AgainstIconv, UnpairedSurrogatesAreTheListedDeviation) {
    if (const std::string missing = test::IconvMissing({"UTF-8"}); !missing.empty())
        GTEST_SKIP() << missing;
    UTF8Encoder encoder(true);
    UTF8Decoder decoder(true);
    for (uint32_t u = 0xD800; u <= 0xDFFF; ++u) {
        const Units units = {static_cast<ky_wchar>(u)};
        const test::Trace trace = test::Encode(encoder, units);
        const Bytes ours(trace.begin(), trace.end());
        ASSERT_FALSE(test::IconvEncode("UTF-8", units).has_value()) << test::UnitName(u);
        ASSERT_NE(DeviationFor(ours, units), nullptr) << test::UnitName(u);
        ASSERT_EQ(OurDecode(decoder, ours), units) << test::UnitName(u);
    }
}

}  // namespace
}  // namespace varnel

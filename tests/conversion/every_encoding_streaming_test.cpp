// Every byte encoding in the registry, as it stands when the library is attached, decodes
// and encodes alike however its input is cut into ranges. New encodings are covered as soon
// as they register.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/encoding/external_encoding.h>

#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

// Every byte, then runs mixing ASCII, high bytes and controls (ESC, SO, SI, '~', '+', '\\'),
// so multi-byte sequences, shifts and escapes are started and broken in every way.
testing::Bytes SampleBytes() {
    testing::Bytes bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<unsigned char>(byte));
    std::mt19937 random(1998);
    const unsigned char specials[] = {0x1B, 0x0E, 0x0F, '~', '+', '-', '\\', '$', '(', 'B', '@'};
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<int> special(0, sizeof specials - 1);
    for (int i = 0; i < 2500; ++i) {
        const int kind = pick(random);
        if (kind < 40) {
            bytes.push_back(static_cast<unsigned char>(0xA1 + any(random) % 94));
        } else if (kind < 65) {
            bytes.push_back(static_cast<unsigned char>(0x20 + any(random) % 95));
        } else if (kind < 80) {
            bytes.push_back(specials[special(random)]);
        } else {
            bytes.push_back(static_cast<unsigned char>(any(random)));
        }
    }
    return bytes;
}

// A sweep of the BMP with the surrogates, then a stretch of CJK, kana and Hangul.
testing::Units SampleUnits() {
    testing::Units units;
    for (uint32_t unit = 0; unit < 0x10000; unit += 37)
        units.push_back(unit);
    for (uint32_t unit = 0x3040; unit < 0x3100; ++unit)
        units.push_back(unit);
    for (uint32_t unit = 0x4E00; unit < 0x4F00; ++unit)
        units.push_back(unit);
    for (uint32_t unit = 0xAC00; unit < 0xAC80; ++unit)
        units.push_back(unit);
    units.push_back(0xD800);
    units.push_back('A');
    units.push_back(0xDC00);
    return units;
}

TEST(EveryEncoding, StreamsAgreeInEveryChunking) {
    const testing::Bytes bytes = SampleBytes();
    const testing::Units units = SampleUnits();
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
        SCOPED_TRACE(encoding.Name());
        if (encoding.IsValidForInput() && !testing::DecidesOnArrival(encoding)) {
            EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(encoding, bytes));
        }
        if (encoding.IsValidForOutput()) {
            EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(encoding, units));
        }
    }
}

}  // namespace
}  // namespace varnel

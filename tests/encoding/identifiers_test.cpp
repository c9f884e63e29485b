/*
 * Pins the bit layout and limits of the two packed identifiers. A variation list holds up to four
 * variations in groups of 5 bits, the first one in the lowest group; a text encoding id holds a
 * base in its low 12 bits and up to three such groups above it. The tests build ids from raw
 * values or with + and +=, compare them as plain integers, and check that bad values and overlong
 * lists throw exceptions that carry the offending numbers.
 */
#include <varnel/encoding/encoding_variation_id.h>
#include <varnel/encoding/text_encoding_id.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace varnel {
namespace {

using EVID = EncodingVariationID;
using TEID = TextEncodingID;

TEST(EncodingVariationID, WellFormedness) {
    struct Case {
        uint32_t value;
        bool wellFormed;
    };
    // Each 5-bit group must be 0 to 7, and nothing may lie above the fourth group. 0xE7 is 7 and
    // 7, while 0x100 puts 8 in the second group and 0xE739C puts 28 in all four.
    const Case cases[] = {
        {0, true},           {1, true},      {7, true},        {8, false},
        {0x1F, false},       {0x20, true},  // a zero group below a non-zero one
        {0xE7, true},        {0x100, false}, {0xE739C, false}, {0x739CE7, false},  // five groups
        {0x39CE1, true},                                                           // four groups
        {0x80000000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EVID::IsWellFormedValue(c.value), c.wellFormed) << std::hex << c.value;
        if (c.wellFormed) {
            // The value is kept exactly as given: 0x20 is not squeezed down to 1.
            EXPECT_EQ(static_cast<uint32_t>(EVID(c.value)), c.value);
        } else {
            EXPECT_THROW(EVID{c.value}, EVID::Malformed) << std::hex << c.value;
        }
    }
}

TEST(EncodingVariationID, MalformedCarriesValueAndMessage) {
    try {
        EVID bad(8);
        FAIL() << "no exception";
    } catch (const VarnelException& e) {
        EXPECT_STREQ(e.what(), "malformed EncodingVariationID 0x00000008");
        // The reference cast throws if the caught object is not a Malformed, so this also checks
        // the dynamic type behind the base class handler.
        EXPECT_EQ(dynamic_cast<const EVID::Malformed&>(e).OffendingValue(), 8u);
    }
}

TEST(EncodingVariationID, CombiningKeepsApplicationOrder) {
    const EVID bomThenBig = EVID::ByteOrderMark() + EVID::BigEndian();
    // The first variation, 1, stays in the lowest group and the second, 4, is shifted up by 5
    // bits: 0x01 + 0x80.
    EXPECT_EQ(static_cast<uint32_t>(bomThenBig), 0x81u);
    EXPECT_EQ(bomThenBig.GetFirstVariationID(), EVID::ByteOrderMark());
    EXPECT_EQ(bomThenBig.GetRemainingVariationIDs(), EVID::BigEndian());
    EXPECT_EQ(EVID::None().GetFirstVariationID(), EVID::None());
    EXPECT_EQ(EVID::UTF8().GetRemainingVariationIDs(), EVID::None());
    EXPECT_EQ(EVID::UTF8() + EVID::None(), EVID::UTF8());
    EXPECT_EQ(EVID::None() + EVID::UTF8(), EVID::UTF8());

    EVID list = EVID::Java();
    list += EVID::UTF7();
    EXPECT_EQ(static_cast<uint32_t>(list), 0x47u);
}

TEST(EncodingVariationID, AtMostFourVariations) {
    EVID four = EVID::ByteOrderMark();
    for (int i = 0; i < 3; ++i)
        four = four + EVID::Java();
    // From the lowest group up this is 1, 7, 7 and 7, a full list. Adding None still works because
    // it takes up no group.
    EXPECT_EQ(static_cast<uint32_t>(four), 0x39CE1u);
    EXPECT_EQ(four + EVID::None(), four);
    EXPECT_THROW(four + EVID::UTF8(), EVID::TooManyVariations);
    // The += works on a temporary copy, so four keeps its value for the checks below.
    EXPECT_THROW(EVID(four) += EVID::UTF8(), EVID::TooManyVariations);
    // Two lists of two fit; three and two do not.
    const EVID two = EVID::UTF7() + EVID::UTF8();
    EXPECT_NO_THROW(two + two);
    // Two and one make three, which fits; the second + would need five groups and throws.
    EXPECT_THROW(two + EVID::Java() + two, EVID::TooManyVariations);

    try {
        four + EVID::UTF8();
        FAIL() << "no exception";
    } catch (const EVID::TooManyVariations& e) {
        EXPECT_STREQ(e.what(),
                     "adding EncodingVariationIDs 0x00039ce1 and 0x00000003 would exceed the "
                     "maximum number of variations");
        EXPECT_EQ(e.LeftOperand(), 0x39CE1u);
        EXPECT_EQ(e.RightOperand(), 3u);
    }
}

TEST(TextEncodingID, WellFormedness) {
    struct Case {
        uint32_t value;
        bool wellFormed;
    };
    // The base ends at 36 and sits in the low 12 bits: 0x8002 is base 2 with group 8, and 0x1025
    // is base 37 with group 1. A fourth group would start at bit 27, so 0x8C81002 is refused.
    const Case cases[] = {
        {0, true},          {36, true},      {37, false},     {0xFFF, false},
        {0x1002, true},     {0x81002, true}, {0x8002, false},  // variation group 8
        {0x2000, true},                                        // a zero group below a non-zero one
        {0xC81002, true},                                      // three variations: 27 bits
        {0x8C81002, false},                                    // four variations
        {0x1025, false},                                       // bad base with a good variation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEID::IsWellFormedValue(c.value), c.wellFormed) << std::hex << c.value;
        if (c.wellFormed) {
            EXPECT_EQ(static_cast<uint32_t>(TEID(c.value)), c.value);
            EXPECT_TRUE(TEID(c.value).IsWellFormed());
        } else {
            EXPECT_THROW(TEID{c.value}, TEID::Malformed) << std::hex << c.value;
        }
    }
}

TEST(TextEncodingID, MalformedMessageUsesTheWholeValue) {
    try {
        TEID bad(37);
        FAIL() << "no exception";
    } catch (const TEID::Malformed& e) {
        EXPECT_STREQ(e.what(), "malformed EncodingVariationID 0x00000025");
        EXPECT_EQ(e.OffendingValue(), 37u);
    }
}

TEST(TextEncodingID, AddingVariations) {
    const TEID bom = TEID::Unicode() + EVID::ByteOrderMark();
    EXPECT_EQ(static_cast<uint32_t>(bom), 0x1002u);
    const TEID bomBig = bom + EVID::BigEndian();
    // The base 2, then 1 shifted by 12 bits and 4 shifted by 17: 0x2 + 0x1000 + 0x80000.
    EXPECT_EQ(static_cast<uint32_t>(bomBig), 0x81002u);
    EXPECT_EQ(bomBig.GetBaseEncodingID(), TEID::Unicode20());
    EXPECT_EQ(bomBig.GetVariationIDs(), EVID::ByteOrderMark() + EVID::BigEndian());
    EXPECT_EQ(TEID::Unicode() + (EVID::ByteOrderMark() + EVID::BigEndian()), bomBig);

    TEID inPlace = TEID::Unicode11();
    inPlace += EVID::UTF8();
    EXPECT_EQ(static_cast<uint32_t>(inPlace), 0x3001u);
    EXPECT_EQ(TEID::Unicode20(), TEID::Unicode());
    EXPECT_NE(TEID::Unicode11(), TEID::Unicode());
}

TEST(TextEncodingID, AtMostThreeVariations) {
    const TEID three = TEID::Unicode() + EVID::ByteOrderMark() + EVID::BigEndian() + EVID::UTF8();
    // UTF8 goes in as 3 shifted by 22 bits, 0xC00000, and takes the last group there is room for.
    EXPECT_EQ(static_cast<uint32_t>(three), 0xC81002u);
    EXPECT_EQ(three + EVID::None(), three);
    EXPECT_THROW(three + EVID::Java(), TEID::TooManyVariations);
    EXPECT_THROW(TEID(three) += EVID::Java(), TEID::TooManyVariations);
    const TEID two = TEID::Unicode() + EVID::ByteOrderMark() + EVID::BigEndian();
    // Every variation in the added list counts: two present and two added make four, although the
    // list of two is valid by itself.
    EXPECT_THROW(two + (EVID::UTF7() + EVID::UTF8()), TEID::TooManyVariations);

    try {
        three + EVID::Java();
        FAIL() << "no exception";
    } catch (const TEID::TooManyVariations& e) {
        EXPECT_STREQ(e.what(),
                     "adding TextEncodingID 0x00c81002 and EncodingVariationID 0x00000007 would "
                     "exceed the maximum number of variations");
        EXPECT_EQ(e.EncodingValue(), 0xC81002u);
        EXPECT_EQ(e.VariationsValue(), 7u);
    }
}

TEST(TextEncodingID, AccessorValuesAreStable) {
    // Stored identifiers must keep meaning the same encoding.
    const std::pair<TEID, uint32_t> cases[] = {
        {TEID::Unknown(), 0},
        {TEID::Unicode11(), 1},
        {TEID::ASCII(), 3},
        {TEID::Big5(), 4},
        {TEID::CNS11643EUC(), 6},
        {TEID::EUCKR(), 9},
        {TEID::HZGB2312(), 13},
        {TEID::ISOLatin1(), 17},
        {TEID::ISOLatin6(), 22},
        {TEID::ISOLatinThai(), 27},
        {TEID::KoreanAutoDetect(), 29},
        {TEID::PC8CodePage437(), 31},
        {TEID::ShiftJIS(), 32},
        {TEID::CP932(), 33},
        {TEID::CNS11643_1986_EUC(), 34},
        {TEID::IBM037(), 35},
        {TEID::EBCDIK(), 36},
    };
    // The numbers are spelled out, so renumbering a listed accessor fails here even if the library
    // stays consistent with itself.
    for (const auto& [id, value] : cases)
        EXPECT_EQ(static_cast<uint32_t>(id), value);
    // 7 is also the largest value a group accepts, so a variation numbered 8 would need a wider
    // well-formedness rule too.
    const std::pair<EVID, uint32_t> variations[] = {
        {EVID::None(), 0},
        {EVID::ByteOrderMark(), 1},
        {EVID::UTF7(), 2},
        {EVID::UTF8(), 3},
        {EVID::BigEndian(), 4},
        {EVID::LittleEndian(), 5},
        {EVID::PlatformByteOrder(), 6},
        {EVID::Java(), 7},
    };
    for (const auto& [id, value] : variations)
        EXPECT_EQ(static_cast<uint32_t>(id), value);
}

}  // namespace
}  // namespace varnel

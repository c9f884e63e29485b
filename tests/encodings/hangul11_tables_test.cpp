#include "encodings/hangul11_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace varnel {
namespace {

using detail::Unicode11To20;
using detail::Unicode20To11;

TEST(Hangul11Tables, StatedRows) {
    struct Row {
        ky_wchar from11;
        ky_wchar to20;
    };
    // The start of the KS C 5601 order, the one deliberate departure from it, the last
    // syllable, and the two syllables that take the targets their twins gave up.
    const Row rows[] = {{0x3400, 0xAC00}, {0x3401, 0xAC01}, {0x3402, 0xAC04}, {0x35AA, 0xB2D6},
                        {0x4DFF, 0xBB5D}, {0x48B4, 0xB2D2}, {0x40BC, 0xC0A4}};
    for (const Row& row : rows) {
        EXPECT_EQ(Unicode11To20(row.from11), row.to20) << std::hex << row.from11;
        EXPECT_EQ(Unicode20To11(row.to20), row.from11) << std::hex << row.to20;
    }
}

TEST(Hangul11Tables, InverseOnTheSharedSyllablesAndFffdElsewhere) {
    std::set<ky_wchar> targets;
    for (uint32_t c = 0x3400; c <= 0x4DFF; ++c) {
        ky_wchar to = Unicode11To20(static_cast<ky_wchar>(c));
        ASSERT_GE(to, 0xAC00);
        ASSERT_LE(to, 0xD7A3);
        ASSERT_EQ(Unicode20To11(to), c);
        targets.insert(to);
    }
    EXPECT_EQ(targets.size(), 6656u);
    uint32_t missing = 0;
    for (uint32_t s = 0xAC00; s <= 0xD7A3; ++s) {
        ky_wchar back = Unicode20To11(static_cast<ky_wchar>(s));
        if (back == 0xFFFD) {
            ++missing;
            EXPECT_EQ(targets.count(static_cast<ky_wchar>(s)), 0u);
        }
    }
    EXPECT_EQ(missing, 4516u);
}

TEST(Hangul11Tables, OtherCodesUnchanged) {
    // U+AC02 is in Unicode 1.1 (at U+3D2E); U+BB5E, just after its last syllable, is not.
    EXPECT_EQ(Unicode20To11(0xAC02), 0x3D2E);
    EXPECT_EQ(Unicode20To11(0xBB5E), 0xFFFD);
    for (ky_wchar unit : {0x0041, 0x33FF, 0x4E00, 0xABFF, 0xD7A4, 0xFFFD, 0xFFFF}) {
        EXPECT_EQ(Unicode11To20(unit), unit);
        EXPECT_EQ(Unicode20To11(unit), unit);
    }
}

}  // namespace
}  // namespace varnel

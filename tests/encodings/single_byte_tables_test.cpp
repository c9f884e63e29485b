// The direct arrays that the single-byte coders run on against the tables in their stored
// kinds, over the whole code space: any difference is a generator fault.
#include "encodings/single_byte_table_set.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using detail::SingleByteTableSet;

// The label appears only in failure messages, so that a mismatch names its code page.
struct Named {
    const char* name;
    const SingleByteTableSet* tables;
};

// All three tests walk this list, so a table set left out of it is checked by none of them.
const Named kAll[] = {
    {"ASCII", &detail::kASCIITables},
    {"CP1251", &detail::kCP1251Tables},
    {"CP1252", &detail::kCP1252Tables},
    {"EBCDIK", &detail::kEBCDIKTables},
    {"HalfWidthKatakana", &detail::kHalfWidthKatakanaTables},
    {"IBM037", &detail::kIBM037Tables},
    {"ISOLatin1", &detail::kISOLatin1Tables},
    {"ISOLatin2", &detail::kISOLatin2Tables},
    {"ISOLatin3", &detail::kISOLatin3Tables},
    {"ISOLatin4", &detail::kISOLatin4Tables},
    {"ISOLatin5", &detail::kISOLatin5Tables},
    {"ISOLatin6", &detail::kISOLatin6Tables},
    {"ISOLatinArabic", &detail::kISOLatinArabicTables},
    {"ISOLatinCyrillic", &detail::kISOLatinCyrillicTables},
    {"ISOLatinGreek", &detail::kISOLatinGreekTables},
    {"ISOLatinHebrew", &detail::kISOLatinHebrewTables},
    {"ISOLatinThai", &detail::kISOLatinThaiTables},
    {"PC8CodePage437", &detail::kPC8CodePage437Tables},
    {"PC850Multilingual", &detail::kPC850MultilingualTables},
};

TEST(SingleByteTables, DirectDecodeEqualsStoredTable) {
    for (const Named& e : kAll) {
        for (int b = 0; b < 256; ++b) {
            ky_wchar stored = detail::kNoCharacter;
            bool found = detail::DecodeByTable(e.tables->decode, static_cast<uint8_t>(b), stored);
            ky_wchar direct = e.tables->directDecode[b];
            // The stored table reports a missing character by its return value and the direct
            // array by kNoCharacter. Presence is compared first, and the values only when both
            // have one.
            EXPECT_EQ(found, direct != detail::kNoCharacter) << e.name << " byte " << b;
            if (found) {
                EXPECT_EQ(stored, direct) << e.name << " byte " << b;
            }
        }
    }
}

TEST(SingleByteTables, PagedEncodeEqualsStoredTable) {
    for (const Named& e : kAll) {
        const uint8_t sentinel = e.tables->encode.sentinel;
        // The counter is wider than 16 bits because a 16-bit one would wrap from 0xFFFF to 0 and
        // the loop would never end.
        for (uint32_t u = 0; u <= 0xFFFF; ++u) {
            uint32_t stored = 0;
            bool found = detail::EncodeByTable(e.tables->encode, static_cast<ky_wchar>(u), stored);
            uint8_t fast = e.tables->EncodeFast(static_cast<ky_wchar>(u));
            // EncodeFast returns a bare byte, so the sentinel is its way to say that a unit has no
            // code. A stored code equal to the sentinel would therefore fail one of the two
            // assertions. ASSERT ends the test at the first mismatch instead of printing up to
            // 65,536 of them.
            ASSERT_EQ(found, fast != sentinel) << e.name << " U+" << std::hex << u;
            if (found) {
                ASSERT_EQ(stored, fast) << e.name << " U+" << std::hex << u;
            }
        }
    }
}

// Apart from the sentinel byte and the listed additions, encoding is the inverse of decoding.
TEST(SingleByteTables, EncodeInvertsDecode) {
    for (const Named& e : kAll) {
        const SingleByteTableSet& t = *e.tables;
        for (int b = 0; b < 256; ++b) {
            ky_wchar u = t.directDecode[b];
            if (u == detail::kNoCharacter) continue;
            // For the character of the sentinel byte, EncodeFast's answer looks the same as a
            // refusal, so this byte cannot be checked as an ordinary round trip.
            if (b == t.encode.sentinel) {
                EXPECT_EQ(t.EncodeFast(u), t.encode.sentinel) << e.name;
                continue;
            }
            // If two bytes decoded to the same unit, this would fail for at least one of them,
            // since a unit encodes to one byte.
            EXPECT_EQ(t.EncodeFast(u), b) << e.name << " byte " << b;
        }
    }
}

}  // namespace
}  // namespace varnel

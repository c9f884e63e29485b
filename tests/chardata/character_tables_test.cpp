// The generated category, script and width tables, checked over the whole 16-bit code space and
// against the Unicode 2.0 character database itself when it is present.
#include <varnel/chardata/chardata.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_files.h"

namespace varnel {
namespace {

using Cat = CharacterCategory;

// Works for any entry type with first and last as inclusive bounds. Gaps between rows are allowed,
// since codes without a row are legitimate in these tables.
template <typename Entry>
void ExpectSortedAndDisjoint(const Entry* table, int32_t count) {
    // A failed ASSERT returns from this helper only, so the calling test still goes on to the next
    // table.
    ASSERT_GT(count, 0);
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_LE(table[i].first, table[i].last) << i;
        EXPECT_LE(table[i].last, 0xFFFFu) << i;
        // Strictly less, because the bounds are inclusive: a row ending at 0x001F may be followed
        // by one starting at 0x0020, but two rows that both contain 0x0020 fail.
        if (i > 0) {
            EXPECT_LT(table[i - 1].last, table[i].first) << i;
        }
    }
}

TEST(CharacterTables, SortedDisjointAndOfTheDefinedSize) {
    ExpectSortedAndDisjoint(gCategoryTable, gCategoryTableCount);
    ExpectSortedAndDisjoint(gScriptTable, gScriptTableCount);
    ExpectSortedAndDisjoint(gWidthTable, gWidthTableCount);
    EXPECT_EQ(gScriptTableCount, 49);
    EXPECT_EQ(gWidthTableCount, 46);
    // The rows are in ascending order, so the last one bounds the table: 0xFFFE and 0xFFFF lie
    // beyond it and must come out as NonCharacter.
    const ChunkTableEntryUSCharCat& top = gCategoryTable[gCategoryTableCount - 1];
    EXPECT_EQ(top.first, 0xFFFD);
    EXPECT_EQ(top.last, 0xFFFDu);
    EXPECT_EQ(top.value, Cat::OtherSymbol);
}

TEST(CharacterTables, CategoryCountsOverAllCodes) {
    std::array<uint32_t, kCharacterCategoryCount> counts{};
    // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        ++counts[static_cast<uint32_t>(CharacterCategoryOf(static_cast<uint16_t>(c)))];
    }
    // Pins the number of codes that have a category, which leaves 65536 - 39078 = 26458 codes as
    // NonCharacter. A row that grows or shrinks by one code at the expense of a gap changes this
    // total.
    EXPECT_EQ(65536u - counts[static_cast<uint32_t>(Cat::NonCharacter)], 39078u);
    // These counts can be checked by hand against the ranges in BindingCategoryRows. The control
    // characters are 32 + 33 + 4 + 5 + 6 = 80, the space separators 1 + 1 + 12 + 1 + 1 = 16, and
    // OtherCharacter is 0xDB80 to 0xDBFF, 128 codes.
    const std::pair<Cat, uint32_t> expected[] = {
        {Cat::DecimalNumber, 179},  {Cat::DashPunctuation, 14},   {Cat::SpaceSeparator, 16},
        {Cat::LineSeparator, 1},    {Cat::ParagraphSeparator, 1}, {Cat::ControlCharacter, 80},
        {Cat::OtherCharacter, 128},
    };
    for (const auto& s : expected) {
        EXPECT_EQ(counts[static_cast<uint32_t>(s.first)], s.second)
            << "category " << static_cast<uint32_t>(s.first);
    }
}

// Rows where this library's categories differ from later versions of the standard, the ranges
// kept whole, and the ranges left out of the table.
TEST(CharacterTables, BindingCategoryRows) {
    // Both bounds are inclusive, and a single code is written with first equal to last.
    struct Row {
        uint16_t first, last;
        Cat cat;
    };
    // Superscript and subscript digits count as decimal numbers here, and paired quotation marks
    // as open or close punctuation. The surrogates are split: 0xDB80 to 0xDBFF has a category,
    // while the ranges on either side of it read as NonCharacter, as does the private use area
    // from 0xE000. Changing the generated table without these rows makes this test fail at the
    // first code that differs.
    const Row rows[] = {
        {0x0000, 0x001F, Cat::ControlCharacter}, {0x007F, 0x009F, Cat::ControlCharacter},
        {0x200C, 0x200F, Cat::ControlCharacter}, {0x202A, 0x202E, Cat::ControlCharacter},
        {0x206A, 0x206F, Cat::ControlCharacter}, {0x0020, 0x0020, Cat::SpaceSeparator},
        {0x00A0, 0x00A0, Cat::SpaceSeparator},   {0x2000, 0x200B, Cat::SpaceSeparator},
        {0x3000, 0x3000, Cat::SpaceSeparator},   {0xFEFF, 0xFEFF, Cat::SpaceSeparator},
        {0x2028, 0x2028, Cat::LineSeparator},    {0x2029, 0x2029, Cat::ParagraphSeparator},
        {0x005E, 0x005E, Cat::ModifierLetter},   {0x0060, 0x0060, Cat::ModifierLetter},
        {0x00A8, 0x00A8, Cat::ModifierLetter},   {0x00AF, 0x00AF, Cat::ModifierLetter},
        {0x00B4, 0x00B4, Cat::ModifierLetter},   {0x00B8, 0x00B8, Cat::ModifierLetter},
        {0x005F, 0x005F, Cat::OtherSymbol},      {0x00AD, 0x00AD, Cat::OtherPunctuation},
        {0x00AB, 0x00AB, Cat::OpenPunctuation},  {0x2018, 0x2018, Cat::OpenPunctuation},
        {0x201C, 0x201C, Cat::OpenPunctuation},  {0x2039, 0x2039, Cat::OpenPunctuation},
        {0x00BB, 0x00BB, Cat::ClosePunctuation}, {0x2019, 0x2019, Cat::ClosePunctuation},
        {0x201D, 0x201D, Cat::ClosePunctuation}, {0x203A, 0x203A, Cat::ClosePunctuation},
        {0x00B2, 0x00B3, Cat::DecimalNumber},    {0x00B9, 0x00B9, Cat::DecimalNumber},
        {0x2070, 0x2070, Cat::DecimalNumber},    {0x2074, 0x2079, Cat::DecimalNumber},
        {0x2080, 0x2089, Cat::DecimalNumber},    {0x2160, 0x2182, Cat::OtherNumber},
        {0x3007, 0x3007, Cat::OtherNumber},      {0x24B6, 0x24CF, Cat::UppercaseLetter},
        {0x24D0, 0x24E9, Cat::LowercaseLetter},  {0x10D0, 0x10F6, Cat::LowercaseLetter},
        {0x20DD, 0x20E0, Cat::NonSpacingMark},   {0x4E00, 0x9FA5, Cat::OtherLetter},
        {0xAC00, 0xD7A3, Cat::OtherLetter},      {0xDB80, 0xDBFF, Cat::OtherCharacter},
        {0xD800, 0xDB7F, Cat::NonCharacter},     {0xDC00, 0xDFFF, Cat::NonCharacter},
        {0xE000, 0xF8FF, Cat::NonCharacter},     {0x20AC, 0x20AC, Cat::NonCharacter},
        {0xFFFC, 0xFFFC, Cat::NonCharacter},     {0xFFFE, 0xFFFF, Cat::NonCharacter},
        {0xFFFD, 0xFFFD, Cat::OtherSymbol},
    };
    for (const Row& r : rows) {
        for (uint32_t c = r.first; c <= r.last; ++c) {
            ASSERT_EQ(CharacterCategoryOf(static_cast<uint16_t>(c)), r.cat) << std::hex << c;
        }
    }
    // The whole ranges are single entries, and the private-use high surrogates the only Co one.
    int co = 0;
    // Counts table rows, not codes. If the private-use surrogates were split into two adjacent
    // rows, the loop above would still pass, but this count would be 2.
    for (int32_t i = 0; i < gCategoryTableCount; ++i) {
        if (gCategoryTable[i].value == Cat::OtherCharacter) ++co;
    }
    EXPECT_EQ(co, 1);
    // The nearest codes on the outer sides of 0x4E00 to 0x9FA5, so a range that is one code too
    // long at either end is caught.
    EXPECT_EQ(CharacterCategoryOf(0x9FA6), Cat::NonCharacter);
    EXPECT_EQ(CharacterCategoryOf(0x4DFF), Cat::NonCharacter);
}

TEST(CharacterTables, ScriptsAtBlockEdges) {
    using S = ScriptSystem;
    // Many entries come in neighbouring pairs that pin a boundary from both sides, such as 0x007E
    // and 0x007F. 0x2126 is a single Greek code between two Latin ones, so a lookup that is off by
    // one shows there. Scripts are independent of categories: 0x9FFF is CJKScript although the
    // categories stop at 0x9FA5.
    const std::pair<uint16_t, S> cases[] = {
        {0x001F, S::UndefinedScript},  {0x0020, S::LatinScript},     {0x007E, S::LatinScript},
        {0x007F, S::UndefinedScript},  {0x009F, S::UndefinedScript}, {0x00A0, S::LatinScript},
        {0x024F, S::LatinScript},      {0x0250, S::GeneralScript},   {0x0370, S::GreekScript},
        {0x0F40, S::UndefinedScript},  {0x10D0, S::GeorgianScript},  {0x2125, S::LatinScript},
        {0x2126, S::GreekScript},      {0x2127, S::LatinScript},     {0x2129, S::GreekScript},
        {0x2135, S::HebrewScript},     {0x3000, S::UndefinedScript}, {0x303F, S::UndefinedScript},
        {0x3042, S::HiraganaScript},   {0x30A2, S::KatakanaScript},  {0x3105, S::BopomofoScript},
        {0x3131, S::HangulJamoScript}, {0x3190, S::CJKScript},       {0x4E00, S::CJKScript},
        {0x9FFF, S::CJKScript},        {0xAC00, S::HangulScript},    {0xD7A3, S::HangulScript},
        {0xD7A4, S::UndefinedScript},  {0xE000, S::UndefinedScript}, {0xFEFE, S::ArabicScript},
        {0xFEFF, S::UndefinedScript},  {0xFF20, S::UndefinedScript}, {0xFF21, S::LatinScript},
        {0xFF3E, S::GeneralScript},    {0xFF71, S::KatakanaScript},  {0xFFDC, S::HangulScript},
        {0xFFE3, S::LatinScript},      {0xFFFF, S::UndefinedScript},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptSystemOf(c.first), c.second) << std::hex << c.first;
    }
    // TibetanScript is a value of the enumeration that no code maps to; even 0x0F40, in the
    // Tibetan block, is UndefinedScript in the cases above.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        ASSERT_NE(ScriptSystemOf(static_cast<uint16_t>(c)), S::TibetanScript) << std::hex << c;
    }
}

// Widths mark both sides of each halfwidth/fullwidth pair: every code of the forms block that
// has a width has a partner outside it with the other width, except the spacing pair.
TEST(CharacterTables, WidthsAtPairEdges) {
    using W = CharacterWidth;
    // 0x0021 and 0xFF01 are such a pair, 0xFEE0 apart, one Halfwidth and the other Fullwidth.
    // 0x30AB has a halfwidth partner and so a width, but its voiced form 0x30AC has no single
    // halfwidth code and stays undefined. The spacing pair is 0x0020 and 0x3000.
    const std::pair<uint16_t, W> cases[] = {
        {0x0020, W::UndefinedWidth}, {0x0021, W::Halfwidth},      {0x0041, W::Halfwidth},
        {0x007E, W::Halfwidth},      {0x007F, W::UndefinedWidth}, {0x00A4, W::UndefinedWidth},
        {0x20A9, W::Halfwidth},      {0x3000, W::UndefinedWidth}, {0x3001, W::Fullwidth},
        {0x309B, W::Fullwidth},      {0x30AB, W::Fullwidth},      {0x30AC, W::UndefinedWidth},
        {0x30FC, W::Fullwidth},      {0x3164, W::Fullwidth},      {0xFF01, W::Fullwidth},
        {0xFF5E, W::Fullwidth},      {0xFF5F, W::UndefinedWidth}, {0xFF61, W::Halfwidth},
        {0xFFBE, W::Halfwidth},      {0xFFBF, W::UndefinedWidth}, {0xFFE6, W::Fullwidth},
        {0xFFE7, W::UndefinedWidth}, {0xFFEE, W::Halfwidth},      {0xFFEF, W::UndefinedWidth},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterWidthOf(c.first), c.second) << std::hex << c.first;
    }
}

// Every code whose Unicode 2.0 category has a value of its own, and that none of the library's
// listed departures changes, keeps the category the database gives it.
TEST(CharacterTables, AgreesWithTheUnicode20Database) {
    const char* const kDatabase = "UnicodeData-2.0.14.txt";
    // Without the database the test is skipped rather than failed, and the message says what is
    // missing.
    if (const std::string missing = test::DataFileMissing(kDatabase); !missing.empty())
        GTEST_SKIP() << missing;
    std::ifstream in(test::DataFilePath(kDatabase));
    ASSERT_TRUE(in) << test::DataFilePath(kDatabase);
    // A database category with no entry here, such as Co or Cs, is passed over by check instead of
    // being reported.
    const std::map<std::string, Cat> direct = {
        {"Lu", Cat::UppercaseLetter},  {"Ll", Cat::LowercaseLetter}, {"Lt", Cat::TitlecaseLetter},
        {"Lm", Cat::ModifierLetter},   {"Lo", Cat::OtherLetter},     {"Mn", Cat::NonSpacingMark},
        {"Mc", Cat::CombiningMark},    {"Nd", Cat::DecimalNumber},   {"No", Cat::OtherNumber},
        {"Pd", Cat::DashPunctuation},  {"Ps", Cat::OpenPunctuation}, {"Pe", Cat::ClosePunctuation},
        {"Po", Cat::OtherPunctuation}, {"Sm", Cat::MathSymbol},      {"Sc", Cat::CurrencySymbol},
        {"So", Cat::OtherSymbol},      {"Zs", Cat::SpaceSeparator},  {"Cc", Cat::ControlCharacter},
    };
    // Spans left out of the comparison because they hold the departures. They are coarse, so
    // unchanged codes inside a span are skipped too. The list is not in ascending order, which the
    // linear search in isFixed does not need.
    const std::vector<std::pair<uint32_t, uint32_t>> fixed = {
        {0x0000, 0x0020}, {0x005E, 0x0060}, {0x007F, 0x00BB}, {0x10D0, 0x10F6}, {0x2000, 0x203A},
        {0x2070, 0x2089}, {0x20DD, 0x20E0}, {0x2160, 0x2182}, {0x24B6, 0x24E9}, {0x206A, 0x206F},
        {0x3000, 0x3000}, {0x3007, 0x3007}, {0xFEFF, 0xFEFF},
    };
    auto isFixed = [&](uint32_t c) {
        for (const auto& b : fixed) {
            if (c >= b.first && c <= b.second) return true;
        }
        return false;
    };
    std::string line;
    // Carries the category from a First line to the Last line that follows it, as rangeStart does
    // for the code.
    std::string firstCat;
    uint32_t rangeStart = 0;
    uint32_t checked = 0;
    auto check = [&](uint32_t c, const std::string& cat) {
        const auto it = direct.find(cat);
        if (it == direct.end() || isFixed(c)) return;
        // The ASSERT leaves only this lambda, so reading continues and later mismatches are
        // reported as well. A failing code does not reach the counter.
        ASSERT_EQ(CharacterCategoryOf(static_cast<uint16_t>(c)), it->second)
            << std::hex << c << " " << cat;
        ++checked;
    };
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, ';');)
            f.push_back(part);
        // Field 0 is the hexadecimal code, field 1 the name and field 2 the category. Short lines,
        // including blank ones, are dropped before std::stoul, which throws on text that is not a
        // number.
        if (f.size() < 3) continue;
        const uint32_t code = static_cast<uint32_t>(std::stoul(f[0], nullptr, 16));
        // Large blocks appear in the database as two lines, First and Last, instead of one line
        // per code. Expanding 0x4E00 to 0x9FA5 checks 20902 codes; treating the lines as ordinary
        // ones would check two.
        if (f[1].find(", First>") != std::string::npos) {
            rangeStart = code;
            firstCat = f[2];
            continue;
        }
        if (f[1].find(", Last>") != std::string::npos) {
            for (uint32_t c = rangeStart; c <= code; ++c)
                check(c, firstCat);
            continue;
        }
        check(code, f[2]);
    }
    // Keeps the test from passing on a truncated file or one whose lines no longer parse. The
    // ideographs and Hangul syllables give 20902 + 11172 = 32074 codes, so the bound also needs
    // nearly 4000 from the remaining lines.
    EXPECT_GT(checked, 36000u);
}

}  // namespace
}  // namespace varnel

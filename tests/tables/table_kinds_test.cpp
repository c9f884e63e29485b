// Boundaries, sentinels and key arithmetic of each table kind.
#include <varnel/tables/tables.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace varnel {
namespace {

// Exercises the lookup functions of six table kinds with small hand-built tables. Chunk tables map
// an inclusive key interval to one value, delta tables add the interval's value to the key, and
// range and array tables index an element directly, with and without a base. Gap tables join two
// of these steps: the interval's offset turns the key into a compacted key, which then indexes an
// array from a base. Plane tables split the key into bytes and follow one pointer level per byte.
// The plain forms return a bool and leave the result variable alone on a miss, while the
// WithDefault forms return the value or the caller's default.
const ChunkTableEntryUSL kTwoRuns[] = {{0x0010, 0x001F, 0}, {0x0030, 0x0030, 5}};

TEST(ChunkTable, IntervalBoundsAndHoles) {
    struct Case {
        uint16_t key;
        bool found;
        int32_t value;
    };
    const Case cases[] = {
        {0x000F, false, 0},  // below the first interval
        {0x0010, true, 0},   // first
        {0x001F, true, 0},   // last
        {0x0020, false, 0},  // one above last, in the hole
        {0x002F, false, 0},  // one below first of the next
        {0x0030, true, 5},   // single-key interval
        {0x0031, false, 0},  // above every interval
        {0xFFFF, false, 0},
    };
    for (const Case& c : cases) {
        // No row holds -99, so a lookup that wrote its result on a miss would show up in the
        // second check.
        int32_t got = -99;
        EXPECT_EQ(ChunkTableLookup(kTwoRuns, 2, c.key, got), c.found) << c.key;
        EXPECT_EQ(got, c.found ? c.value : -99) << "result kept when not found";
    }
    int32_t got = -99;
    EXPECT_FALSE(ChunkTableLookup(kTwoRuns, 0, uint16_t{0x10}, got));
    EXPECT_TRUE(ChunkTableLookup(kTwoRuns, 1, uint16_t{0x10}, got));
    // Key 0x30 does have a row in kTwoRuns, but it is the second one. With a count of 1 the search
    // must stop before it, so the count, not the array's real size, sets the limit.
    EXPECT_FALSE(ChunkTableLookup(kTwoRuns, 1, uint16_t{0x30}, got)) << "searched within count";
}

// Keys outside a table, and empty or negative counts, are rejected before anything is read:
// null tables prove it.
TEST(AllKinds, NothingIsReadForKeysOutsideOrEmptyTables) {
    // The three result variables start at 5 and are compared with 5 again at the end of the test,
    // so one set of checks covers every miss in between.
    uint16_t r16 = 5;
    uint32_t r32 = 5;
    int32_t l = 5;
    const uint16_t* noWords = nullptr;
    const ChunkTableEntryUSL* noRows = nullptr;
    const SparseTableEntryUSUS* noSparse = nullptr;
    EXPECT_FALSE(RangeTableLookup(uint16_t{0}, uint16_t{0x100}, 0, noWords, uint16_t{0x100}, r16));
    // The key is one below the base 0x100; the next check uses 0x109, one past the last of nine
    // elements, whose keys run from 0x100 to 0x108.
    EXPECT_FALSE(RangeTableLookup(uint16_t{0}, uint16_t{0x100}, 9, noWords, uint16_t{0xFF}, r16));
    EXPECT_EQ(
        RangeTableLookupWithDefault(uint16_t{7}, uint16_t{0x100}, 9, noWords, uint16_t{0x109}), 7);
    EXPECT_FALSE(ArrayTableLookup(uint16_t{0}, 0, noWords, 0, r16));
    EXPECT_FALSE(ChunkTableLookup(noRows, 0, uint16_t{0}, l));
    EXPECT_FALSE(ChunkTableLookup(noRows, -5, uint16_t{0}, l));
    EXPECT_FALSE(DeltaTableLookup(noRows, 0, uint16_t{0}, r32));
    EXPECT_EQ(DeltaTableLookupWithDefault(noRows, -1, uint16_t{0}, uint16_t{7}), 7);
    EXPECT_FALSE(GapTableLookup(noRows, 0, uint16_t{0}, 0, 9, noWords, uint16_t{0}, r16));
    EXPECT_EQ(GapTableLookupWithDefault(noRows, 0, uint16_t{7}, 0, 9, noWords, uint16_t{0}), 7);
    EXPECT_FALSE(SparseTableLookup(noSparse, 0, uint16_t{0}, r16));
    // A key in a chunk whose compacted key lies outside the array reads no element either.
    const ChunkTableEntryUSL one[] = {{0x10, 0x10, 0x100}};
    // The key is found in the chunk, but 0x10 + 0x100 gives 0x110, far past the nine elements that
    // start at base 0. The bounds check has to come after the offset is added, and before the null
    // array is touched.
    EXPECT_FALSE(GapTableLookup(one, 1, uint16_t{0}, 0, 9, noWords, uint16_t{0x10}, r16));
    const uint16_t* planes[256] = {};
    // The high byte 0x12 selects a null page, which counts as a miss and must not be followed.
    EXPECT_FALSE(PlaneTableLookup(uint16_t{0}, planes, uint16_t{0x1234}, r16));
    EXPECT_EQ(r16, 5);
    EXPECT_EQ(r32, 5u);
    EXPECT_EQ(l, 5);
}

TEST(ChunkTable, WideLastIncludesTopKey) {
    // The last key of this interval is 0xFFFF, the highest a 16-bit key can hold. A search that
    // compared against last + 1 in 16 bits would wrap to 0 and lose the row.
    const ChunkTableEntryUSCharCat cat[] = {{0xFFF0, 0xFFFF, CharacterCategory::OtherSymbol}};
    const ChunkTableEntryUSScrSys scr[] = {{0x0000, 0x0000, ScriptSystem::LatinScript},
                                           {0xFF00, 0xFFFF, ScriptSystem::CJKScript}};
    CharacterCategory c = CharacterCategory::NonCharacter;
    EXPECT_TRUE(ChunkTableLookup(cat, 1, uint16_t{0xFFFF}, c));
    EXPECT_EQ(c, CharacterCategory::OtherSymbol);
    EXPECT_EQ(
        ChunkTableLookupWithDefault(cat, 1, uint16_t{0xFFEF}, CharacterCategory::LineSeparator),
        CharacterCategory::LineSeparator);
    ScriptSystem s = ScriptSystem::UndefinedScript;
    EXPECT_TRUE(ChunkTableLookup(scr, 2, uint16_t{0xFFFF}, s));
    EXPECT_EQ(s, ScriptSystem::CJKScript);
    EXPECT_EQ(ChunkTableLookupWithDefault(scr, 2, uint16_t{0}, ScriptSystem::UndefinedScript),
              ScriptSystem::LatinScript);
    // Key 1 lies just above the single-key row 0x0000 and below 0xFF00, so the default comes back.
    EXPECT_EQ(ChunkTableLookupWithDefault(scr, 2, uint16_t{1}, ScriptSystem::GreekScript),
              ScriptSystem::GreekScript);
}

TEST(ChunkTable, ThirtyTwoBitKeysCompareUnsigned) {
    // Read as signed numbers, 0x80000000 and 0xFFFFFFFF are negative and would sort below the
    // first row, which would break the ascending order the rows have as unsigned keys.
    const ChunkTableEntryULL rows[] = {{0x10000, 0x1FFFF, 1}, {0x80000000u, 0xFFFFFFFFu, -2}};
    int32_t got = 0;
    EXPECT_TRUE(ChunkTableLookup(rows, 2, uint32_t{0xFFFFFFFFu}, got));
    EXPECT_EQ(got, -2);
    EXPECT_FALSE(ChunkTableLookup(rows, 2, uint32_t{0xFFFF}, got));
    EXPECT_EQ(ChunkTableLookupWithDefault(rows, 2, uint32_t{0x1ABCD}, 9), 1);
    // 0x7FFFFFFF is one below the second row and well above the end of the first, 0x1FFFF, so it
    // falls in the hole.
    EXPECT_EQ(ChunkTableLookupWithDefault(rows, 2, uint32_t{0x7FFFFFFF}, 9), 9);
    const ChunkTableEntryUSUC uc[] = {{0x41, 0x5A, 0xC1}};
    EXPECT_EQ(ChunkTableLookupWithDefault(uc, 1, uint16_t{0x5A}, uint8_t{0}), 0xC1);
    EXPECT_EQ(ChunkTableLookupWithDefault(uc, 1, uint16_t{0x5B}, uint8_t{0x3F}), 0x3F);
}

TEST(DeltaTable, OffsetsAndWrapAround) {
    // First rows of a Unicode-to-1252 style table, and a run whose sums pass 0xFFFF.
    const ChunkTableEntryUSL rows[] = {{0x0000, 0x0019, 0},
                                       {0x001B, 0x007F, 0},
                                       {0x0152, 0x0152, -198},
                                       {0x2013, 0x2014, -8061},
                                       {0xFFF0, 0xFFFF, 0x20}};
    const int32_t n = 5;
    uint16_t r16 = 0;
    uint32_t r32 = 0;
    // 0x2013 is 8211, and 8211 - 8061 = 150, which is 0x96. The 16-bit and 32-bit results agree
    // here because the sum neither goes below zero nor passes 0xFFFF.
    EXPECT_TRUE(DeltaTableLookup(rows, n, uint16_t{0x2013}, r16));
    EXPECT_EQ(r16, 0x0096);
    EXPECT_TRUE(DeltaTableLookup(rows, n, uint16_t{0x2013}, r32));
    EXPECT_EQ(r32, 0x0096u);
    // 0x0152 is 338, and 338 - 198 = 140, which is 0x8C.
    EXPECT_EQ(DeltaTableLookupWithDefault(rows, n, uint16_t{0x0152}, 0x1A), 0x8C);
    // 0x001A is the one key between the first two rows, so the default is returned as it is, with
    // no offset added.
    EXPECT_EQ(DeltaTableLookupWithDefault(rows, n, uint16_t{0x001A}, 0x1A), 0x1A);
    r16 = 0xAAAA;
    EXPECT_FALSE(DeltaTableLookup(rows, n, uint16_t{0x001A}, r16));
    EXPECT_EQ(r16, 0xAAAA);
    // A sum above 0xFFFF wraps in the 16-bit forms and stays whole in the 32-bit form.
    EXPECT_TRUE(DeltaTableLookup(rows, n, uint16_t{0xFFF0}, r16));
    EXPECT_EQ(r16, 0x0010);
    EXPECT_TRUE(DeltaTableLookup(rows, n, uint16_t{0xFFF0}, r32));
    // 0xFFF0 + 0x20 = 0x10010; the 16-bit result above keeps the low half, 0x0010.
    EXPECT_EQ(r32, 0x10010u);
    EXPECT_EQ(DeltaTableLookupWithDefault(rows, n, uint16_t{0xFFFF}, 0), 0x001F);
    // A negative sum wraps likewise.
    const ChunkTableEntryUSL down[] = {{0x0005, 0x0005, -6}};
    // 5 - 6 = -1, which becomes all one bits in the width of the result: 0xFFFF here and
    // 0xFFFFFFFF in the 32-bit form below.
    EXPECT_TRUE(DeltaTableLookup(down, 1, uint16_t{5}, r16));
    EXPECT_EQ(r16, 0xFFFF);
    EXPECT_TRUE(DeltaTableLookup(down, 1, uint16_t{5}, r32));
    EXPECT_EQ(r32, 0xFFFFFFFFu);
}

TEST(RangeTable, BoundsAndSentinel) {
    const uint16_t words[] = {0x0100, 0xFFFF, 0x0300};
    const uint16_t base = 0x80;
    uint16_t r = 0x1234;
    // Three words from base 0x80 cover keys 0x80 to 0x82. The first two misses are one key outside
    // at either end; the third is inside, but its element equals the sentinel 0xFFFF. None of them
    // may change r.
    EXPECT_FALSE(RangeTableLookup(uint16_t{0xFFFF}, base, 3, words, uint16_t{0x7F}, r));
    EXPECT_FALSE(RangeTableLookup(uint16_t{0xFFFF}, base, 3, words, uint16_t{0x83}, r));
    EXPECT_FALSE(RangeTableLookup(uint16_t{0xFFFF}, base, 3, words, uint16_t{0x81}, r));
    EXPECT_EQ(r, 0x1234);
    EXPECT_TRUE(RangeTableLookup(uint16_t{0xFFFF}, base, 3, words, uint16_t{0x82}, r));
    EXPECT_EQ(r, 0x0300);
    // No sentinel in the WithDefault form: the stored 0xFFFF comes back as it is.
    EXPECT_EQ(RangeTableLookupWithDefault(uint16_t{7}, base, 3, words, uint16_t{0x81}), 0xFFFF);
    EXPECT_EQ(RangeTableLookupWithDefault(uint16_t{7}, base, 3, words, uint16_t{0x83}), 7);
    EXPECT_EQ(RangeTableLookupWithDefault(uint16_t{7}, base, 3, words, uint16_t{0}), 7);
    // A key far below base must not wrap into the array.
    EXPECT_EQ(RangeTableLookupWithDefault(uint16_t{7}, uint16_t{0xFFFE}, 3, words, uint16_t{1}), 7);

    // The sentinel for these bytes is 0x1A, so 0xFF is an ordinary mapped value here. What counts
    // as unmapped depends on the argument passed, not on the element type.
    const uint8_t bytes[] = {0xFF, 0x1A, 0x80};
    uint8_t b = 0;
    uint32_t wide = 0;
    EXPECT_TRUE(RangeTableLookup(uint8_t{0x1A}, uint16_t{0}, 3, bytes, uint16_t{0}, b));
    EXPECT_EQ(b, 0xFF);
    EXPECT_TRUE(RangeTableLookup(uint8_t{0x1A}, uint16_t{0}, 3, bytes, uint16_t{0}, wide));
    EXPECT_EQ(wide, 0xFFu) << "zero-extended, not sign-extended";
    EXPECT_FALSE(RangeTableLookup(uint8_t{0x1A}, uint16_t{0}, 3, bytes, uint16_t{1}, wide));
    EXPECT_EQ(wide, 0xFFu);

    const uint32_t longs[] = {0x8EA2A1A6u, 0};
    uint32_t l = 5;
    EXPECT_TRUE(RangeTableLookup(uint32_t{0}, uint16_t{10}, 2, longs, uint16_t{10}, l));
    EXPECT_EQ(l, 0x8EA2A1A6u);
    EXPECT_FALSE(RangeTableLookup(uint32_t{0}, uint16_t{10}, 2, longs, uint16_t{11}, l));
    // Key 11 is inside the table, so the stored 0 is returned although the plain form above treats
    // it as unmapped. Key 12 is past the end and gets the default 9.
    EXPECT_EQ(RangeTableLookupWithDefault(uint32_t{9}, uint16_t{10}, 2, longs, uint16_t{11}), 0u);
    EXPECT_EQ(RangeTableLookupWithDefault(uint32_t{9}, uint16_t{10}, 2, longs, uint16_t{12}), 9u);
    EXPECT_FALSE(RangeTableLookup(uint32_t{0}, uint16_t{10}, 0, longs, uint16_t{10}, l));
}

TEST(ArrayTable, BoundsAndSentinel) {
    const uint16_t words[] = {0x41, 0xFFFF, 0x43};
    uint16_t r = 0;
    EXPECT_TRUE(ArrayTableLookup(uint16_t{0xFFFF}, 3, words, 2, r));
    EXPECT_EQ(r, 0x43);
    EXPECT_FALSE(ArrayTableLookup(uint16_t{0xFFFF}, 3, words, 3, r));
    // The index is compared as unsigned: taken as signed, 0xFFFFFFFF would be -1, pass a test for
    // less than 3 and read before the array.
    EXPECT_FALSE(ArrayTableLookup(uint16_t{0xFFFF}, 3, words, 0xFFFFFFFFu, r));
    EXPECT_FALSE(ArrayTableLookup(uint16_t{0xFFFF}, 3, words, 1, r));
    // Still the value from the first lookup, since the three misses after it left r alone.
    EXPECT_EQ(r, 0x43);
    const uint8_t bytes[] = {0x1A, 0xFE};
    uint32_t wide = 0;
    EXPECT_TRUE(ArrayTableLookup(uint8_t{0x1A}, 2, bytes, 1, wide));
    EXPECT_EQ(wide, 0xFEu);
    EXPECT_FALSE(ArrayTableLookup(uint8_t{0x1A}, 2, bytes, 0, wide));
    EXPECT_EQ(wide, 0xFEu);
}

// The Unicode-to-1251 shape: six runs packed into one 306-byte array.
struct Gap1251 {
    // The runs hold 128, 28, 95, 2, 40 and 13 keys, 306 in total. Each offset makes its run start
    // where the one before ended: 0x00A0 - 32 = 128, 0x0401 - 869 = 156, 0x0490 - 917 = 251,
    // 0x2013 - 7958 = 253 and 0x2116 - 8177 = 293. Changing the length of one run therefore means
    // changing the offsets of the runs after it and the array size.
    ChunkTableEntryUSL chunks[6] = {{0x0000, 0x007F, 0},     {0x00A0, 0x00BB, -32},
                                    {0x0401, 0x045F, -869},  {0x0490, 0x0491, -917},
                                    {0x2013, 0x203A, -7958}, {0x2116, 0x2122, -8177}};
    std::array<uint8_t, 306> bytes{};
    Gap1251() {
        // 0x1A is the sentinel the lookups pass, so every slot not set below reads as unmapped.
        bytes.fill(0x1A);
        bytes[156] = 0xA8;
        bytes[253] = 0x96;
        bytes[305] = 0x99;
        bytes[0x41] = 0x41;
    }
};

TEST(GapTable, CompactedKeysAndSentinel) {
    const Gap1251 t;
    uint8_t b = 0;
    uint32_t wide = 0;
    EXPECT_TRUE(
        GapTableLookup(t.chunks, 6, uint8_t{0x1A}, 0, 306, t.bytes.data(), uint16_t{0x0401}, b));
    EXPECT_EQ(b, 0xA8);
    EXPECT_TRUE(
        GapTableLookup(t.chunks, 6, uint8_t{0x1A}, 0, 306, t.bytes.data(), uint16_t{0x2013}, wide));
    EXPECT_EQ(wide, 0x96u);
    // 0x2122 is 8482, and 8482 - 8177 = 305, the last slot of the array. That is why the same key
    // fails at the end of this test, when the length is given as 305.
    EXPECT_TRUE(
        GapTableLookup(t.chunks, 6, uint8_t{0x1A}, 0, 306, t.bytes.data(), uint16_t{0x2122}, b));
    EXPECT_EQ(b, 0x99);
    b = 0x55;
    // Two different misses follow. 0x00A1 is in a run and compacts to 129, where the sentinel is
    // stored; 0x0080 lies between the first two runs and has no slot at all.
    EXPECT_FALSE(
        GapTableLookup(t.chunks, 6, uint8_t{0x1A}, 0, 306, t.bytes.data(), uint16_t{0x00A1}, b));
    EXPECT_FALSE(
        GapTableLookup(t.chunks, 6, uint8_t{0x1A}, 0, 306, t.bytes.data(), uint16_t{0x0080}, b));
    EXPECT_EQ(b, 0x55);
    // The array is searched only within its length.
    EXPECT_FALSE(
        GapTableLookup(t.chunks, 6, uint8_t{0x1A}, 0, 305, t.bytes.data(), uint16_t{0x2122}, b));
}

TEST(GapTable, WideElementsDefaultsAndWrap) {
    // One chunk whose offset wraps the compacted key below zero back into 0..0xFFFF.
    const ChunkTableEntryUSL chunks[] = {{0x0000, 0x0001, 0xFFFE}, {0xFFFE, 0xFFFF, 2}};
    const uint16_t words[] = {0x0010, 0xFFFF, 0x0030, 0x0040};
    // Keys 0 and 1 compact to 0xFFFE and 0xFFFF, which lie at base 0xFFFE + 0, 1.
    uint16_t r = 0;
    EXPECT_TRUE(
        GapTableLookup(chunks, 1, uint16_t{0xFFFF}, uint16_t{0xFFFE}, 4, words, uint16_t{0}, r));
    EXPECT_EQ(r, 0x0010);
    EXPECT_FALSE(
        GapTableLookup(chunks, 1, uint16_t{0xFFFF}, uint16_t{0xFFFE}, 4, words, uint16_t{1}, r));
    // As with range tables, the WithDefault form takes no sentinel, so the stored 0xFFFF is
    // returned and not the default 9.
    EXPECT_EQ(
        GapTableLookupWithDefault(chunks, 1, uint16_t{9}, uint16_t{0xFFFE}, 4, words, uint16_t{1}),
        0xFFFF);
    // Keys 0xFFFE and 0xFFFF compact (modulo 65536) to 0 and 1.
    EXPECT_EQ(GapTableLookupWithDefault(&chunks[1], 1, uint16_t{9}, 0, 4, words, uint16_t{0xFFFF}),
              0xFFFF);
    // 0xFFFE + 2 = 0x10000, which is 0 in 16 bits and picks the first word.
    EXPECT_EQ(GapTableLookupWithDefault(&chunks[1], 1, uint16_t{9}, 0, 4, words, uint16_t{0xFFFE}),
              0x0010);
    // Key 5 is in neither chunk, so it gets the default without being used as an index.
    EXPECT_EQ(GapTableLookupWithDefault(chunks, 2, uint16_t{9}, 0, 4, words, uint16_t{5}), 9);

    const uint32_t longs[] = {0xC4A1, 0x1A, 0x8EA2A1A6u};
    uint32_t l = 0;
    const ChunkTableEntryUSL one[] = {{0x100, 0x102, -0x100}};
    EXPECT_TRUE(GapTableLookup(one, 1, uint32_t{0x1A}, 0, 3, longs, uint16_t{0x102}, l));
    EXPECT_EQ(l, 0x8EA2A1A6u);
    // 0x101 - 0x100 = 1, and that element equals the sentinel 0x1A.
    EXPECT_FALSE(GapTableLookup(one, 1, uint32_t{0x1A}, 0, 3, longs, uint16_t{0x101}, l));

    const ChunkTableEntryULL wide[] = {{0x20000, 0x20003, -0x20000}};
    EXPECT_EQ(GapTableLookupWithDefault(wide, 1, uint16_t{9}, 0, 4, words, uint32_t{0x20003}),
              0x0040);
    // Key 3 equals 0x20003 in its low 16 bits. It has to miss, which shows that 32-bit keys are
    // compared with the chunks in full before they are compacted.
    EXPECT_EQ(GapTableLookupWithDefault(wide, 1, uint16_t{9}, 0, 4, words, uint32_t{0x3}), 9);
}

TEST(PlaneTable, PagesSentinelsAndKeyBits) {
    // The plane arrays hold plain pointers into vectors like this one, so a vector must outlive
    // the lookups and must not be resized once its data() has been stored.
    std::vector<uint16_t> page(256, 0xFFFF);
    page[0x42] = 0x3042;
    const uint16_t* planes[256] = {};
    planes[0x12] = page.data();
    uint16_t r = 7;
    EXPECT_TRUE(PlaneTableLookup(uint16_t{0xFFFF}, planes, uint16_t{0x1242}, r));
    EXPECT_EQ(r, 0x3042);
    r = 7;
    // 0x1243 reaches the page but finds the sentinel there, while 0x1342 selects a null page. Both
    // count as misses.
    EXPECT_FALSE(PlaneTableLookup(uint16_t{0xFFFF}, planes, uint16_t{0x1243}, r));
    EXPECT_FALSE(PlaneTableLookup(uint16_t{0xFFFF}, planes, uint16_t{0x1342}, r));
    EXPECT_EQ(r, 7);
    // The signed-key form uses bits 0-15 only.
    EXPECT_TRUE(PlaneTableLookup(uint16_t{0xFFFF}, planes, int32_t{0x7F1242}, r));
    // 0x10000 - 0xEDBE = 0x1242, so the low 16 bits of this negative key name the same element as
    // before.
    EXPECT_TRUE(PlaneTableLookup(uint16_t{0xFFFF}, planes, int32_t{-0xEDBE}, r));  // ...1242
    // Unlike the range and gap forms, this WithDefault form takes a sentinel as well as a default,
    // and an element equal to the sentinel gives the default.
    EXPECT_EQ(PlaneTableLookupWithDefault(uint16_t{0xFFFF}, planes, uint16_t{0x1243}, 9), 9);
    EXPECT_EQ(PlaneTableLookupWithDefault(uint16_t{0xFFFF}, planes, uint16_t{0x0042}, 9), 9);
    EXPECT_EQ(PlaneTableLookupWithDefault(uint16_t{0xFFFF}, planes, uint16_t{0x1242}, 9), 0x3042);

    // The single-plane form uses bits 0-7 only.
    r = 0;
    // The page is passed directly, so the high byte 0x55 plays no part and 0x42 selects the
    // element.
    EXPECT_TRUE(PlaneTableLookup(uint16_t{0xFFFF}, page.data(), int32_t{0x5542}, r));
    EXPECT_EQ(r, 0x3042);
    EXPECT_FALSE(PlaneTableLookup(uint16_t{0xFFFF}, page.data(), int32_t{0x41}, r));

    std::vector<uint32_t> longPage(256, 0x1A);
    longPage[0xA6] = 0x8EA2A1A6u;
    const uint32_t* longPlanes[256] = {};
    // 0xFF is the last slot of the plane array, so this covers the highest high byte.
    longPlanes[0xFF] = longPage.data();
    uint32_t l = 0;
    EXPECT_TRUE(PlaneTableLookup(uint32_t{0x1A}, longPlanes, uint16_t{0xFFA6}, l));
    EXPECT_EQ(l, 0x8EA2A1A6u);
    EXPECT_EQ(PlaneTableLookupWithDefault(uint32_t{0x1A}, longPlanes, uint16_t{0xFFA5}, 3u), 3u);

    std::vector<uint8_t> bytePage(256, 0x3F);
    bytePage[1] = 0xC1;
    const uint8_t* bytePlanes[256] = {};
    bytePlanes[0] = bytePage.data();
    EXPECT_EQ(PlaneTableLookupWithDefault(uint8_t{0x3F}, bytePlanes, uint16_t{1}, uint8_t{0}),
              0xC1);
    EXPECT_EQ(PlaneTableLookupWithDefault(uint8_t{0x3F}, bytePlanes, uint16_t{2}, uint8_t{0}), 0);

    // Elements and sentinel may also be enum values; NonCharacter marks the unmapped entries here.
    std::vector<CharacterCategory> catPage(256, CharacterCategory::NonCharacter);
    catPage[0x41] = CharacterCategory::UppercaseLetter;
    const CharacterCategory* catPlanes[256] = {};
    catPlanes[0] = catPage.data();
    CharacterCategory c = CharacterCategory::OtherSymbol;
    EXPECT_TRUE(PlaneTableLookup(CharacterCategory::NonCharacter, catPlanes, uint16_t{0x41}, c));
    EXPECT_EQ(c, CharacterCategory::UppercaseLetter);
    EXPECT_FALSE(PlaneTableLookup(CharacterCategory::NonCharacter, catPlanes, uint16_t{0x42}, c));
}

TEST(PlaneTable, FourLevelsAnyOfWhichMayBeNull) {
    std::vector<uint16_t> page(256, 0);
    page[0x04] = 0x2000;
    const uint16_t* level3[256] = {};
    level3[0x03] = page.data();
    const uint16_t* const* level2[256] = {};
    level2[0x02] = level3;
    const uint16_t* const* const* level1[256] = {};
    level1[0x01] = level2;
    uint16_t r = 9;
    // Each byte of the key, from the highest down, indexes one level: 0x01 in level1, 0x02 in
    // level2, 0x03 in level3 and 0x04 in the page.
    EXPECT_TRUE(PlaneTableLookup(uint16_t{0}, level1, uint32_t{0x01020304}, r));
    EXPECT_EQ(r, 0x2000);
    r = 9;
    // Each of the first four keys changes one byte, from the lowest up. 0x01020305 reaches the
    // page and reads the sentinel 0; the next three meet a null pointer in level3, level2 and
    // level1 in turn. Key 0 also stops at level1.
    for (uint32_t key : {0x01020305u, 0x01020404u, 0x01030304u, 0x02020304u, 0u}) {
        EXPECT_FALSE(PlaneTableLookup(uint16_t{0}, level1, key, r)) << std::hex << key;
    }
    EXPECT_EQ(r, 9);
}

}  // namespace
}  // namespace varnel

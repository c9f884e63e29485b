// The interval and exact searches, checked against a linear scan over every 16-bit key for
// tables of many shapes (empty, one entry, adjacent intervals, holes, single-key intervals).
#include <varnel/tables/tables.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

// Sorted disjoint intervals with random lengths and random holes (possibly none) between them.
std::vector<ChunkTableEntryUSL> RandomIntervals(std::mt19937& rng, int32_t count) {
    // Builds the rows in ascending order by moving `next` past each interval, so they are sorted
    // and disjoint without a separate sort. The first key is 0 to 3, which lets some tables start
    // at key 0 and others leave a hole before the first row.
    std::vector<ChunkTableEntryUSL> rows;
    uint32_t next = std::uniform_int_distribution<uint32_t>(0, 3)(rng);
    for (int32_t i = 0; i < count && next <= 0xFFFF; ++i) {
        const uint32_t length = std::uniform_int_distribution<uint32_t>(1, 300)(rng);
        // Clipped to the largest 16-bit key. `next` then passes 0xFFFF and the loop ends, so a
        // table can have fewer rows than `count`; callers take the size from the result.
        const uint32_t last = std::min<uint32_t>(next + length - 1, 0xFFFF);
        const int32_t value = std::uniform_int_distribution<int32_t>(-70000, 70000)(rng);
        rows.push_back({static_cast<uint16_t>(next), static_cast<uint16_t>(last), value});
        // The factor 5 applies to the random number only, so the hole is 0, 5 or 10 keys wide.
        // After last = 99 the next interval starts at 100, 105 or 110.
        next = last + 1 + std::uniform_int_distribution<uint32_t>(0, 2)(rng) * 5;
    }
    return rows;
}

// Both ends of an interval belong to it. As the intervals are disjoint, the first match is the
// only one. The pointer refers into `rows`, and null means that no interval holds the key.
const ChunkTableEntryUSL* LinearFind(const std::vector<ChunkTableEntryUSL>& rows, uint32_t k) {
    for (const auto& r : rows) {
        if (r.first <= k && k <= r.last) return &r;
    }
    return nullptr;
}

// The same random intervals in every record type that the interval search serves.
struct IntervalTables {
    // Converts each value to the record's own type. 70000 (0x11170) stays whole in the 32-bit
    // records, becomes 0x1170 in the 16-bit one and 0x70 in the 8-bit one, and the checks narrow
    // their expected values in the same way.
    explicit IntervalTables(std::vector<ChunkTableEntryUSL> r) : rows(std::move(r)) {
        for (const auto& x : rows) {
            us.push_back({x.first, x.last, static_cast<uint16_t>(x.value)});
            uc.push_back({x.first, x.last, static_cast<uint8_t>(x.value)});
            ull.push_back({x.first, x.last, x.value});
            cat.push_back({x.first, x.last, Category(x.value)});
            scr.push_back({x.first, x.last, Script(x.value)});
            wid.push_back({x.first, x.last, Width(x.value)});
        }
    }
    // These three take their numbers from different bits, so the columns vary independently within
    // a table. 300 gives 4 here, 5 for the script and 1 for the width. The expected values go
    // through the same functions.
    static CharacterCategory Category(int32_t v) { return static_cast<CharacterCategory>(v & 7); }
    static ScriptSystem Script(int32_t v) { return static_cast<ScriptSystem>((v >> 3) & 7); }
    static CharacterWidth Width(int32_t v) { return static_cast<CharacterWidth>((v >> 6) % 3); }
    int32_t count() const { return static_cast<int32_t>(rows.size()); }

    std::vector<ChunkTableEntryUSL> rows;
    std::vector<ChunkTableEntryUSUS> us;
    std::vector<ChunkTableEntryUSUC> uc;
    std::vector<ChunkTableEntryULL> ull;
    std::vector<ChunkTableEntryUSCharCat> cat;
    std::vector<ChunkTableEntryUSScrSys> scr;
    std::vector<ChunkTableEntryUSCharWid> wid;
};

// Counts mismatches without gtest's per-assertion cost, which over every key of many tables
// would dominate the run; the first few are reported with the table and key.
struct Checker {
    // The caller sets `count` and `key` before each check, as they serve only the message.
    // `failures` also counts the mismatches that are no longer reported, and the loops over the
    // keys stop once it is not 0.
    int failures = 0;
    int32_t count = 0;
    uint32_t key = 0;
    void Fail(const char* what) {
        if (++failures <= 5) {
            ADD_FAILURE() << what << " differs for key " << key << " in a table of " << count;
        }
    }
};

// Two types, because the actual value is often a narrow integer while the expected one was
// promoted to int by a conditional expression.
template <typename A, typename B>
void Same(Checker& check, const char* what, const A& a, const B& b) {
    if (!(a == b)) check.Fail(what);
}

// Every chunk and delta overload, bool and WithDefault, for one key.
void CheckChunkAndDelta(const IntervalTables& t, uint16_t key, Checker& check) {
    const int32_t n = t.count();
    // The linear scan decides what each lookup below must return, so one search per key serves all
    // the forms.
    const ChunkTableEntryUSL* want = LinearFind(t.rows, key);
    const int32_t v = want != nullptr ? want->value : 0;

    // A starting value that must survive a miss: the lookups may write their result only when they
    // find the key. The other outputs below start with a known value for the same reason.
    int32_t l = 12345;
    Same(check, "chunk USL found", ChunkTableLookup(t.rows.data(), n, key, l), want != nullptr);
    Same(check, "chunk USL result", l, want ? v : 12345);
    int32_t wide = 12345;
    // The same intervals with 32-bit keys, so the key is widened explicitly to match the record.
    Same(check, "chunk ULL found", ChunkTableLookup(t.ull.data(), n, uint32_t{key}, wide),
         want != nullptr);
    Same(check, "chunk ULL result", wide, want ? v : 12345);
    Same(check, "chunk ULL default",
         ChunkTableLookupWithDefault(t.ull.data(), n, uint32_t{key}, -7), want ? v : -7);

    uint16_t u = 0xBEEF;
    Same(check, "chunk USUS found", ChunkTableLookup(t.us.data(), n, key, u), want != nullptr);
    Same(check, "chunk USUS result", u, want ? static_cast<uint16_t>(v) : 0xBEEF);
    Same(check, "chunk USUS default", ChunkTableLookupWithDefault(t.us.data(), n, key, uint16_t{7}),
         want ? static_cast<uint16_t>(v) : 7);
    Same(check, "chunk USUC default",
         ChunkTableLookupWithDefault(t.uc.data(), n, key, uint8_t{0x3F}),
         want ? static_cast<uint8_t>(v) : 0x3F);

    const auto noCat = CharacterCategory::NonCharacter;
    // Starts with the value that stands for nothing found, so a miss must leave it and a hit must
    // replace it.
    CharacterCategory c = noCat;
    Same(check, "chunk CharCat found", ChunkTableLookup(t.cat.data(), n, key, c), want != nullptr);
    Same(check, "chunk CharCat result", c, want ? IntervalTables::Category(v) : noCat);
    Same(check, "chunk CharCat default", ChunkTableLookupWithDefault(t.cat.data(), n, key, noCat),
         want ? IntervalTables::Category(v) : noCat);
    const auto noScript = ScriptSystem::UndefinedScript;
    ScriptSystem s = noScript;
    Same(check, "chunk ScrSys found", ChunkTableLookup(t.scr.data(), n, key, s), want != nullptr);
    Same(check, "chunk ScrSys result", s, want ? IntervalTables::Script(v) : noScript);
    Same(check, "chunk ScrSys default", ChunkTableLookupWithDefault(t.scr.data(), n, key, noScript),
         want ? IntervalTables::Script(v) : noScript);
    const auto noWidth = CharacterWidth::UndefinedWidth;
    CharacterWidth w = noWidth;
    Same(check, "chunk CharWid found", ChunkTableLookup(t.wid.data(), n, key, w), want != nullptr);
    Same(check, "chunk CharWid result", w, want ? IntervalTables::Width(v) : noWidth);
    Same(check, "chunk CharWid default", ChunkTableLookupWithDefault(t.wid.data(), n, key, noWidth),
         want ? IntervalTables::Width(v) : noWidth);

    // Delta: the 16-bit forms wrap, the 32-bit form keeps the whole sum.
    const uint32_t sum = uint32_t{key} + static_cast<uint32_t>(v);
    uint32_t shifted = 1;
    Same(check, "delta 32 found", DeltaTableLookup(t.rows.data(), n, key, shifted),
         want != nullptr);
    // The sum is taken modulo 2^32: key 0x10 with value -32 gives 0xFFFFFFF0 here and 0xFFF0 in
    // the 16-bit form below.
    Same(check, "delta 32 result", shifted, want ? sum : 1u);
    uint16_t shifted16 = 1;
    Same(check, "delta 16 found", DeltaTableLookup(t.rows.data(), n, key, shifted16),
         want != nullptr);
    Same(check, "delta 16 result", shifted16, want ? static_cast<uint16_t>(sum) : 1);
    Same(check, "delta default", DeltaTableLookupWithDefault(t.rows.data(), n, key, uint16_t{0x1A}),
         want ? static_cast<uint16_t>(sum) : 0x1A);
}

// A dense array behind the intervals, with sentinels sprinkled in, in the three element widths.
struct GapArrays {
    // 36864 elements, fewer than the 65536 possible 16-bit positions, so some compacted keys can
    // fall outside the array.
    static constexpr int32_t kLength = 0x9000;
    explicit GapArrays(uint16_t b) : base(b) {
        for (int32_t i = 0; i < kLength; ++i) {
            // Indexes 5, 18, 31 and so on hold the sentinel, in all three arrays at once.
            const bool hole = i % 13 == 5;
            words.push_back(hole ? 0xFFFF : static_cast<uint16_t>(i * 31 + 7));
            // The other bytes run from 0x80 to 0xFE, so none of them equals the sentinel 0x1A.
            bytes.push_back(hole ? 0x1A : static_cast<uint8_t>(0x80 | (i % 0x7F)));
            // The top bit is set in all other elements, so none of them is 0, the sentinel of this
            // width.
            longs.push_back(hole ? 0 : 0x80000000u | static_cast<uint32_t>(i));
        }
    }
    uint16_t base;
    std::vector<uint16_t> words;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> longs;
};

// Every gap overload for one key, against the rule written out by hand.
void CheckGap(const IntervalTables& t, const GapArrays& a, uint16_t key, Checker& check) {
    // The rule has three steps: find the key's interval, add its value to get a compacted key, and
    // use the distance from `base` as an index. A key without an interval or with an index outside
    // the array is not found, and neither is one whose element is the sentinel.
    const int32_t n = t.count();
    const int32_t len = GapArrays::kLength;
    const ChunkTableEntryUSL* want = LinearFind(t.rows, key);
    bool inArray = false;
    int32_t i = 0;
    if (want != nullptr) {
        // Wraps to 16 bits before the base is subtracted: key 0x20 with value -0x30 gives 0xFFF0,
        // which is index 0xFF0 for base 0xF000.
        const uint16_t compacted = static_cast<uint16_t>(key + want->value);
        // Subtracted as signed 32-bit numbers, so a compacted key below the base gives a negative
        // index. 0x100 with base 0x200 is -256 and misses, where a 16-bit difference would wrap to
        // 0xFF00.
        i = int32_t{compacted} - int32_t{a.base};
        inArray = i >= 0 && i < len;
    }
    const bool found = inArray && a.words[static_cast<std::size_t>(i)] != 0xFFFF;
    // A negative index turns into a huge number here, so `at` is used only behind `found` or
    // `inArray`.
    const std::size_t at = static_cast<std::size_t>(i);

    uint16_t w = 1;
    Same(check, "gap 16 found",
         GapTableLookup(t.rows.data(), n, uint16_t{0xFFFF}, a.base, len, a.words.data(), key, w),
         found);
    Same(check, "gap 16 result", w, found ? a.words[at] : 1);
    uint8_t b = 1;
    Same(check, "gap 8 found",
         GapTableLookup(t.rows.data(), n, uint8_t{0x1A}, a.base, len, a.bytes.data(), key, b),
         found);
    Same(check, "gap 8 result", b, found ? a.bytes[at] : 1);
    // Byte elements with a 32-bit result: the byte must arrive zero-extended, with nothing left of
    // the old contents.
    uint32_t bw = 1;
    Same(check, "gap 8-to-32 found",
         GapTableLookup(t.rows.data(), n, uint8_t{0x1A}, a.base, len, a.bytes.data(), key, bw),
         found);
    Same(check, "gap 8-to-32 result", bw, found ? uint32_t{a.bytes[at]} : 1u);
    uint32_t l = 1;
    Same(check, "gap 32 found",
         GapTableLookup(t.rows.data(), n, uint32_t{0}, a.base, len, a.longs.data(), key, l), found);
    Same(check, "gap 32 result", l, found ? a.longs[at] : 1u);

    // No sentinel in the WithDefault forms.
    const uint16_t expected = inArray ? a.words[at] : 9;
    // An element of 0xFFFF is returned as it stands. The default 9 is due only when the key has no
    // interval or its index lies outside the array.
    Same(check, "gap USL default",
         GapTableLookupWithDefault(t.rows.data(), n, uint16_t{9}, a.base, len, a.words.data(), key),
         expected);
    Same(check, "gap ULL default",
         GapTableLookupWithDefault(t.ull.data(), n, uint16_t{9}, a.base, len, a.words.data(),
                                   uint32_t{key}),
         expected);
}

TEST(IntervalSearch, EveryChunkAndDeltaFormAgreesWithLinearScanForEveryKey) {
    // The fixed seed repeats the same tables in each run, so a reported key and count can be
    // reproduced.
    std::mt19937 rng(20240611);
    // 0 and 1 are the edges of a binary search, the next few try odd and even sizes, and the large
    // ones make it deep. Three rounds give each size different intervals and holes.
    for (int32_t count : {0, 1, 2, 3, 4, 7, 64, 333}) {
        for (int round = 0; round < 3; ++round) {
            const IntervalTables t(RandomIntervals(rng, count));
            Checker check;
            check.count = t.count();
            // The counter is wider than the key, because a 16-bit one would wrap after 0xFFFF and
            // never end the loop. A failing key still finishes all its checks before the loop
            // stops.
            for (uint32_t k = 0; k <= 0xFFFF && check.failures == 0; ++k) {
                check.key = k;
                CheckChunkAndDelta(t, static_cast<uint16_t>(k), check);
            }
        }
    }
}

TEST(IntervalSearch, EveryGapFormAgreesWithTheRuleForEveryKey) {
    std::mt19937 rng(99);
    for (int32_t count : {0, 1, 5, 64, 333}) {
        const IntervalTables t(RandomIntervals(rng, count));
        // The base is any 16-bit number. Above 0x7000 the array reaches past position 0xFFFF, and
        // since compacted keys are 16 bits wide its last elements are then never addressed.
        const GapArrays a(static_cast<uint16_t>(rng()));
        Checker check;
        check.count = t.count();
        for (uint32_t k = 0; k <= 0xFFFF && check.failures == 0; ++k) {
            check.key = k;
            CheckGap(t, a, static_cast<uint16_t>(k), check);
        }
    }
}

TEST(ExactSearch, AgreesWithLinearScanForEveryKey) {
    std::mt19937 rng(7);
    for (int32_t count : {0, 1, 2, 5, 100, 2000}) {
        std::vector<SparseTableEntryUSUS> rows;
        // Marks the keys that were put in the table, which answers each lookup directly in place
        // of a scan.
        std::vector<bool> present(0x10000, false);
        uint32_t k = std::uniform_int_distribution<uint32_t>(0, 9)(rng);
        for (int32_t i = 0; i < count && k <= 0xFFFF; ++i) {
            // The value is derived from the key, 0x0010 giving 0x5A4A, so a hit on the wrong row
            // shows in the result as well.
            rows.push_back({static_cast<uint16_t>(k), static_cast<uint16_t>(k ^ 0x5A5A)});
            present[k] = true;
            // A step of at least 1 keeps the keys strictly ascending and free of duplicates, while
            // a step of exactly 1 makes neighbours without a hole.
            k += std::uniform_int_distribution<uint32_t>(1, 40)(rng);
        }
        const int32_t n = static_cast<int32_t>(rows.size());
        for (uint32_t key = 0; key <= 0xFFFF; ++key) {
            uint16_t got = 1;
            // A wrong found flag ends the test at once, which avoids a failure for each of the
            // remaining keys.
            ASSERT_EQ(SparseTableLookup(rows.data(), n, static_cast<uint16_t>(key), got),
                      present[key])
                << "count " << n << " key " << key;
            EXPECT_EQ(got, present[key] ? (key ^ 0x5A5A) : 1u);
        }
    }
}

TEST(ExactSearch, EveryEntryWidth) {
    // The rows in each table are in ascending key order, as the search needs. The first and last
    // rows are both looked up, so both ends of the range are reached.
    const SparseTableEntryUSUC uc[] = {{0x10, 0xFE}, {0x20, 0x01}};
    const SparseTableEntryUSUL ul[] = {{0x10, 0x8EA2A1A6u}, {0xFFFF, 1}};
    const SparseTableEntryULUS wide[] = {{0x0031002Eu, 0x2488}, {0xFFFF0000u, 3}};
    uint8_t b = 0;
    uint32_t l = 0;
    uint16_t s = 0;
    EXPECT_TRUE(SparseTableLookup(uc, 2, uint16_t{0x10}, b));
    EXPECT_EQ(b, 0xFE);
    // 0x11 lies between the two keys, so a search that settled for the nearest row would wrongly
    // succeed.
    EXPECT_FALSE(SparseTableLookup(uc, 2, uint16_t{0x11}, b));
    EXPECT_TRUE(SparseTableLookup(ul, 2, uint16_t{0xFFFF}, l));
    EXPECT_EQ(l, 1u);
    // The value has its top bit set and uses all four bytes, so a narrowed or sign-changed result
    // would differ.
    EXPECT_TRUE(SparseTableLookup(ul, 2, uint16_t{0x10}, l));
    EXPECT_EQ(l, 0x8EA2A1A6u);
    EXPECT_TRUE(SparseTableLookup(wide, 2, uint32_t{0x0031002E}, s));
    EXPECT_EQ(s, 0x2488);
    // Keys differing only above bit 15 must not collide.
    EXPECT_FALSE(SparseTableLookup(wide, 2, uint32_t{0x0032002E}, s));
    // This key is the largest as an unsigned number but negative as a signed one, so a signed
    // comparison would search on the wrong side and miss it.
    EXPECT_TRUE(SparseTableLookup(wide, 2, uint32_t{0xFFFF0000u}, s));
    EXPECT_EQ(s, 3);
    // A negative count finds nothing and reads nothing.
    EXPECT_FALSE(SparseTableLookup(wide, -1, uint32_t{0x0031002E}, s));
}

}  // namespace
}  // namespace varnel

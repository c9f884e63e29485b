// The interval and exact searches, checked against a linear scan over every 16-bit key for
// tables of many shapes (empty, one entry, adjacent intervals, holes, single-key intervals).
#include <varnel/tables/tables.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace varnel {
namespace {

// Sorted disjoint intervals with random lengths and random holes (possibly none) between them.
std::vector<ChunkTableEntryUSL> RandomIntervals(std::mt19937& rng, int32_t count) {
    std::vector<ChunkTableEntryUSL> rows;
    uint32_t next = std::uniform_int_distribution<uint32_t>(0, 3)(rng);
    for (int32_t i = 0; i < count && next <= 0xFFFF; ++i) {
        const uint32_t length = std::uniform_int_distribution<uint32_t>(1, 300)(rng);
        const uint32_t last = std::min<uint32_t>(next + length - 1, 0xFFFF);
        const int32_t value = std::uniform_int_distribution<int32_t>(-70000, 70000)(rng);
        rows.push_back({static_cast<uint16_t>(next), static_cast<uint16_t>(last), value});
        next = last + 1 + std::uniform_int_distribution<uint32_t>(0, 2)(rng) * 5;
    }
    return rows;
}

const ChunkTableEntryUSL* LinearFind(const std::vector<ChunkTableEntryUSL>& rows, uint32_t k) {
    for (const auto& r : rows) {
        if (r.first <= k && k <= r.last) return &r;
    }
    return nullptr;
}

TEST(IntervalSearch, AgreesWithLinearScanForEveryKey) {
    std::mt19937 rng(20240611);
    for (int32_t count : {0, 1, 2, 3, 4, 7, 64, 333}) {
        for (int round = 0; round < 3; ++round) {
            const auto rows = RandomIntervals(rng, count);
            const int32_t n = static_cast<int32_t>(rows.size());
            std::vector<ChunkTableEntryUSUS> us;
            std::vector<ChunkTableEntryUSCharWid> wid;
            for (const auto& r : rows) {
                us.push_back({r.first, r.last, static_cast<uint16_t>(r.value)});
                wid.push_back({r.first, r.last, static_cast<CharacterWidth>(r.value & 1)});
            }
            for (uint32_t k = 0; k <= 0xFFFF; ++k) {
                const uint16_t key = static_cast<uint16_t>(k);
                const ChunkTableEntryUSL* want = LinearFind(rows, k);
                int32_t got = 12345;
                ASSERT_EQ(ChunkTableLookup(rows.data(), n, key, got), want != nullptr)
                    << "count " << n << " key " << k;
                EXPECT_EQ(got, want ? want->value : 12345);
                EXPECT_EQ(ChunkTableLookupWithDefault(us.data(), n, key, uint16_t{7}),
                          want ? static_cast<uint16_t>(want->value) : 7);
                EXPECT_EQ(
                    ChunkTableLookupWithDefault(wid.data(), n, key, CharacterWidth::Halfwidth),
                    want ? static_cast<CharacterWidth>(want->value & 1)
                         : CharacterWidth::Halfwidth);
                uint32_t shifted = 0;
                ASSERT_EQ(DeltaTableLookup(rows.data(), n, key, shifted), want != nullptr);
                if (want) {
                    EXPECT_EQ(shifted, k + static_cast<uint32_t>(want->value));
                }
            }
        }
    }
}

TEST(ExactSearch, AgreesWithLinearScanForEveryKey) {
    std::mt19937 rng(7);
    for (int32_t count : {0, 1, 2, 5, 100, 2000}) {
        std::vector<SparseTableEntryUSUS> rows;
        std::vector<bool> present(0x10000, false);
        uint32_t k = std::uniform_int_distribution<uint32_t>(0, 9)(rng);
        for (int32_t i = 0; i < count && k <= 0xFFFF; ++i) {
            rows.push_back({static_cast<uint16_t>(k), static_cast<uint16_t>(k ^ 0x5A5A)});
            present[k] = true;
            k += std::uniform_int_distribution<uint32_t>(1, 40)(rng);
        }
        const int32_t n = static_cast<int32_t>(rows.size());
        for (uint32_t key = 0; key <= 0xFFFF; ++key) {
            uint16_t got = 1;
            ASSERT_EQ(SparseTableLookup(rows.data(), n, static_cast<uint16_t>(key), got),
                      present[key])
                << "count " << n << " key " << key;
            EXPECT_EQ(got, present[key] ? (key ^ 0x5A5A) : 1u);
        }
    }
}

TEST(ExactSearch, EveryEntryWidth) {
    const SparseTableEntryUSUC uc[] = {{0x10, 0xFE}, {0x20, 0x01}};
    const SparseTableEntryUSUL ul[] = {{0x10, 0x8EA2A1A6u}, {0xFFFF, 1}};
    const SparseTableEntryULUS wide[] = {{0x0031002Eu, 0x2488}, {0xFFFF0000u, 3}};
    uint8_t b = 0;
    uint32_t l = 0;
    uint16_t s = 0;
    EXPECT_TRUE(SparseTableLookup(uc, 2, uint16_t{0x10}, b));
    EXPECT_EQ(b, 0xFE);
    EXPECT_FALSE(SparseTableLookup(uc, 2, uint16_t{0x11}, b));
    EXPECT_TRUE(SparseTableLookup(ul, 2, uint16_t{0xFFFF}, l));
    EXPECT_EQ(l, 1u);
    EXPECT_TRUE(SparseTableLookup(ul, 2, uint16_t{0x10}, l));
    EXPECT_EQ(l, 0x8EA2A1A6u);
    EXPECT_TRUE(SparseTableLookup(wide, 2, uint32_t{0x0031002E}, s));
    EXPECT_EQ(s, 0x2488);
    // Keys differing only above bit 15 must not collide.
    EXPECT_FALSE(SparseTableLookup(wide, 2, uint32_t{0x0032002E}, s));
    EXPECT_TRUE(SparseTableLookup(wide, 2, uint32_t{0xFFFF0000u}, s));
    EXPECT_EQ(s, 3);
    // A negative count finds nothing and reads nothing.
    EXPECT_FALSE(SparseTableLookup(wide, -1, uint32_t{0x0031002E}, s));
}

}  // namespace
}  // namespace varnel

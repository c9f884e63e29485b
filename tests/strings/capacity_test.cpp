// When the string classes choose a new capacity, and which one.
#include "string_types.h"

namespace varnel {
namespace testing {
namespace {

// Each test runs once for every type in BothStrings. The expected capacities count units, not
// bytes, so the same numbers serve all of them.
template <typename String>
class Capacity : public ::testing::Test {};
TYPED_TEST_SUITE(Capacity, BothStrings, StringNames);

// The storage grows only when the new length no longer fits. Lengths 1, 2, 4 and 7 trigger it and
// give floor(1.61), floor(3.23), floor(6.47) and floor(11.32), which is 1, 3, 6 and 11.
TYPED_TEST(Capacity, AppendingOneUnitAtATimeGrowsByTheGoldenRatio) {
    TypeParam s;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 10; ++i) {
        s += U<TypeParam>('a');
        capacities.push_back(s.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 3, 3, 6, 6, 6, 11, 11, 11, 11}));
    EXPECT_EQ(Text(s), "aaaaaaaaaa");
}

// Growth is floor(needed * 1.6180339), needed being the length after the change.
TYPED_TEST(Capacity, GrowthTruncatesTheProductOfTheNeed) {
    // A need of 100 tells truncation from rounding: the product is 161.8 and the capacity 161.
    const struct {
        uint32_t needed;
        uint32_t capacity;
    } cases[] = {{2, 3}, {5, 8}, {10, 16}, {100, 161}, {1000, 1618}, {65536, 106039}};
    for (const auto& c : cases) {
        // Starts from a text of one unit, not from a null string, which would take the appended
        // text at its exact length.
        TypeParam s = Make<TypeParam>("x");
        const std::vector<UnitOf<TypeParam>> tail(c.needed - 1, U<TypeParam>('y'));
        s.append(tail.data(), c.needed - 1);
        EXPECT_EQ(s.capacity(), c.capacity) << "needed " << c.needed;
        EXPECT_EQ(s.size(), c.needed);
    }
}

TYPED_TEST(Capacity, TextsAreHeldExactly) {
    EXPECT_EQ(Make<TypeParam>("abcde").capacity(), 5u);
    const TypeParam whole = Make<TypeParam>("abcdefgh");
    EXPECT_EQ(TypeParam(whole, 2, 3).capacity(), 3u);
    TypeParam assigned;
    assigned.assign(Units<TypeParam>("abcd").data());
    EXPECT_EQ(assigned.capacity(), 4u);
    TypeParam appended;
    // The null string has no storage to grow, so the need of 6 is met exactly. The growth rule
    // would give 9.
    appended.append(Units<TypeParam>("abcdef").data(), 6);
    EXPECT_EQ(appended.capacity(), 6u);
    EXPECT_EQ((TypeParam() + Units<TypeParam>("abc").data()).capacity(), 3u);
}

TYPED_TEST(Capacity, AssignmentReusesRoomAndGrowsOnlyWhenShort) {
    TypeParam s = Make<TypeParam>("abcdefgh");
    s.assign(Units<TypeParam>("xy").data(), 2);
    EXPECT_EQ(s.capacity(), 8u);
    EXPECT_EQ(Text(s), "xy");
    // Ten units do not fit in eight, so the growth rule applies: floor(16.18) is 16.
    s.assign(Units<TypeParam>("0123456789").data(), 10);
    EXPECT_EQ(s.capacity(), 16u);
    EXPECT_EQ(Text(s), "0123456789");
}

TYPED_TEST(Capacity, ASharedCopyGetsExactlyTheNeedWhenTheOldRoomWouldDo) {
    TypeParam s = Make<TypeParam>("x");
    s.append(Units<TypeParam>("123456789").data(), 9);  // length 10, capacity 16
    TypeParam t = s;
    // The text of 11 would fit in the shared room of 16, so this counts as a copy and not as
    // growth, and t gets exactly 11.
    t += U<TypeParam>('!');
    EXPECT_EQ(t.capacity(), 11u);
    EXPECT_EQ(s.capacity(), 16u);

    TypeParam u = s;
    u.assign(Units<TypeParam>("ab").data(), 2);
    EXPECT_EQ(u.capacity(), 2u);
    EXPECT_EQ(Text(s), "x123456789");
}

TYPED_TEST(Capacity, ASharedCopyThatIsShortGrows) {
    const TypeParam s = Make<TypeParam>("abc");
    TypeParam t = s;
    // The need of 4 exceeds the shared capacity of 3, so the new storage follows the growth rule:
    // floor(6.47) is 6.
    t += U<TypeParam>('d');
    EXPECT_EQ(t.capacity(), 6u);
    EXPECT_EQ(s.capacity(), 3u);
}

TYPED_TEST(Capacity, UnsharingForAccessOrEraseCopiesTheLength) {
    TypeParam s = Make<TypeParam>("x");
    s.append(Units<TypeParam>("12345").data(), 5);  // length 6, capacity 9
    ASSERT_EQ(s.capacity(), 9u);

    TypeParam indexed = s;
    // Access for writing must first give the string its own storage, sized by the length 6 and not
    // by the capacity 9.
    indexed[0] = U<TypeParam>('y');
    EXPECT_EQ(indexed.capacity(), 6u);
    TypeParam checked = s;
    checked.at(1) = U<TypeParam>('y');
    EXPECT_EQ(checked.capacity(), 6u);
    TypeParam erased = s;
    erased.erase(1, 2);
    // The six units are copied before two are removed, so the capacity is 6 although only four
    // units remain.
    EXPECT_EQ(erased.capacity(), 6u);
    EXPECT_EQ(Text(erased), "x345");

    // Private storage keeps its room.
    s.erase(1, 2);
    // The three copies have moved to storage of their own, so s is the sole owner again and erases
    // in place.
    EXPECT_EQ(s.capacity(), 9u);
}

TYPED_TEST(Capacity, CStrGrowsFullStorageByExactlyOneUnitOnce) {
    TypeParam s = Make<TypeParam>("abc");
    const TypeParam copy = s;
    const auto* shared = copy.data();
    const auto* text = s.c_str();
    // One unit for the terminator, not the 6 that the growth rule would give for a need of 4.
    EXPECT_EQ(s.capacity(), 4u);
    EXPECT_EQ(copy.capacity(), 3u);  // only the string that asked moved
    EXPECT_EQ(copy.data(), shared);
    EXPECT_EQ(text[3], 0);
    // The second call finds the room already there, so the pointer from the first one stays valid.
    EXPECT_EQ(s.c_str(), text);
    EXPECT_EQ(s.capacity(), 4u);

    // Room to spare: no growth.
    TypeParam roomy = Make<TypeParam>("ab");
    roomy += U<TypeParam>('c');
    ASSERT_EQ(roomy.capacity(), 4u);
    roomy.c_str();
    EXPECT_EQ(roomy.capacity(), 4u);
}

// Removing every unit releases the storage: the string is null again, not empty storage.
TYPED_TEST(Capacity, ErasingEverythingReleasesTheStorage) {
    // Covers the exact length, one beyond it and npos: a count past the end is cut to what is
    // there.
    for (uint32_t n : {3u, 4u, TypeParam::npos}) {
        TypeParam s = Make<TypeParam>("abc");
        const TypeParam shared = s;
        s.erase(0, n);
        EXPECT_EQ(s.capacity(), 0u) << n;
        // Even without storage, data() points to a readable zero.
        EXPECT_EQ(s.data()[0], 0) << n;
        EXPECT_EQ(Text(shared), "abc");
    }
    TypeParam s = Make<TypeParam>("abc");
    s.erase();
    EXPECT_EQ(s.capacity(), 0u);
}

TYPED_TEST(Capacity, AnEmptyAppendToTheNullStringMakesEmptyStorage) {
    TypeParam s;
    s.append(Units<TypeParam>("").data(), 0);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.capacity(), 0u);
    EXPECT_EQ(s.c_str()[0], 0);
    // Only asking for a terminator allocates a unit; the empty append alone left the capacity at
    // 0.
    EXPECT_EQ(s.capacity(), 1u);
}

}  // namespace
}  // namespace testing
}  // namespace varnel

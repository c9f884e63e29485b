/*
 * Checks how EncodeBudget charges encoded bytes to a caller's counter: an accepted charge lowers
 * the counter, a refused one leaves it alone and marks the budget exhausted until Reset.
 */
#include <varnel/encoding/external_encoder.h>

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(EncodeBudget, ExhaustionSticksUntilReset) {
    EncodeBudget budget;
    int32_t unlimited = EncodeBudget::kUnlimited;
    EXPECT_TRUE(budget.Spend(unlimited, 6));
    EXPECT_EQ(unlimited, EncodeBudget::kUnlimited);

    int32_t zero = 0;
    EXPECT_FALSE(budget.Spend(zero, 1));
    EXPECT_TRUE(budget.Exhausted());
    int32_t plenty = 100;
    EXPECT_FALSE(budget.Spend(plenty, 1)) << "a larger budget later does not revive it";
    EXPECT_EQ(plenty, 100);
    // The unlimited budget is never tested, exhausted or not.
    EXPECT_TRUE(budget.Spend(unlimited, 1));

    budget.Reset();
    // The counter is still 100 because the refused charge took nothing, so 3 bytes leave 97.
    EXPECT_TRUE(budget.Spend(plenty, 3));
    EXPECT_EQ(plenty, 97);
}

TEST(EncodeBudget, ACharacterIsNeverSplit) {
    struct Case {
        int32_t budget;
        int32_t bytes;
        bool fits;
        int32_t left;
    };
    // A charge is all or nothing: 2 bytes against 1 leave the 1 untouched. Zero bytes fit into a
    // budget of 0, while -2 refuses even 1 byte.
    const Case cases[] = {
        {1, 2, false, 1}, {2, 2, true, 0}, {3, 2, true, 1}, {-2, 1, false, -2}, {0, 0, true, 0},
    };
    for (const Case& c : cases) {
        EncodeBudget budget;
        int32_t left = c.budget;
        EXPECT_EQ(budget.Spend(left, c.bytes), c.fits) << c.budget << "/" << c.bytes;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(budget.Exhausted(), !c.fits);
    }
}

}  // namespace
}  // namespace varnel

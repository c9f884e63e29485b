/*
 * Checks which behavior an actor ends up with, comparing pointers and not contents. A null
 * behavior or a null actor resolves to the default at that moment, while a real actor passes on
 * the behavior it holds. An actor built with no argument reads the default once, so replacing the
 * default afterwards does not reach it.
 */
#include <varnel/conversion/behavior.h>
#include <varnel/foundation/actor.h>

#include <gtest/gtest.h>

namespace varnel {
namespace {

class TestActor final : public VarnelActor {
  public:
    using VarnelActor::VarnelActor;
};

TEST(VarnelActor, NullMeansTheCurrentDefault) {
    VarnelBehavior mine;
    // A bare nullptr would fit both pointer constructors, so the cast picks the one under test.
    TestActor fromNullBehavior(static_cast<VarnelBehavior*>(nullptr));
    TestActor fromNullActor(static_cast<const VarnelActor*>(nullptr));
    EXPECT_EQ(fromNullBehavior.GetBehavior(), VarnelBehavior::GetDefaultBehavior());
    EXPECT_EQ(fromNullActor.GetBehavior(), VarnelBehavior::GetDefaultBehavior());

    TestActor actor(&mine);
    EXPECT_EQ(actor.SetBehavior(nullptr), &mine);
    EXPECT_EQ(actor.GetBehavior(), VarnelBehavior::GetDefaultBehavior());
}

TEST(VarnelActor, SharesTheBehaviorOfTheActorItIsBuiltFrom) {
    VarnelBehavior mine;
    TestActor first(&mine);
    TestActor second(&first);
    TestActor third(first);
    EXPECT_EQ(second.GetBehavior(), &mine);
    EXPECT_EQ(third.GetBehavior(), &mine);
}

TEST(VarnelActor, ReadsTheDefaultOnlyAtConstruction) {
    VarnelBehavior replacement;
    TestActor before;
    VarnelBehavior* previous = VarnelBehavior::SetDefaultBehavior(&replacement);
    TestActor after;
    EXPECT_EQ(after.GetBehavior(), &replacement);
    EXPECT_NE(before.GetBehavior(), &replacement);
    // The default is put back because replacement is a local: left in place, actors built later
    // would pick up a pointer to a dead object.
    VarnelBehavior::SetDefaultBehavior(previous);
}

}  // namespace
}  // namespace varnel

/*
 * Checks how a VarnelBehavior keeps its settings and how the process-wide default behavior is
 * swapped. Setters hand back the previous value, which lets a caller restore it later. The forced
 * mapping set is held as a bare pointer, while the substitute text is owned by each object, and
 * copying and assignment treat the two differently. Tests that replace the default put the earlier
 * one back before their local object goes away.
 */
#include <varnel/conversion/behavior.h>

#include <cstring>

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(VarnelBehaviorSettings, StartOff) {
    VarnelBehavior behavior;
    EXPECT_FALSE(behavior.DisplayAutoDetectMessages());
    EXPECT_EQ(behavior.ForcedDirectMapping(), nullptr);
}

TEST(VarnelBehaviorSettings, SettersReturnThePreviousValue) {
    VarnelBehavior behavior;
    EXPECT_FALSE(behavior.SetDisplayAutoDetectMessages(true));
    EXPECT_TRUE(behavior.SetDisplayAutoDetectMessages(false));

    // The result is the old value, null, although this call installs the built-in set; the getter
    // is needed to see the new one.
    EXPECT_EQ(behavior.SetForcedDirectMapping(), nullptr);
    const char* builtIn = behavior.ForcedDirectMapping();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_STREQ(builtIn, "\\~");

    static const char kMine[] = "#$";
    // On char pointers EXPECT_EQ compares addresses, so this checks identity, not text.
    EXPECT_EQ(behavior.SetForcedDirectMapping(kMine), builtIn);
    EXPECT_EQ(behavior.ForcedDirectMapping(), kMine) << "the pointer is stored, not a copy";
    EXPECT_EQ(behavior.ClearForcedDirectMapping(), kMine);
    EXPECT_EQ(behavior.ForcedDirectMapping(), nullptr);
}

// The no-argument and the clearing forms go through the one-argument slot, so a subclass that
// watches that slot sees every change.
TEST(VarnelBehaviorSettings, ForcedSetFormsGoThroughTheVirtualSlot) {
    // Overriding one overload hides the others of that name, so the using declaration brings the
    // no-argument form back.
    class Watching final : public VarnelBehavior {
      public:
        using VarnelBehavior::SetForcedDirectMapping;
        const char* SetForcedDirectMapping(const char* set) override {
            ++calls;
            // The qualified call reaches the base version; an unqualified one would call this
            // override again without end.
            return VarnelBehavior::SetForcedDirectMapping(set);
        }
        int calls = 0;
    };
    Watching behavior;
    behavior.SetForcedDirectMapping();
    behavior.ClearForcedDirectMapping();
    EXPECT_EQ(behavior.calls, 2);
}

TEST(VarnelBehaviorSettings, CopiesTakeSettingsButAssignmentKeepsTheSubstitute) {
    // The using declarations make the substitute getter callable from the test.
    class Exposing final : public VarnelBehavior {
      public:
        using VarnelBehavior::ExternalSubstitute;
        using VarnelBehavior::VarnelBehavior;
        using VarnelBehavior::operator=;
    };
    Exposing source;
    source.SetDisplayAutoDetectMessages(true);
    source.SetForcedDirectMapping();
    source.SetExternalSubstitute("??");

    Exposing copy(source);
    EXPECT_TRUE(copy.DisplayAutoDetectMessages());
    EXPECT_EQ(copy.ForcedDirectMapping(), source.ForcedDirectMapping());
    ASSERT_NE(copy.ExternalSubstitute(), nullptr);
    EXPECT_STREQ(copy.ExternalSubstitute(), "??");
    EXPECT_NE(copy.ExternalSubstitute(), source.ExternalSubstitute()) << "own copy";

    Exposing target;
    target.SetExternalSubstitute("*");
    target = source;
    EXPECT_TRUE(target.DisplayAutoDetectMessages());
    EXPECT_STREQ(target.ExternalSubstitute(), "*");

    source.SetExternalSubstitute(nullptr);
    EXPECT_EQ(source.ExternalSubstitute(), nullptr);
    EXPECT_STREQ(copy.ExternalSubstitute(), "??");
}

TEST(VarnelBehaviorDefault, NullFallsBackToTheInitialBehavior) {
    VarnelBehavior& initial = VarnelBehavior::InitialDefaultBehavior();
    VarnelBehavior mine;
    // The default is kept as the address of this local object, so it must be replaced before the
    // test returns.
    VarnelBehavior* before = VarnelBehavior::SetDefaultBehavior(mine);
    EXPECT_EQ(VarnelBehavior::GetDefaultBehavior(), &mine);
    EXPECT_EQ(VarnelBehavior::SetDefaultBehavior(nullptr), &mine);
    EXPECT_EQ(VarnelBehavior::GetDefaultBehavior(), &initial);
    VarnelBehavior::SetDefaultBehavior(before);
}

TEST(VarnelBehaviorDefault, BuildingFromNullCopiesTheCurrentDefault) {
    VarnelBehavior mine;
    mine.SetDisplayAutoDetectMessages(true);
    VarnelBehavior* before = VarnelBehavior::SetDefaultBehavior(mine);
    // The cast picks the constructor taking a pointer. The settings are taken at this moment, so
    // the flag stays on after the default is restored.
    VarnelBehavior copy(static_cast<const VarnelBehavior*>(nullptr));
    VarnelBehavior::SetDefaultBehavior(before);
    EXPECT_TRUE(copy.DisplayAutoDetectMessages());

    // Built after the restore, so it sees the earlier default, which is expected to have its
    // settings still off.
    VarnelBehavior fromInitial(static_cast<const VarnelBehavior*>(nullptr));
    EXPECT_FALSE(fromInitial.DisplayAutoDetectMessages());
    EXPECT_EQ(fromInitial.ForcedDirectMapping(), nullptr);
}

}  // namespace
}  // namespace varnel

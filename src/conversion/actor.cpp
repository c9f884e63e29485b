// Members of VarnelActor. The class is declared with the object model in foundation, but an
// actor starts with the current default behavior, which the conversion layer keeps, so its
// members are compiled here and foundation needs nothing above it.
#include <varnel/foundation/actor.h>

#include <varnel/conversion/behavior.h>

namespace varnel {
namespace {

VarnelBehavior* OrDefault(VarnelBehavior* behavior) {
    return behavior != nullptr ? behavior : VarnelBehavior::GetDefaultBehavior();
}

}  // namespace

VarnelActor::VarnelActor() : behavior_(VarnelBehavior::GetDefaultBehavior()) {}

VarnelActor::VarnelActor(VarnelBehavior* behavior) : behavior_(OrDefault(behavior)) {}

VarnelActor::VarnelActor(const VarnelActor* actor)
    : behavior_(actor != nullptr ? actor->behavior_ : VarnelBehavior::GetDefaultBehavior()) {}

VarnelBehavior* VarnelActor::SetBehavior(VarnelBehavior* behavior) {
    VarnelBehavior* previous = behavior_;
    behavior_ = OrDefault(behavior);
    return previous;
}

}  // namespace varnel

#include <varnel/conversion/behavior.h>

namespace varnel {

VarnelBehavior* VarnelBehavior::gGlobalDefaultBehavior = nullptr;

VarnelBehavior::~VarnelBehavior() = default;

VarnelBehavior& VarnelBehavior::InitialDefaultBehavior() {
    static VarnelBehavior gInitialDefaultBehavior;
    return gInitialDefaultBehavior;
}

VarnelBehavior* VarnelBehavior::GetDefaultBehavior() {
    if (gGlobalDefaultBehavior == nullptr) gGlobalDefaultBehavior = &InitialDefaultBehavior();
    return gGlobalDefaultBehavior;
}

VarnelBehavior* VarnelBehavior::SetDefaultBehavior(VarnelBehavior* behavior) {
    VarnelBehavior* previous = GetDefaultBehavior();
    gGlobalDefaultBehavior = behavior != nullptr ? behavior : &InitialDefaultBehavior();
    return previous;
}

}  // namespace varnel

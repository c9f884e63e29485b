// The policy object that answers conversion problems.
#pragma once

#include <varnel/foundation/startup.h>

namespace varnel {

class VarnelBehavior {
  public:
    VarnelBehavior() = default;
    VarnelBehavior(const VarnelBehavior&) = default;
    VarnelBehavior& operator=(const VarnelBehavior&) = default;
    virtual ~VarnelBehavior();

    // The behavior last installed with SetDefaultBehavior, or the built-in one.
    static VarnelBehavior* GetDefaultBehavior();
    // Installs `behavior` (the built-in one if null); returns the previous default.
    static VarnelBehavior* SetDefaultBehavior(VarnelBehavior* behavior);

    // The built-in default behavior, built at attach.
    static VarnelBehavior& InitialDefaultBehavior();

  private:
    static VarnelBehavior* gGlobalDefaultBehavior;
};

}  // namespace varnel

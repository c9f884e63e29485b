// Every stream object is an actor: it holds the behavior it consults when a conversion
// problem arises. The behavior is never owned and must outlive the actor.
#pragma once

namespace varnel {

class VarnelBehavior;

class VarnelActor {
  public:
    // The current default behavior, read now; later changes of the default do not reach us.
    VarnelActor();
    explicit VarnelActor(VarnelBehavior* behavior);
    explicit VarnelActor(const VarnelActor* actor);
    VarnelActor(const VarnelActor& other) = default;
    VarnelActor& operator=(const VarnelActor& other) = default;

    // Installs `behavior` (the current default if null) and returns the previous one.
    // Proxies and converters pass the new behavior on to what they own.
    virtual VarnelBehavior* SetBehavior(VarnelBehavior* behavior);
    VarnelBehavior* GetBehavior() const { return behavior_; }

  protected:
    ~VarnelActor() = default;

  private:
    VarnelBehavior* behavior_;
};

}  // namespace varnel

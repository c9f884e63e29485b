// Resetting a coder on the way out of a scope, exceptions included.
#pragma once

namespace varnel {
namespace detail {

// Runs a coder's Reset when it goes out of scope: after a Finish, later input is a new text
// whatever Finish answered or a handler threw.
template <class Coder>
class ResetAtExit {
  public:
    explicit ResetAtExit(Coder& coder) : coder_(coder) {}
    ResetAtExit(const ResetAtExit&) = delete;
    ResetAtExit& operator=(const ResetAtExit&) = delete;
    ~ResetAtExit() { coder_.Reset(); }

  private:
    Coder& coder_;
};

}  // namespace detail
}  // namespace varnel

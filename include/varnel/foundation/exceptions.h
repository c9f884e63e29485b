// The library's exception hierarchy. Exceptions carry no data: the class is the message.
#pragma once

namespace varnel {

class ky_exception {
  public:
    ky_exception() = default;
    ky_exception(const ky_exception&) = default;
    ky_exception& operator=(const ky_exception&) = default;
    virtual ~ky_exception();
    // Returns a static text that lives as long as the library.
    virtual const char* what() const;
};

class ky_logic_error : public ky_exception {
  public:
    const char* what() const override;
};

// Thrown for a position past the end of a string (and for unchecked positions).
class ky_out_of_range : public ky_logic_error {
  public:
    const char* what() const override;
};

// Base of every failure specific to this library; other subsystems derive their own.
class VarnelException : public ky_exception {
  public:
    const char* what() const override;
};

}  // namespace varnel

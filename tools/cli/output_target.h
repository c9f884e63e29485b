// Where `varnel convert` writes: standard output, or a named file that is replaced only when
// the whole conversion succeeded.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel_cli {

// Reading or writing failed while converting; the message names the file and the reason.
class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class OutputTarget final {
  public:
    // An empty path or "-" is standard output. Nothing is opened yet.
    explicit OutputTarget(std::string path);
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    bool IsStandardOutput() const { return path_.empty(); }
    const std::string& Path() const { return path_; }

    // Prepares the destination. A regular file (or a new one) is written under a temporary
    // name in its directory, so a failed conversion leaves it as it was; a device or pipe is
    // written in place. Throws IoError when the destination cannot be created.
    void Open();
    void Write(const unsigned char* begin, const unsigned char* end);
    // Writes what is buffered and moves the temporary file into place.
    void Commit();

  private:
    void Drain();
    void OpenReplacement(const std::string& target);
    [[noreturn]] void Fail(const char* what, int error) const;

    std::string path_;
    int fd_ = -1;
    bool owns_fd_ = false;
    std::string temp_path_;  // empty when writing in place
    std::string final_path_;
    std::vector<unsigned char> buffer_;
    std::size_t fill_ = 0;
};

}  // namespace varnel_cli

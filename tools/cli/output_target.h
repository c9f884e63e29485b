// Where `varnel convert` writes: standard output, a descriptor named by path (/dev/stdout,
// /proc/self/fd/N), a device or pipe, or a named file that is replaced only when the whole
// conversion succeeded.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "input_file.h"

namespace varnel_cli {

// Reading or writing failed while converting; the message names the file and the reason.
class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The output cannot be used as asked (it is read-only, or it cannot be created); nothing has
// been written. Reported as a usage error.
class OutputRefused : public std::runtime_error {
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

    // Prepares the destination. A regular file (or a new one) is written under a temporary
    // name in its directory, so a failed conversion leaves it as it was, and keeps the mode
    // and, where the system permits, the owner of the file it replaces. Standard output, a
    // path that names one of our descriptors, a device or a pipe is written in place.
    // Throws OutputRefused when the file could not be written in place by this user or
    // cannot be created. Prints a note when replacing breaks a hard link.
    void Open();
    // Standard output, a named descriptor, a device or a pipe: what was written stays
    // written even when the conversion fails later.
    bool WritesInPlace() const { return temp_path_.empty(); }
    // The file written in place; `known` is false before Open or when writing a replacement.
    FileIdentity InPlaceIdentity() const;
    // How messages name the output: "standard output" or the path in quotes.
    std::string DisplayName() const;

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

// The descriptor that a path such as /dev/stdout, /dev/fd/3 or /proc/self/fd/3 names, or -1
// when the path names no descriptor of this process that way.
int DescriptorNamedBy(const std::string& path);

}  // namespace varnel_cli

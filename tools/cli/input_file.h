// One input of `varnel convert`: a named file or standard input, opened before anything is
// converted so that an unreadable file is reported before any output is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnel_cli {

class InputFile final {
  public:
    // "-" is standard input. Throws UsageError when the file cannot be opened or is a
    // directory. A named file is opened for reading only by Open (or the first Read).
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The name for messages: the path, or "standard input".
    const std::string& DisplayName() const { return name_; }
    // The size of a regular file; 0 when unknown.
    uint64_t Size() const { return size_; }

    // Throws IoError when the file can no longer be opened.
    void Open();
    // Closes a named file; standard input stays open.
    void Close();
    // Reads up to `capacity` bytes; 0 at the end. Throws IoError when reading fails.
    std::size_t Read(unsigned char* buffer, std::size_t capacity);

  private:
    int fd_ = -1;
    bool owns_fd_ = false;
    std::string name_;
    uint64_t size_ = 0;
};

}  // namespace varnel_cli

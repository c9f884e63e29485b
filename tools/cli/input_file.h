// One input of `varnel convert`: a named file or standard input, checked before anything is
// converted so that an unreadable file is reported before any output is made.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnel_cli {

// Which file an open descriptor or a path is, for telling whether an output is an input.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool regular = false;
    bool known = false;

    bool SameFileAs(const FileIdentity& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

class InputFile final {
  public:
    // "-" is standard input. Throws UsageError when the file cannot be opened or is a
    // directory. A regular file is closed again after the check and opened when its turn
    // comes, so that any number of files can be given; anything else (a named pipe, a
    // terminal, a socket) is kept open from here on, since opening it again would lose what
    // its writer sent or make the writer fail.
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
    const FileIdentity& Identity() const { return identity_; }

    // Throws IoError when the file can no longer be opened, or is no longer the file that
    // was checked.
    void Open();
    // Closes a named file; standard input stays open.
    void Close();
    // Reads up to `capacity` bytes; 0 at the end. Throws IoError when reading fails.
    std::size_t Read(unsigned char* buffer, std::size_t capacity);

  private:
    int fd_ = -1;
    bool owns_fd_ = false;
    bool is_standard_input_ = false;
    std::string name_;
    uint64_t size_ = 0;
    FileIdentity identity_;
};

// The identity of the file open on `fd`; `known` is false when it cannot be told.
FileIdentity IdentityOf(int fd);

}  // namespace varnel_cli

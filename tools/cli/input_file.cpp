/*
 * Checks each input by name before the conversion and reads it later. A regular file is opened,
 * identified and closed again, so a long list of inputs does not use up descriptors; Read reopens
 * it through Open, which compares the identity. Standard input, pipes and devices keep the
 * descriptor they have. Trouble in the constructor is a UsageError, later trouble an IoError.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "options.h"
#include "output_target.h"

namespace varnel_cli {
namespace {

// An inode number is unique only within its device, so both are kept.
FileIdentity IdentityFrom(const struct stat& st) {
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.regular = S_ISREG(st.st_mode);
    id.known = true;
    return id;
}

}  // namespace

FileIdentity IdentityOf(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return {};
    return IdentityFrom(st);
}

InputFile::InputFile(const std::string& path) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        is_standard_input_ = true;
        name_ = "standard input";
        identity_ = IdentityOf(STDIN_FILENO);
        return;
    }
    name_ = path;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw UsageError("cannot read '" + path + "': " + std::strerror(errno) +
                         "; check the file name and its permissions");
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        // Saved first, since close may change errno.
        int error = errno;
        close(fd);
        throw UsageError("cannot read '" + path + "': " + std::strerror(error));
    }
    // Opening a directory for reading succeeds, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        throw UsageError("'" + path + "' is a directory; name the files to convert");
    }
    identity_ = IdentityFrom(st);
    // Reopening a pipe could lose data, so this descriptor stays open and owned.
    if (!identity_.regular) {
        fd_ = fd;
        owns_fd_ = true;
        return;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    close(fd);
}

void InputFile::Open() {
    if (fd_ >= 0) return;
    int fd = open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw IoError("cannot read '" + name_ + "': " + std::strerror(errno));
    // The name may lead to another file by now, whose content was never checked.
    if (!IdentityOf(fd).SameFileAs(identity_)) {
        close(fd);
        throw IoError("'" + name_ + "' was replaced by another file while converting");
    }
    fd_ = fd;
    owns_fd_ = true;
}

// Standard input is not owned and stays open.
void InputFile::Close() {
    if (!owns_fd_) return;
    close(fd_);
    fd_ = -1;
    owns_fd_ = false;
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_),
      owns_fd_(other.owns_fd_),
      is_standard_input_(other.is_standard_input_),
      name_(std::move(other.name_)),
      size_(other.size_),
      identity_(other.identity_) {
    // Otherwise both objects would close the same descriptor.
    other.owns_fd_ = false;
    other.fd_ = -1;
}

InputFile::~InputFile() {
    Close();
}

// May return fewer bytes than `capacity`; 0 means the end. A read interrupted by a signal is
// repeated.
std::size_t InputFile::Read(unsigned char* buffer, std::size_t capacity) {
    Open();
    for (;;) {
        ssize_t n = read(fd_, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        throw IoError("cannot read " + (is_standard_input_ ? name_ : "'" + name_ + "'") + ": " +
                      std::strerror(errno));
    }
}

}  // namespace varnel_cli

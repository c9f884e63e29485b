#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "options.h"
#include "output_target.h"

namespace varnel_cli {

InputFile::InputFile(const std::string& path) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        owns_fd_ = false;
        name_ = "standard input";
    } else {
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            throw UsageError("cannot read '" + path + "': " + std::strerror(errno) +
                             "; check the file name and its permissions");
        }
        owns_fd_ = true;
        name_ = path;
    }
    struct stat st;
    if (fstat(fd_, &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (owns_fd_) close(fd_);
        owns_fd_ = false;
        throw UsageError("'" + path + "' is a directory; name the files to convert");
    }
    if (S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_), owns_fd_(other.owns_fd_), name_(std::move(other.name_)), size_(other.size_) {
    other.owns_fd_ = false;
}

InputFile::~InputFile() {
    if (owns_fd_) close(fd_);
}

std::size_t InputFile::Read(unsigned char* buffer, std::size_t capacity) {
    for (;;) {
        ssize_t n = read(fd_, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        throw IoError("cannot read " + (owns_fd_ ? "'" + name_ + "'" : name_) + ": " +
                      std::strerror(errno));
    }
}

}  // namespace varnel_cli

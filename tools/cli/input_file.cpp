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
        return;
    }
    name_ = path;
    // Checked now, so that no output is made for a bad list of files; opened again when its
    // turn comes, so that any number of files can be given.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw UsageError("cannot read '" + path + "': " + std::strerror(errno) +
                         "; check the file name and its permissions");
    }
    struct stat st;
    bool is_directory = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (!is_directory && S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
    close(fd);
    if (is_directory) throw UsageError("'" + path + "' is a directory; name the files to convert");
}

void InputFile::Open() {
    if (fd_ >= 0) return;
    fd_ = open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw IoError("cannot read '" + name_ + "': " + std::strerror(errno));
    owns_fd_ = true;
}

void InputFile::Close() {
    if (!owns_fd_) return;
    close(fd_);
    fd_ = -1;
    owns_fd_ = false;
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_), owns_fd_(other.owns_fd_), name_(std::move(other.name_)), size_(other.size_) {
    other.owns_fd_ = false;
}

InputFile::~InputFile() {
    Close();
}

std::size_t InputFile::Read(unsigned char* buffer, std::size_t capacity) {
    Open();
    for (;;) {
        ssize_t n = read(fd_, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        throw IoError("cannot read " + (fd_ == STDIN_FILENO ? name_ : "'" + name_ + "'") + ": " +
                      std::strerror(errno));
    }
}

}  // namespace varnel_cli

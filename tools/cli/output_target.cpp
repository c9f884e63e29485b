#include "output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace varnel_cli {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path finally names, so that writing through a symbolic link replaces the file
// it points to and not the link.
std::string ResolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    return path;
}

// The temporary file of the conversion under way, removed if a signal ends the process
// before it is renamed. Only async-signal-safe calls touch it from the handler.
char gPendingTemp[PATH_MAX + 1];
volatile std::sig_atomic_t gHavePendingTemp = 0;

extern "C" void RemovePendingTempAndDie(int signal_number) {
    if (gHavePendingTemp) unlink(gPendingTemp);
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void WatchTemp(const std::string& path) {
    if (path.size() > PATH_MAX) return;
    std::memcpy(gPendingTemp, path.c_str(), path.size() + 1);
    gHavePendingTemp = 1;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, RemovePendingTempAndDie);
}

void ForgetTemp() {
    gHavePendingTemp = 0;
}

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

OutputTarget::OutputTarget(std::string path) : path_(std::move(path)) {
    if (path_ == "-") path_.clear();
}

OutputTarget::~OutputTarget() {
    if (owns_fd_ && fd_ >= 0) close(fd_);
    if (temp_path_.empty()) return;
    ForgetTemp();
    unlink(temp_path_.c_str());
}

void OutputTarget::Fail(const char* what, int error) const {
    std::string name = IsStandardOutput() ? std::string("standard output") : "'" + path_ + "'";
    throw IoError(std::string(what) + " " + name + ": " + std::strerror(error));
}

void OutputTarget::Open() {
    buffer_.resize(kBufferSize);
    if (IsStandardOutput()) {
        fd_ = STDOUT_FILENO;
        return;
    }
    std::string target = ResolvedTarget(path_);
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A terminal, pipe or device cannot be replaced by renaming; write it directly.
        fd_ = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) Fail("cannot open", errno);
        owns_fd_ = true;
        return;
    }
    OpenReplacement(target);
}

void OutputTarget::OpenReplacement(const std::string& target) {
    std::size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A hidden name beside the target: the rename must not cross file systems.
    std::string pattern = DirectoryOf(target) + "/." + name + ".varnel-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    fd_ = mkostemp(temp.data(), O_CLOEXEC);
    if (fd_ < 0) Fail("cannot create", errno);
    owns_fd_ = true;
    temp_path_ = temp.data();
    WatchTemp(temp_path_);
    final_path_ = target;
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st;
    mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    fchmod(fd_, mode);
}

void OutputTarget::Write(const unsigned char* begin, const unsigned char* end) {
    while (begin < end) {
        std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(end - begin), buffer_.size() - fill_);
        std::memcpy(buffer_.data() + fill_, begin, n);
        fill_ += n;
        begin += n;
        if (fill_ == buffer_.size()) Drain();
    }
}

void OutputTarget::Drain() {
    std::size_t done = 0;
    while (done < fill_) {
        ssize_t n = write(fd_, buffer_.data() + done, fill_ - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write to", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    fill_ = 0;
}

void OutputTarget::Commit() {
    Drain();
    if (!owns_fd_) return;
    if (!temp_path_.empty() && fsync(fd_) != 0) Fail("cannot write to", errno);
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail("cannot write to", errno);
    if (temp_path_.empty()) return;
    if (rename(temp_path_.c_str(), final_path_.c_str()) != 0) Fail("cannot replace", errno);
    ForgetTemp();
    temp_path_.clear();
}

}  // namespace varnel_cli

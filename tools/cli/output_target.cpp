#include "output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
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

// The signals whose default action ends the process: each would leave the temporary file
// behind. A signal ignored when the tool started (nohup, a shell's background job) stays
// ignored.
constexpr int kTerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,   SIGALRM,
                                       SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

// The temporary file of the conversion under way, removed if a signal ends the process
// before it is renamed. Only async-signal-safe calls touch it from the handler.
char gPendingTemp[PATH_MAX + 1];
volatile std::sig_atomic_t gHavePendingTemp = 0;

extern "C" void RemovePendingTempAndDie(int signal_number) {
    if (gHavePendingTemp) unlink(gPendingTemp);
    // The handler was installed with SA_RESETHAND: the default action is back, and the
    // signal, blocked while we run, ends the process as soon as we return.
    raise(signal_number);
}

void CatchTerminatingSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int s : kTerminatingSignals) {
        struct sigaction old;
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = RemovePendingTempAndDie;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(s, &action, nullptr);
    }
}

sigset_t TerminatingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kTerminatingSignals)
        sigaddset(&set, s);
    return set;
}

void ForgetTemp() {
    gHavePendingTemp = 0;
}

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool ParseDescriptor(const std::string& text, int& fd) {
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    fd = value;
    return true;
}

bool IsOpenForWriting(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

int DescriptorNamedBy(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    const std::string own_proc = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), own_proc}) {
        int fd = -1;
        if (path.compare(0, prefix.size(), prefix) == 0 &&
            ParseDescriptor(path.substr(prefix.size()), fd))
            return fd;
    }
    return -1;
}

OutputTarget::OutputTarget(std::string path) : path_(std::move(path)) {
    if (path_ == "-") path_.clear();
}

OutputTarget::~OutputTarget() {
    if (owns_fd_ && fd_ >= 0) close(fd_);
    if (temp_path_.empty()) return;
    ForgetTemp();
    unlink(temp_path_.c_str());
}

std::string OutputTarget::DisplayName() const {
    return path_.empty() ? std::string("standard output") : "'" + path_ + "'";
}

void OutputTarget::Fail(const char* what, int error) const {
    throw IoError(std::string(what) + " " + DisplayName() + ": " + std::strerror(error));
}

FileIdentity OutputTarget::InPlaceIdentity() const {
    if (fd_ < 0 || !WritesInPlace()) return {};
    return IdentityOf(fd_);
}

void OutputTarget::Open() {
    buffer_.resize(kBufferSize);
    if (path_.empty()) {
        fd_ = STDOUT_FILENO;
        return;
    }
    // /dev/stdout and its kin name a stream we already hold: write that stream, at its own
    // position, instead of replacing the file behind it.
    int named = DescriptorNamedBy(path_);
    if (named >= 0) {
        if (!IsOpenForWriting(named)) {
            throw OutputRefused("cannot write " + DisplayName() +
                                ": the descriptor it names is not open for writing");
        }
        fd_ = named;
        return;
    }
    std::string target = ResolvedTarget(path_);
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A terminal, pipe or device cannot be replaced by renaming; write it directly.
        fd_ = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw OutputRefused("cannot open " + DisplayName() + ": " + strerror(errno));
        owns_fd_ = true;
        return;
    }
    OpenReplacement(target);
}

void OutputTarget::OpenReplacement(const std::string& target) {
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // Replacing goes through the directory; refuse what could not be written in place, as
    // a shell redirection would.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        throw OutputRefused("cannot write " + DisplayName() + ": " + std::strerror(errno) +
                            "; it is left as it is");
    }
    struct stat link;
    if (!exists && lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::fprintf(stderr,
                     "varnel: note: %s is a symbolic link to a missing file; the link is "
                     "replaced by the converted file\n",
                     DisplayName().c_str());
    }
    std::size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A hidden name beside the target: the rename must not cross file systems.
    std::string pattern = DirectoryOf(target) + "/." + name + ".varnel-XXXXXX";
    if (pattern.size() > PATH_MAX) {
        throw OutputRefused("cannot create " + DisplayName() + ": " + std::strerror(ENAMETOOLONG));
    }
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');

    CatchTerminatingSignals();
    // No signal between making the file and recording its name, or it would be left behind.
    sigset_t blocked = TerminatingSignalSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    fd_ = mkostemp(temp.data(), O_CLOEXEC);
    const int error = errno;
    if (fd_ >= 0) {
        std::memcpy(gPendingTemp, temp.data(), temp.size());
        gHavePendingTemp = 1;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (fd_ < 0) {
        throw OutputRefused("cannot create " + DisplayName() + ": " + std::strerror(error) +
                            "; check that the directory exists and is writable");
    }
    owns_fd_ = true;
    temp_path_ = temp.data();
    final_path_ = target;
    if (!exists) {
        fchmod(fd_, 0666 & ~CurrentUmask());
        return;
    }
    // Keep the owner where the system lets us (the group alone, failing that), then the
    // mode, which a change of owner may have cleared bits of.
    if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
        const int group_only = fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
        static_cast<void>(group_only);
    }
    fchmod(fd_, st.st_mode & 07777);
    if (st.st_nlink > 1) {
        std::fprintf(stderr,
                     "varnel: note: %s has %ju other hard links; they keep the old text, "
                     "since the converted file replaces this name only\n",
                     DisplayName().c_str(), static_cast<uintmax_t>(st.st_nlink - 1));
    }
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

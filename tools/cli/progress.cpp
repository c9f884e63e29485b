/*
 * Keeps one status line on standard error, redrawn over itself and erased on request. Update
 * decides whether a line is due, Draw prints it, and shown_ records that there is something for
 * Clear to erase.
 */
#include "progress.h"

#include <cstdio>

namespace varnel_cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

double MiB(uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

void Progress::Start(const std::string& name, uint64_t size) {
    name_ = name;
    size_ = size;
}

void Progress::Update(uint64_t done) {
    if (!enabled_) return;
    // An input of unknown size gets a line once it has proved large.
    uint64_t measure = size_ != 0 ? size_ : done;
    if (measure <= kThreshold) return;
    auto now = std::chrono::steady_clock::now();
    // The wait applies only while a line is showing, so the first Update after Clear draws at
    // once; Start resets neither shown_ nor last_draw_.
    if (shown_ && now - last_draw_ < kRedrawInterval) return;
    last_draw_ = now;
    Draw(done);
}

void Progress::Draw(uint64_t done) {
    if (size_ != 0) {
        double percent = 100.0 * static_cast<double>(done) / static_cast<double>(size_);
        std::fprintf(stderr, "\r\033[Kvarnel: %s: %3.0f%% (%.1f of %.1f MiB)", name_.c_str(),
                     percent, MiB(done), MiB(size_));
    } else {
        std::fprintf(stderr, "\r\033[Kvarnel: %s: %.1f MiB", name_.c_str(), MiB(done));
    }
    std::fflush(stderr);
    shown_ = true;
}

void Progress::Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace varnel_cli

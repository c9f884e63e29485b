// The progress line that `varnel convert` keeps on standard error for large inputs.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace varnel_cli {

class Progress final {
  public:
    // Inputs larger than this get a progress line.
    static constexpr uint64_t kThreshold = uint64_t{64} << 20;

    // `enabled` is false when standard error is not a terminal: then nothing is ever printed.
    explicit Progress(bool enabled) : enabled_(enabled) {}
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A new input begins; `size` is 0 when it is not known (a pipe).
    void Start(const std::string& name, uint64_t size);
    // `done` bytes of the current input have been read.
    void Update(uint64_t done);
    // Removes the line, so that a following message starts on a clean line.
    void Clear();

  private:
    void Draw(uint64_t done);

    bool enabled_;
    bool shown_ = false;
    std::string name_;
    uint64_t size_ = 0;
    std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace varnel_cli

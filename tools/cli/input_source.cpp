#include "input_source.h"

#include <algorithm>

#include "output_target.h"

namespace varnel_cli {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 16;

}  // namespace

InputSource::InputSource(InputFile& file, Progress& progress)
    : file_(file), progress_(progress), buffer_(kReadSize) {}

bool InputSource::FillBuffer() {
    // The end is final: asking a terminal again after end of file would wait for more input.
    if (at_end_ || stopped_ || !read_error_.empty()) return false;
    // Keep the tail of the range going out of view.
    const std::size_t held = static_cast<std::size_t>(read_ - buffer_offset_);
    const std::size_t keep = std::min(held, kHistory);
    history_.insert(history_.end(), buffer_.data() + held - keep, buffer_.data() + held);
    if (history_.size() > kHistory) history_.erase(history_.begin(), history_.end() - kHistory);
    std::size_t n = 0;
    try {
        n = file_.Read(buffer_.data(), buffer_.size());
    } catch (const IoError& e) {
        // Sources report only the end of data; the command looks at the error afterwards.
        read_error_ = e.what();
        return false;
    }
    buffer_offset_ = read_;
    read_ += n;
    position = buffer_.data();
    limit = buffer_.data() + n;
    progress_.Update(read_);
    at_end_ = n == 0;
    return n > 0;
}

void InputSource::Stop() {
    stopped_ = true;
    position = limit;
}

bool InputSource::OffsetOf(const unsigned char* p, uint64_t& offset) const {
    if (p == nullptr || p < buffer_.data() || p > limit) return false;
    offset = buffer_offset_ + static_cast<uint64_t>(p - buffer_.data());
    return true;
}

std::vector<unsigned char> InputSource::HeldBytes(uint64_t& first, uint64_t end) const {
    const uint64_t earliest = buffer_offset_ - history_.size();
    first = std::max(first, earliest);
    end = std::min(end, read_);
    std::vector<unsigned char> bytes;
    for (uint64_t at = first; at < end; ++at) {
        bytes.push_back(at < buffer_offset_
                            ? history_[static_cast<std::size_t>(at - earliest)]
                            : buffer_[static_cast<std::size_t>(at - buffer_offset_)]);
    }
    return bytes;
}

}  // namespace varnel_cli

#include "input_source.h"

#include "output_target.h"

namespace varnel_cli {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 16;

}  // namespace

InputSource::InputSource(InputFile& file, Progress& progress)
    : file_(file), progress_(progress), buffer_(kReadSize) {}

bool InputSource::FillBuffer() {
    // The end is final: asking a terminal again after end of file would wait for more input.
    if (at_end_ || !read_error_.empty()) return false;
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

bool InputSource::OffsetOf(const unsigned char* p, uint64_t& offset) const {
    if (p == nullptr || p < buffer_.data() || p > limit) return false;
    offset = buffer_offset_ + static_cast<uint64_t>(p - buffer_.data());
    return true;
}

}  // namespace varnel_cli

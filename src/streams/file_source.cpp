#include <varnel/streams/file_source.h>

namespace varnel {
namespace {

std::size_t ReadWithStdio(void* buffer, std::size_t size, std::size_t count, std::FILE* file) {
    return std::fread(buffer, size, count, file);
}

}  // namespace

FileCharSource::FileCharSource(std::FILE* file, ReadFunction read) : file_(file), read_(read) {}

FileCharSource::FileCharSource(std::FILE* file) : FileCharSource(file, &ReadWithStdio) {}

bool FileCharSource::FillBuffer() {
    position = buffer_;
    limit = buffer_;
    if (file_ == nullptr || read_ == nullptr) return false;
    std::size_t count = read_(buffer_, 1, kBufferSize, file_);
    // A read function that claims more than it was asked for must not widen the range.
    if (count > kBufferSize) count = kBufferSize;
    limit = buffer_ + count;
    return position < limit;
}

}  // namespace varnel

// Source over a stdio stream that the caller opened: reads it in pieces of up to 1024 bytes
// into a buffer inside the object. The source neither opens nor closes the stream.
#pragma once

#include <cstddef>
#include <cstdio>

#include <varnel/streams/char_source.h>

namespace varnel {

class FileCharSource final : public virtual CharSource {
  public:
    // The parameters and result of std::fread.
    using ReadFunction = std::size_t (*)(void* buffer, std::size_t size, std::size_t count,
                                         std::FILE* file);

    static constexpr std::size_t kBufferSize = 1024;

    // Reads through `read`, normally std::fread. A null file or function reads nothing.
    FileCharSource(std::FILE* file, ReadFunction read);
    // Reads with std::fread.
    explicit FileCharSource(std::FILE* file);

    // The buffer and the file position cannot be shared meaningfully.
    FileCharSource(const FileCharSource&) = delete;
    FileCharSource& operator=(const FileCharSource&) = delete;

  protected:
    // A short read is delivered as it is; a read of nothing (end of file or error) is not
    // remembered, so a later GetBuffer asks the file again and sees data appended since.
    bool FillBuffer() override;

  private:
    std::FILE* file_;
    ReadFunction read_;
    unsigned char buffer_[kBufferSize];
};

}  // namespace varnel

// The byte source that feeds one input file into a conversion. It reads in large pieces (the
// library's own file source reads 1 KiB at a time), keeps the file offset of what it
// publishes so that problems can be reported by byte offset, and drives the progress line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input_file.h"
#include "progress.h"

#include <varnel/streams/char_source.h>

namespace varnel_cli {

class InputSource final : public varnel::CharSource {
  public:
    // Bytes kept from before the range published last, so that a problem whose bytes began
    // in an earlier read can still be looked at.
    static constexpr std::size_t kHistory = 16;

    InputSource(InputFile& file, Progress& progress);

    // The file offset of `p` when it points into the range published last (its end included).
    bool OffsetOf(const unsigned char* p, uint64_t& offset) const;
    // The bytes still held in memory from file offset `first` on, up to `end` (not included):
    // those of the range published last and up to kHistory before it. `first` is raised to
    // the earliest offset still held.
    std::vector<unsigned char> HeldBytes(uint64_t& first, uint64_t end) const;
    // Bytes read so far.
    uint64_t BytesRead() const { return read_; }
    // The file has been read to its end (not cut short by a read error).
    bool AtEnd() const { return at_end_; }
    // The message of a read error that ended the data early; empty when there was none.
    const std::string& ReadError() const { return read_error_; }
    // Drops what has not been taken yet and reports the end from now on: the conversion
    // stops here.
    void Stop();

  protected:
    bool FillBuffer() override;

  private:
    InputFile& file_;
    Progress& progress_;
    std::vector<unsigned char> buffer_;
    uint64_t buffer_offset_ = 0;  // file offset of buffer_[0]
    uint64_t read_ = 0;
    bool at_end_ = false;
    bool stopped_ = false;
    std::string read_error_;
    // The last bytes of the range before the one in buffer_, ending at buffer_offset_.
    std::vector<unsigned char> history_;
};

}  // namespace varnel_cli

// The inputs of one `varnel convert` run, decoded one after the other into a single 16-bit
// stream. The output is encoded from this one stream, so a byte-order mark or the final shift
// sequence of a stateful encoding is written once, not once per file. It also knows where in
// which file the text it hands out came from, for the messages about problems.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input_file.h"
#include "input_source.h"
#include "progress.h"

#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/foundation/allocator.h>
#include <varnel/streams/char16_source.h>

namespace varnel_cli {

class DecodedInputs final : public varnel::Char16Source {
  public:
    // Every decoding stage made from here on gets `behavior`. With `verbose`, the name of
    // each input is printed on standard error as its turn comes.
    DecodedInputs(std::vector<InputFile>& files, const varnel::ExternalEncoding& encoding,
                  varnel::VarnelBehavior& behavior, Progress& progress, bool verbose);
    ~DecodedInputs() override;
    DecodedInputs(const DecodedInputs&) = delete;
    DecodedInputs& operator=(const DecodedInputs&) = delete;

    // The file being decoded now (or last, once all are done).
    const std::string& CurrentName() const;
    // The file offset of `p` in the byte range the current decoder is reading.
    bool ByteOffsetOf(const unsigned char* p, uint64_t& offset) const;
    // The file offset of the first byte of the problem that ends at file offset `end` in the
    // current file: the bytes are decoded again, from a little before, to find where the
    // offending sequence began (it may have begun in an earlier read).
    uint64_t ProblemStart(uint64_t end) const;
    // The byte at file offset `at` of the current file, when it is still held.
    bool ByteAt(uint64_t at, unsigned char& byte) const;
    // Once the current file has been read to its end: the file offset of the first of its last
    // `count` bytes, those that a character cut off by the end is made of.
    bool OffsetBeforeEnd(uint64_t count, uint64_t& offset) const;
    // The character offset, in the current file, of the character that ends at `p` in the
    // range handed out last.
    bool CharacterOffsetBefore(const varnel::ky_wchar* p, uint64_t& offset) const;
    // The message of a read error that cut an input short; empty when there was none.
    const std::string& ReadError() const { return read_error_; }

    // The conversion stops at a problem: no more bytes are read, while what was decoded
    // before the problem is still handed out.
    void StopReading();

  protected:
    bool FillBuffer() override;

  private:
    bool OpenNext();
    void CloseCurrent();
    // Characters that start in [begin, end); `before` is the unit just before `begin` (0 if
    // none), so that a low surrogate is counted unless it completes a pair.
    static uint64_t CountCharacters(const varnel::ky_wchar* begin, const varnel::ky_wchar* end,
                                    varnel::ky_wchar before);
    // Decodes `bytes` afresh; true when the first thing met is a problem that ends exactly
    // `length` bytes in, with nothing decoded before it.
    bool FirstProblemEndsAt(const std::vector<unsigned char>& bytes, std::size_t length) const;

    std::vector<InputFile>& files_;
    const varnel::ExternalEncoding& encoding_;
    varnel::VarnelBehavior& behavior_;
    Progress& progress_;
    bool verbose_;
    std::size_t next_file_ = 0;
    std::size_t current_file_ = 0;

    // The stages of the file being decoded. The decoder is placed with the allocator, which
    // must outlive it, over an arena of our own.
    alignas(std::max_align_t) unsigned char arena_[1024];
    std::optional<varnel::LinearAllocator> allocator_;
    std::unique_ptr<InputSource> bytes_;
    varnel::EncodingReporter* decoder_ = nullptr;

    const varnel::ky_wchar* range_start_ = nullptr;
    uint64_t characters_before_range_ = 0;
    varnel::ky_wchar unit_before_range_ = 0;
    std::string read_error_;
};

}  // namespace varnel_cli

/*
 * Decodes a list of files, one after another, into a single stream of 16-bit units, and keeps the
 * state needed to turn positions into offsets for messages. FillBuffer opens files on demand
 * through OpenNext, hands out the decoder's ranges and gives each back on the following call. To
 * find where a problem began, ProblemStart decodes short windows of recent bytes again with a
 * separate decoder. A failure to open or read ends the stream like a normal end, so the caller
 * must look at the stored read error afterwards.
 */
#include "decoded_inputs.h"

#include <cstdio>
#include <stdexcept>

#include "output_target.h"

#include <varnel/conversion/behavior.h>
#include <varnel/streams/buffer_sources.h>

namespace varnel_cli {
namespace {

// The mask keeps the top six bits, so 0xD800 to 0xDBFF match.
bool IsHighSurrogate(varnel::ky_wchar u) {
    return (u & 0xFC00) == 0xD800;
}

bool IsLowSurrogate(varnel::ky_wchar u) {
    return (u & 0xFC00) == 0xDC00;
}

// Notes the first problem of a fresh decoding and stops it there.
class FirstProblem final : public varnel::VarnelBehavior {
  public:
    struct Found {};

    // Copying the settings makes the trial decoding follow the same rules as the real one, while
    // the handler below replaces the response to problems.
    explicit FirstProblem(const varnel::VarnelBehavior& settings) : VarnelBehavior(settings) {}

    void HandleExternalToInternalConversionProblem(
        const varnel::ExternalToInternalConversionProblem& problem) override {
        found = true;
        // Clean means that the decoder had no output pending before the problem, so the window
        // starts with the problem itself.
        clean = problem.OutputEnd() == problem.OutputStart();
        // Without both pointers, end stays 0, which matches none of the lengths tried, as these
        // are at least 2.
        if (problem.InputStart() != nullptr && problem.ProblemPtr() != nullptr)
            end = static_cast<std::size_t>(problem.ProblemPtr() - problem.InputStart());
        throw Found{};
    }

    bool found = false;
    bool clean = false;
    std::size_t end = 0;
};

}  // namespace

DecodedInputs::DecodedInputs(std::vector<InputFile>& files,
                             const varnel::ExternalEncoding& encoding,
                             varnel::VarnelBehavior& behavior, Progress& progress, bool verbose)
    : files_(files),
      encoding_(encoding),
      behavior_(behavior),
      progress_(progress),
      verbose_(verbose) {}

DecodedInputs::~DecodedInputs() {
    CloseCurrent();
}

const std::string& DecodedInputs::CurrentName() const {
    return files_[current_file_].DisplayName();
}

void DecodedInputs::CloseCurrent() {
    // bytes_ marks whether a file is open. The early return makes repeated calls harmless and
    // avoids touching files_ when the list is empty.
    if (bytes_ == nullptr) return;
    // The decoder reads from bytes_ and was created with the allocator, so it has to go before
    // both.
    delete decoder_;
    decoder_ = nullptr;
    bytes_.reset();
    allocator_.reset();
    files_[current_file_].Close();
}

bool DecodedInputs::OpenNext() {
    CloseCurrent();
    if (next_file_ >= files_.size()) return false;
    current_file_ = next_file_++;
    InputFile& file = files_[current_file_];
    try {
        file.Open();
    } catch (const IoError& e) {
        read_error_ = e.what();
        // Skips the remaining files, so a later pull cannot carry on past the one that failed.
        next_file_ = files_.size();
        return false;
    }
    if (verbose_) std::fprintf(stderr, "varnel: converting %s\n", file.DisplayName().c_str());
    progress_.Start(file.DisplayName(), file.Size());
    bytes_ = std::make_unique<InputSource>(file, progress_);
    allocator_.emplace(arena_, static_cast<uint32_t>(sizeof arena_));
    decoder_ = encoding_.CreateDecodingSource(*bytes_, *allocator_);
    if (decoder_ == nullptr) {
        throw std::runtime_error(std::string("the library cannot decode ") + encoding_.Name());
    }
    decoder_->SetBehavior(&behavior_);
    if (verbose_) {
        // A detecting encoding names what it chose; asking decides at once.
        const varnel::ExternalEncoding& chosen = decoder_->DetectedEncoding();
        if (&chosen != &encoding_)
            std::fprintf(stderr, "varnel: %s is %s\n", file.DisplayName().c_str(), chosen.Name());
    }
    // Character offsets count from the start of each file, and a surrogate pair is not joined
    // across two files.
    range_start_ = nullptr;
    characters_before_range_ = 0;
    unit_before_range_ = 0;
    return true;
}

bool DecodedInputs::FillBuffer() {
    if (decoder_ != nullptr && range_start_ != nullptr) {
        // The units must be counted before DoneWith, after which the decoder may reuse their
        // memory.
        characters_before_range_ += CountCharacters(range_start_, limit, unit_before_range_);
        // An empty range leaves the earlier unit in place, so a pair split around it still counts
        // as one character.
        if (limit > range_start_) unit_before_range_ = limit[-1];
        decoder_->DoneWith(limit);
    }
    range_start_ = nullptr;
    for (;;) {
        // The loop passes over files that yield no text, so false means the end of the whole list
        // or a failure.
        if (decoder_ == nullptr && !OpenNext()) return false;
        const varnel::ky_wchar* begin = nullptr;
        const varnel::ky_wchar* end = nullptr;
        if (decoder_->GetBuffer(begin, end)) {
            range_start_ = position = begin;
            limit = end;
            return true;
        }
        if (!bytes_->ReadError().empty()) {
            // A file that cannot be read to its end must not pass for a shorter one.
            read_error_ = bytes_->ReadError();
            CloseCurrent();
            next_file_ = files_.size();
            return false;
        }
        CloseCurrent();
    }
}

// The decoder stays open, so text it already holds can still be pulled while no further file is
// started.
void DecodedInputs::StopReading() {
    if (bytes_ != nullptr) bytes_->Stop();
    next_file_ = files_.size();
}

bool DecodedInputs::ByteOffsetOf(const unsigned char* p, uint64_t& offset) const {
    return bytes_ != nullptr && bytes_->OffsetOf(p, offset);
}

bool DecodedInputs::ByteAt(uint64_t at, unsigned char& byte) const {
    if (bytes_ == nullptr) return false;
    uint64_t first = at;
    std::vector<unsigned char> held = bytes_->HeldBytes(first, at + 1);
    // If first has changed, the byte asked for is no longer held, and held[0] would be a different
    // one.
    if (first != at || held.empty()) return false;
    byte = held[0];
    return true;
}

// Uses its own arena and decoder, so the conversion in progress is not disturbed. Decoding stops
// at the first unit produced, since valid text at the front means that the window begins too
// early.
bool DecodedInputs::FirstProblemEndsAt(const std::vector<unsigned char>& bytes,
                                       std::size_t length) const {
    FirstProblem probe(behavior_);
    alignas(std::max_align_t) unsigned char arena[1024];
    varnel::LinearAllocator allocator(arena, sizeof arena);
    varnel::BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    varnel::EncodingReporter* decoder = encoding_.CreateDecodingSource(input, allocator);
    if (decoder == nullptr) return false;
    decoder->SetBehavior(&probe);
    try {
        const varnel::ky_wchar* b = nullptr;
        const varnel::ky_wchar* e = nullptr;
        bool produced = false;
        while (!produced && decoder->GetBuffer(b, e))
            produced = b != e;
    } catch (const FirstProblem::Found&) {
    }
    delete decoder;
    return probe.found && probe.clean && probe.end == length;
}

// `end` is the offset just past the problem. For end = 100, bytes 92 to 100 are requested and
// lengths 8 down to 2 are tried; a match at length 3 gives 97.
uint64_t DecodedInputs::ProblemStart(uint64_t end) const {
    if (end == 0 || bytes_ == nullptr) return 0;
    // Longer than any sequence of the encodings here.
    constexpr uint64_t kLongestSequence = 8;
    uint64_t first = end > kLongestSequence ? end - kLongestSequence : 0;
    // The byte after the problem comes too: a byte that breaks a sequence ends the problem
    // without being part of it.
    std::vector<unsigned char> held = bytes_->HeldBytes(first, end + 1);
    // Computed after the call, because HeldBytes may have changed first.
    const std::size_t problem_end = static_cast<std::size_t>(end - first);
    if (held.size() < problem_end) return end - 1;
    // The longest run of bytes before `end` that, decoded on its own, is the problem and
    // nothing else: the offending sequence as the decoder saw it.
    for (std::size_t length = problem_end; length > 1; --length) {
        std::vector<unsigned char> window(
            held.begin() + static_cast<std::ptrdiff_t>(problem_end - length), held.end());
        if (FirstProblemEndsAt(window, length)) return end - length;
    }
    // Length 1 needs no trial, because this fallback gives the same answer.
    return end - 1;
}

bool DecodedInputs::OffsetBeforeEnd(uint64_t count, uint64_t& offset) const {
    // The total is known only at the end of the input, and the last test keeps the unsigned
    // subtraction from wrapping. With 10 bytes read, a count of 3 gives offset 7.
    if (bytes_ == nullptr || !bytes_->AtEnd() || count > bytes_->BytesRead()) return false;
    offset = bytes_->BytesRead() - count;
    return true;
}

// p points just past the character, and offsets start at 0. With 5 characters before the range and
// p one ordinary unit into it, the result is 5 + 1 - 1 = 5.
bool DecodedInputs::CharacterOffsetBefore(const varnel::ky_wchar* p, uint64_t& offset) const {
    if (range_start_ == nullptr || p <= range_start_ || p > limit) return false;
    offset = characters_before_range_ + CountCharacters(range_start_, p, unit_before_range_) - 1;
    return true;
}

// `before` is the unit preceding the range, so a pair split between ranges counts once. The units
// 0x0061, 0xD83D, 0xDE00 after a zero give 2.
uint64_t DecodedInputs::CountCharacters(const varnel::ky_wchar* begin, const varnel::ky_wchar* end,
                                        varnel::ky_wchar before) {
    // The second half of a surrogate pair does not start a character; a low surrogate on
    // its own does.
    uint64_t n = 0;
    for (const varnel::ky_wchar* p = begin; p < end; ++p) {
        n += !(IsLowSurrogate(*p) && IsHighSurrogate(before));
        before = *p;
    }
    return n;
}

}  // namespace varnel_cli

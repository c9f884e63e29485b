#include "decoded_inputs.h"

#include <stdexcept>

#include "output_target.h"

#include <varnel/conversion/behavior.h>

namespace varnel_cli {

DecodedInputs::DecodedInputs(std::vector<InputFile>& files,
                             const varnel::ExternalEncoding& encoding,
                             varnel::VarnelBehavior& behavior, Progress& progress)
    : files_(files), encoding_(encoding), behavior_(behavior), progress_(progress) {}

DecodedInputs::~DecodedInputs() {
    CloseCurrent();
}

const std::string& DecodedInputs::CurrentName() const {
    return files_[current_file_].DisplayName();
}

void DecodedInputs::CloseCurrent() {
    if (bytes_ == nullptr) return;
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
        next_file_ = files_.size();
        return false;
    }
    progress_.Start(file.DisplayName(), file.Size());
    bytes_ = std::make_unique<InputSource>(file, progress_);
    allocator_.emplace(arena_, static_cast<uint32_t>(sizeof arena_));
    decoder_ = encoding_.CreateDecodingSource(*bytes_, *allocator_);
    if (decoder_ == nullptr) {
        throw std::runtime_error(std::string("the library cannot decode ") + encoding_.Name());
    }
    decoder_->SetBehavior(&behavior_);
    range_start_ = nullptr;
    characters_before_range_ = 0;
    return true;
}

bool DecodedInputs::FillBuffer() {
    if (decoder_ != nullptr && range_start_ != nullptr) {
        characters_before_range_ += CountCharacters(range_start_, limit);
        decoder_->DoneWith(limit);
    }
    range_start_ = nullptr;
    for (;;) {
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

bool DecodedInputs::ByteOffsetOf(const unsigned char* p, uint64_t& offset) const {
    return bytes_ != nullptr && bytes_->OffsetOf(p, offset);
}

bool DecodedInputs::OffsetBeforeEnd(uint64_t count, uint64_t& offset) const {
    if (bytes_ == nullptr || !bytes_->AtEnd() || count > bytes_->BytesRead()) return false;
    offset = bytes_->BytesRead() - count;
    return true;
}

bool DecodedInputs::CharacterOffsetOf(const varnel::ky_wchar* p, uint64_t& offset) const {
    if (range_start_ == nullptr || p < range_start_ || p > limit) return false;
    offset = characters_before_range_ + CountCharacters(range_start_, p);
    return true;
}

uint64_t DecodedInputs::CountCharacters(const varnel::ky_wchar* begin,
                                        const varnel::ky_wchar* end) {
    // The second half of a surrogate pair does not start a character.
    uint64_t n = 0;
    for (const varnel::ky_wchar* p = begin; p < end; ++p)
        n += (*p & 0xFC00) != 0xDC00;
    return n;
}

}  // namespace varnel_cli

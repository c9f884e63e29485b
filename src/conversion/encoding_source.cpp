#include <varnel/conversion/encoding_source.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/streams/char16_source.h>

#include <cstring>
#include <vector>

#include "conversion/built_in_behavior.h"
#include "conversion/initial_state.h"

namespace varnel {
namespace {

// Bytes put together on the stack while they fit (a substitute, a few shift bytes: every
// problem replaced without touching the heap), on the heap past that.
class JoinedBytes {
  public:
    void Append(const unsigned char* b, const unsigned char* e) {
        const std::size_t n = static_cast<std::size_t>(e - b);
        if (n == 0) return;
        if (heap_.empty() && size_ + n <= sizeof local_) {
            std::memcpy(local_ + size_, b, n);
        } else {
            if (heap_.empty()) heap_.assign(local_, local_ + size_);
            heap_.insert(heap_.end(), b, e);
        }
        size_ += n;
    }
    const unsigned char* data() const { return heap_.empty() ? local_ : heap_.data(); }
    std::size_t size() const { return size_; }

  private:
    unsigned char local_[64];
    std::vector<unsigned char> heap_;
    std::size_t size_ = 0;
};

}  // namespace

EncodingSource::EncodingSource(Char16Source& input, const InternalEncoding& internal,
                               ExternalEncoder* encoder, const ExternalEncoding& external)
    : input_(input), internal_(internal), encoder_(encoder), external_(external) {
    encoder_->SetBehavior(GetBehavior());
}

EncodingSource::~EncodingSource() {
    delete encoder_;
}

VarnelBehavior* EncodingSource::SetBehavior(VarnelBehavior* behavior) {
    encoder_->SetBehavior(behavior);
    return CharSource::SetBehavior(behavior);
}

void EncodingSource::Reset() {
    encoder_->Reset();
    pendingInput_.Clear();
    pendingOutput_.Clear();
    pendingShiftBytes_ = 0;
    position = limit = nullptr;
}

void EncodingSource::InsertInput(const ky_wchar* begin, const ky_wchar* end) {
    pendingInput_.Assign(begin, end);
}

void EncodingSource::InsertOutput(const unsigned char* begin, const unsigned char* end) {
    // Pending: the shift bytes of earlier insertions of this call, the encoder's way back to its
    // initial state from where it stands now (nothing once it is there), then the new bytes.
    JoinedBytes joined;
    joined.Append(pendingOutput_.Position(), pendingOutput_.Position() + pendingShiftBytes_);
    detail::ReturnToInitialState(
        *encoder_,
        [&joined](const unsigned char* b, const unsigned char* e) { joined.Append(b, e); });
    pendingShiftBytes_ = joined.size();
    if (begin != nullptr)
        joined.Append(begin, end != nullptr ? end : detail::EndOfZeroTerminated(begin));
    pendingOutput_.Assign(joined.data(), joined.data() + joined.size());
}

bool EncodingSource::EncodePendingInput(unsigned char*& out, unsigned char* outEnd) {
    bool stalled = false;
    while (!pendingInput_.Empty()) {
        const ky_wchar* in = pendingInput_.Position();
        const int32_t result =
            encoder_->Encode(in, pendingInput_.End(), out, outEnd, EncodeBudget::kUnlimited);
        const bool progressed = in != pendingInput_.Position();
        pendingInput_.ConsumeTo(in);
        if (result == kOutputFull) return false;
        if (result == kInputExhausted) {
            pendingInput_.Clear();
            break;
        }
        // Unreported problem: the offending unit is skipped. See DecodingSource for the stall.
        if (!progressed && stalled) pendingInput_.Clear();
        stalled = !progressed;
    }
    return true;
}

void EncodingSource::Report(const ky_wchar* start, const ky_wchar* reached, const ky_wchar* end,
                            unsigned char* out) {
    const CharacterNotInRepertoire problem(internal_, external_, *this, start, reached, end,
                                           buffer_, out);
    pendingShiftBytes_ = 0;
    GetBehavior()->HandleCharacterNotInRepertoire(problem);
}

void EncodingSource::Substitute(const unsigned char* begin, const unsigned char* end) {
    // What the built-in handler's InsertOutput does, without the record and the call.
    pendingShiftBytes_ = 0;
    InsertOutput(begin, end);
}

bool EncodingSource::FillBuffer() {
    unsigned char* out = buffer_;
    unsigned char* const outEnd = buffer_ + kBufferBytes;
    // Shift bytes are kept only against later insertions of the same handler call.
    pendingShiftBytes_ = 0;
    try {
        for (;;) {
            // Inserted units are rare: the common refill tests for them inline and goes on.
            if (!pendingOutput_.Empty() && !pendingOutput_.CopyTo(out, outEnd)) break;
            if (!pendingInput_.Empty() && !EncodePendingInput(out, outEnd)) break;

            const ky_wchar* begin = nullptr;
            const ky_wchar* end = nullptr;
            int32_t result;
            if (input_.GetBuffer(begin, end)) {
                // Asked per range, as the decoding source does.
                const detail::InPlaceAnswer answer =
                    detail::InPlaceAnswerFor(*GetBehavior(), inPlace_);
                const detail::EncodingSubstitute substitute =
                    answer.replaces ? detail::EncodingSubstitute(*answer.builtIn, external_)
                                    : detail::EncodingSubstitute();
                if (answer.replaces) encoder_->SetSubstitute(substitute.Begin(), substitute.End());
                const ky_wchar* in = begin;
                result = encoder_->Encode(in, end, out, outEnd, EncodeBudget::kUnlimited);
                if (encoder_->Substituted()) answer.Note();
                encoder_->ClearSubstitute();
                input_.DoneWith(in);
                if (result == kCharacterNotInRepertoire) {
                    if (answer.replaces) {
                        Substitute(substitute.Begin(), substitute.End());
                        answer.Note();
                    } else {
                        Report(begin, in, end, out);
                    }
                    continue;
                }
            } else {
                result = encoder_->Finish(out, outEnd);
                if (result == kCharacterNotInRepertoire) {
                    const detail::InPlaceAnswer answer =
                        detail::InPlaceAnswerFor(*GetBehavior(), inPlace_);
                    if (answer.replaces) {
                        const detail::EncodingSubstitute substitute(*answer.builtIn, external_);
                        Substitute(substitute.Begin(), substitute.End());
                        answer.Note();
                    } else {
                        Report(nullptr, nullptr, nullptr, out);
                    }
                    continue;
                }
                break;
            }
            if (result == kFinished || result == kOutputFull) break;
        }
    } catch (...) {
        // Keep what was converted before the problem: it comes out first on the next refill,
        // ahead of anything the handler inserted before it threw. It is not published now,
        // so a consumer (or a proxy) that saw the old range used up finds it so again.
        pendingOutput_.Prepend(buffer_, out);
        pendingShiftBytes_ = 0;
        throw;
    }
    return Publish(out);
}

bool EncodingSource::Publish(unsigned char* out) {
    position = buffer_;
    limit = out;
    return position < limit;
}

}  // namespace varnel

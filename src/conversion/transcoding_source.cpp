#include <varnel/conversion/transcoding_source.h>

#include <varnel/encoding/internal_transcoder.h>

namespace varnel {

TranscodingSource::TranscodingSource(Char16Source& input, const InternalEncoding& from,
                                     InternalTranscoder* transcoder, const InternalEncoding& to)
    : input_(input), from_(from), transcoder_(transcoder), to_(to) {
    transcoder_->SetBehavior(GetBehavior());
}

TranscodingSource::~TranscodingSource() {
    delete transcoder_;
}

VarnelBehavior* TranscodingSource::SetBehavior(VarnelBehavior* behavior) {
    transcoder_->SetBehavior(behavior);
    return Char16Source::SetBehavior(behavior);
}

void TranscodingSource::Reset() {
    transcoder_->Reset();
    position = limit = nullptr;
}

bool TranscodingSource::FillBuffer() {
    ky_wchar* out = buffer_;
    ky_wchar* const outEnd = buffer_ + kBufferUnits;
    for (;;) {
        const ky_wchar* begin = nullptr;
        const ky_wchar* end = nullptr;
        if (!input_.GetBuffer(begin, end)) {
            transcoder_->Finish(out, outEnd);
            break;
        }
        const ky_wchar* in = begin;
        const int32_t result = transcoder_->Convert(in, end, out, outEnd);
        input_.DoneWith(in);
        // Publish what was converted before asking the input again: its refill may throw (a
        // behavior refusing a problem upstream), and nothing must be held here when it does.
        if (result != kInputExhausted || out != buffer_) break;
    }
    position = buffer_;
    limit = out;
    return position < limit;
}

}  // namespace varnel

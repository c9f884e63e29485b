/*
 * Converts units from one internal encoding to another and puts the result into an output sink,
 * one stack buffer at a time. PutBuffer leaves the transcoder's state in place between calls, so a
 * text may arrive in pieces; Finish writes what remains and resets it.
 */
#include <varnel/conversion/transcoding_sink.h>

#include <varnel/conversion/pending_range.h>
#include <varnel/encoding/internal_transcoder.h>

#include "conversion/reset_at_exit.h"

namespace varnel {

TranscodingSink::TranscodingSink(Char16Sink& output, const InternalEncoding& from,
                                 InternalTranscoder* transcoder, const InternalEncoding& to)
    : output_(output), from_(from), transcoder_(transcoder), to_(to) {
    transcoder_->SetBehavior(GetBehavior());
}

TranscodingSink::~TranscodingSink() {
    // Must precede the delete, since it still uses the transcoder, and it needs a live output
    // sink.
    Finish();
    delete transcoder_;
}

void TranscodingSink::Finish() {
    const detail::ResetAtExit<InternalTranscoder> reset(*transcoder_);
    ky_wchar buffer[kBufferUnits];
    for (;;) {
        ky_wchar* out = buffer;
        const int32_t result = transcoder_->Finish(out, buffer + kBufferUnits);
        if (out != buffer) output_.Put(buffer, out);
        // A full buffer asks for another pass, unless nothing was written, which would otherwise
        // loop for ever.
        if (result != kOutputFull || out == buffer) break;
    }
}

void TranscodingSink::Flush() {
    output_.Flush();
}

VarnelBehavior* TranscodingSink::SetBehavior(VarnelBehavior* behavior) {
    transcoder_->SetBehavior(behavior);
    return Char16Sink::SetBehavior(behavior);
}

void TranscodingSink::PutBuffer(const ky_wchar* begin, const ky_wchar* end) {
    if (end == nullptr) end = detail::EndOfZeroTerminated(begin);
    ky_wchar buffer[kBufferUnits];
    const ky_wchar* in = begin;
    for (;;) {
        const ky_wchar* const from = in;
        ky_wchar* out = buffer;
        const int32_t result = transcoder_->Convert(in, end, out, buffer + kBufferUnits);
        if (out != buffer) output_.Put(buffer, out);
        if (result != kOutputFull) return;
        // Full with no unit read or written means another pass could not get further.
        if (in == from && out == buffer) return;
    }
}

}  // namespace varnel

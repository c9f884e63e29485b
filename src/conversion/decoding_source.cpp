#include <varnel/conversion/decoding_source.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/streams/char_source.h>

#include "conversion/built_in_behavior.h"

namespace varnel {

DecodingSource::DecodingSource(CharSource& input, const ExternalEncoding& external,
                               ExternalDecoder* decoder, const InternalEncoding& internal)
    : input_(input), external_(external), decoder_(decoder), internal_(internal) {
    decoder_->SetBehavior(GetBehavior());
}

DecodingSource::~DecodingSource() {
    delete decoder_;
}

VarnelBehavior* DecodingSource::SetBehavior(VarnelBehavior* behavior) {
    decoder_->SetBehavior(behavior);
    return EncodingReporter::SetBehavior(behavior);
}

void DecodingSource::Reset() {
    decoder_->Reset();
    pendingInput_.Clear();
    pendingOutput_.Clear();
    holdsInsertedInput_ = false;
    position = limit = nullptr;
}

void DecodingSource::InsertInput(const unsigned char* begin, const unsigned char* end) {
    pendingInput_.Assign(begin, end);
}

void DecodingSource::InsertOutput(const ky_wchar* begin, const ky_wchar* end) {
    pendingOutput_.Assign(begin, end);
}

bool DecodingSource::DecodePendingInput(ky_wchar*& out, ky_wchar* outEnd) {
    bool stalled = false;
    while (!pendingInput_.Empty()) {
        const unsigned char* in = pendingInput_.Position();
        const int32_t result = decoder_->Decode(in, pendingInput_.End(), out, outEnd);
        const bool progressed = in != pendingInput_.Position();
        pendingInput_.ConsumeTo(in);
        if (result == kOutputFull) return false;
        if (result == kInputExhausted) {
            pendingInput_.Clear();
            break;
        }
        // A problem we do not report: its bytes are skipped. A problem about a sequence that
        // ended before this range may consume nothing once, but a decoder that stalls twice
        // would loop here for ever: drop the rest instead.
        if (!progressed && stalled) pendingInput_.Clear();
        stalled = !progressed;
    }
    // The inserted bytes may have left the decoder inside a sequence; until real input has
    // been taken, a problem about what the decoder holds is about inserted input.
    holdsInsertedInput_ = true;
    return true;
}

void DecodingSource::Report(int32_t result, const unsigned char* start,
                            const unsigned char* reached, const unsigned char* end, ky_wchar* out) {
    VarnelBehavior& behavior = *GetBehavior();
    if (result == kIllegalByteSequence) {
        const IllegalByteRange problem(external_, internal_, *this, start, reached, end, buffer_,
                                       out);
        behavior.HandleIllegalByteRange(problem);
    } else {
        const NoCharacterDefinedForCodepoint problem(external_, internal_, *this, start, reached,
                                                     end, buffer_, out);
        behavior.HandleNoCharacterDefinedForCodepoint(problem);
    }
}

void DecodingSource::Replace(ky_wchar*& out, ky_wchar* outEnd) {
    // What the built-in handler's InsertOutput leads to: the unit comes out next, or first on
    // the next refill when the buffer is full.
    if (out != outEnd) {
        *out++ = detail::kReplacementCharacter;
        return;
    }
    pendingOutput_.Assign(&detail::kReplacementCharacter, &detail::kReplacementCharacter + 1);
}

bool DecodingSource::FillBuffer() {
    ky_wchar* out = buffer_;
    ky_wchar* const outEnd = buffer_ + kBufferUnits;
    try {
        for (;;) {
            // Inserted units are rare: the common refill tests for them inline and goes on.
            if (!pendingOutput_.Empty() && !pendingOutput_.CopyTo(out, outEnd)) break;
            if (!pendingInput_.Empty() && !DecodePendingInput(out, outEnd)) break;

            const unsigned char* begin = nullptr;
            const unsigned char* end = nullptr;
            int32_t result;
            if (input_.GetBuffer(begin, end)) {
                // Asked per range, not per byte: the input's GetBuffer is the only outside
                // code that runs between problems answered by the built-in behavior.
                const detail::InPlaceAnswer answer =
                    detail::InPlaceAnswerFor(*GetBehavior(), inPlace_);
                const unsigned char* in = begin;
                decoder_->SetReplacesProblems(answer.replaces && !holdsInsertedInput_);
                result = decoder_->Decode(in, end, out, outEnd);
                if (decoder_->ReplacedProblems()) answer.Note();
                decoder_->SetReplacesProblems(false);
                input_.DoneWith(in);
                const bool onlyInserted = holdsInsertedInput_ && in == begin;
                if (in != begin) holdsInsertedInput_ = false;
                if (result == kIllegalByteSequence || result == kNoCharacterDefined) {
                    // A problem that took none of this range is about the bytes the decoder
                    // held; if those were inserted, it is dropped unreported (reporting it
                    // would let a handler that inserts them again loop for ever).
                    holdsInsertedInput_ = false;
                    if (onlyInserted) continue;
                    if (answer.replaces) {
                        Replace(out, outEnd);
                        answer.Note();
                    } else {
                        Report(result, begin, in, end, out);
                    }
                    continue;
                }
            } else {
                result = decoder_->Finish(out, outEnd);
                if (result == kIllegalByteSequence || result == kNoCharacterDefined) {
                    const bool onlyInserted = holdsInsertedInput_;
                    holdsInsertedInput_ = false;
                    if (onlyInserted) continue;
                    const detail::InPlaceAnswer answer =
                        detail::InPlaceAnswerFor(*GetBehavior(), inPlace_);
                    if (answer.replaces) {
                        Replace(out, outEnd);
                        answer.Note();
                    } else {
                        decoder_->UnfinishedInput(begin, end);
                        Report(result, begin, end, end, out);
                    }
                    continue;
                }
                // Whatever else Finish answers, the input is over: without this a Finish that
                // answered "input exhausted" would be asked again for ever.
                break;
            }
            if (result == kFinished || result == kOutputFull) break;
        }
    } catch (...) {
        // Keep what was converted before the problem: it comes out first on the next refill,
        // ahead of anything the handler inserted before it threw. It is not published now,
        // so a consumer (or a proxy) that saw the old range used up finds it so again.
        pendingOutput_.Prepend(buffer_, out);
        throw;
    }
    return Publish(out);
}

bool DecodingSource::Publish(ky_wchar* out) {
    position = buffer_;
    limit = out;
    return position < limit;
}

}  // namespace varnel

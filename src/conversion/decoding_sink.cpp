/*
 * Turns bytes put into the sink into wide units and passes them to the output sink, working
 * through a fixed local buffer. Put and inserted bytes share one decode loop, which differs only
 * in whether problems reach the behavior; a second loop drains the decoder at the end of the
 * input. A handler may call back into this object while a problem is being reported, so converted
 * units are put out before the handler runs. One flag, shared by both loops, records that the
 * decoder may still hold inserted bytes, and a problem about those alone is dropped.
 */
#include <varnel/conversion/decoding_sink.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/pending_range.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/streams/char16_sink.h>

#include "conversion/built_in_behavior.h"
#include "conversion/reset_at_exit.h"

namespace varnel {

DecodingSink::DecodingSink(Char16Sink& output, const ExternalEncoding& external,
                           ExternalDecoder* decoder, const InternalEncoding& internal)
    : output_(output), external_(external), decoder_(decoder), internal_(internal) {
    decoder_->SetBehavior(GetBehavior());
}

// Owns the decoder and deletes it last, since finishing still needs it. The drain runs here even
// after an explicit Finish().
DecodingSink::~DecodingSink() {
    // A destructor cannot pass on what a handler throws about the end of the input.
    try {
        FinishDecoder();
    } catch (...) {
    }
    delete decoder_;
}

void DecodingSink::Flush() {
    output_.Flush();
}

void DecodingSink::Finish() {
    const detail::ResetAtExit<ExternalDecoder> reset(*decoder_);
    FinishDecoder();
    holdsInsertedInput_ = false;
}

VarnelBehavior* DecodingSink::SetBehavior(VarnelBehavior* behavior) {
    decoder_->SetBehavior(behavior);
    return CharSink::SetBehavior(behavior);
}

void DecodingSink::PutBuffer(const unsigned char* begin, const unsigned char* end) {
    if (end == nullptr) end = detail::EndOfZeroTerminated(begin);
    Decode(begin, end, true);
}

void DecodingSink::InsertInput(const unsigned char* begin, const unsigned char* end) {
    if (begin == nullptr) return;
    if (end == nullptr) end = detail::EndOfZeroTerminated(begin);
    // Decoded without reporting, so a handler that inserts malformed bytes is not called again
    // about them.
    Decode(begin, end, false);
    // Set after the decode, because Decode clears the flag once it consumes a byte.
    holdsInsertedInput_ = true;
}

void DecodingSink::InsertOutput(const ky_wchar* begin, const ky_wchar* end) {
    if (begin == nullptr) return;
    output_.Put(begin, end);
}

// The output range given to the handler is empty (`buffer` to `buffer`), as the units converted so
// far have already gone to the output.
void DecodingSink::Report(int32_t result, const unsigned char* start, const unsigned char* reached,
                          const unsigned char* end, const ky_wchar* buffer) {
    VarnelBehavior& behavior = *GetBehavior();
    if (result == kIllegalByteSequence) {
        const IllegalByteRange problem(external_, internal_, *this, start, reached, end, buffer,
                                       buffer);
        behavior.HandleIllegalByteRange(problem);
    } else {
        const NoCharacterDefinedForCodepoint problem(external_, internal_, *this, start, reached,
                                                     end, buffer, buffer);
        behavior.HandleNoCharacterDefinedForCodepoint(problem);
    }
}

void DecodingSink::Replace() {
    // What the built-in handler's InsertOutput does.
    output_.Put(&detail::kReplacementCharacter, &detail::kReplacementCharacter + 1);
}

void DecodingSink::Decode(const unsigned char* begin, const unsigned char* end, bool report) {
    ky_wchar buffer[kBufferUnits];
    const unsigned char* in = begin;
    bool stalled = false;
    for (;;) {
        // Asked per decoder call, not per byte: the output sink's Put runs between calls and
        // may change our behavior.
        const detail::InPlaceAnswer answer =
            report ? detail::InPlaceAnswerFor(*GetBehavior(), inPlace_) : detail::InPlaceAnswer{};
        const unsigned char* const from = in;
        ky_wchar* out = buffer;
        // While inserted bytes may be held, the decoder must hand problems back, or it would
        // replace one that has to be dropped below.
        decoder_->SetReplacesProblems(answer.replaces && !holdsInsertedInput_);
        const int32_t result = decoder_->Decode(in, end, out, buffer + kBufferUnits);
        if (decoder_->ReplacedProblems()) answer.Note();
        decoder_->SetReplacesProblems(false);
        // Put before the problem is handled, so that a replacement or a handler's units follow the
        // text converted ahead of it.
        if (out != buffer) output_.Put(buffer, out);

        // Computed before the next line clears the flag it reads.
        const bool onlyInserted = holdsInsertedInput_ && in == from;
        if (in != from) holdsInsertedInput_ = false;
        if (result == kFinished || result == kInputExhausted) return;
        if (result == kIllegalByteSequence || result == kNoCharacterDefined) {
            holdsInsertedInput_ = false;
            // As in DecodingSource: a problem about inserted bytes only is dropped. It takes
            // nothing of this range by nature, so it does not count towards a stall either.
            if (onlyInserted) continue;
            if (answer.replaces) {
                Replace();
                answer.Note();
            } else if (report) {
                Report(result, begin, in, end, buffer);
            }
        }
        // A decoder that twice neither consumes nor writes would keep us here for ever.
        const bool progressed = in != from || out != buffer;
        // One idle pass is tolerated: the first sets `stalled`, a second in a row returns, and a
        // pass that consumes or writes in between clears it.
        if (!progressed && stalled) return;
        stalled = !progressed;
    }
}

void DecodingSink::FinishDecoder() {
    ky_wchar buffer[kBufferUnits];
    for (;;) {
        ky_wchar* out = buffer;
        const int32_t result = decoder_->Finish(out, buffer + kBufferUnits);
        if (out != buffer) output_.Put(buffer, out);
        if (result == kIllegalByteSequence || result == kNoCharacterDefined) {
            if (holdsInsertedInput_) {
                holdsInsertedInput_ = false;
                continue;
            }
            const detail::InPlaceAnswer answer = detail::InPlaceAnswerFor(*GetBehavior(), inPlace_);
            if (answer.replaces) {
                Replace();
                answer.Note();
                continue;
            }
            const unsigned char* begin = nullptr;
            const unsigned char* end = nullptr;
            // The offending bytes came in with earlier calls, so the decoder supplies them; `end`
            // serves as both reached and end because no input follows.
            decoder_->UnfinishedInput(begin, end);
            Report(result, begin, end, end, buffer);
            continue;
        }
        // A full buffer means more may be owed, so Finish is asked again; full with nothing
        // written would repeat without end.
        if (result != kOutputFull || out == buffer) return;
    }
}

}  // namespace varnel

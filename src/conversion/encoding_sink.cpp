/*
 * Encodes internal code units as they are put in and passes the bytes on to an output sink.
 * PutBuffer and InsertInput both run through Encode, and differ in whether a character outside the
 * repertoire is reported. A handler called from Encode or FinishEncoder gets this sink in its
 * problem record and can insert into it while the outer loop is still running, so nested calls
 * share one encoder and its state. Finish and the destructor both end the text through
 * FinishEncoder.
 */
#include <varnel/conversion/encoding_sink.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/pending_range.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/streams/char_sink.h>

#include "conversion/built_in_behavior.h"
#include "conversion/initial_state.h"
#include "conversion/reset_at_exit.h"

namespace varnel {

EncodingSink::EncodingSink(CharSink& output, const InternalEncoding& internal,
                           ExternalEncoder* encoder, const ExternalEncoding& external)
    : output_(output), internal_(internal), encoder_(encoder), external_(external) {
    encoder_->SetBehavior(GetBehavior());
}

// The encoder is owned here and is deleted only after it has written its closing bytes. The output
// sink must still be alive at that point.
EncodingSink::~EncodingSink() {
    // A destructor cannot pass on what a handler throws about the end of the input.
    try {
        FinishEncoder();
    } catch (...) {
    }
    delete encoder_;
}

// The encoder is not finished here: whatever state it holds stays until Finish or destruction.
void EncodingSink::Flush() {
    output_.Flush();
}

void EncodingSink::Finish() {
    const detail::ResetAtExit<ExternalEncoder> reset(*encoder_);
    FinishEncoder();
}

VarnelBehavior* EncodingSink::SetBehavior(VarnelBehavior* behavior) {
    encoder_->SetBehavior(behavior);
    return Char16Sink::SetBehavior(behavior);
}

void EncodingSink::PutBuffer(const ky_wchar* begin, const ky_wchar* end) {
    if (end == nullptr) end = detail::EndOfZeroTerminated(begin);
    Encode(begin, end, true);
}

// Units inserted here are encoded without reporting, so a replacement that itself cannot be
// encoded does not call the handler again from within the handler.
void EncodingSink::InsertInput(const ky_wchar* begin, const ky_wchar* end) {
    if (begin == nullptr) return;
    if (end == nullptr) end = detail::EndOfZeroTerminated(begin);
    Encode(begin, end, false);
}

// Inserted bytes are written as they stand, so the encoder first leaves any shifted state;
// otherwise they would be read in that state. A null `begin` returns before any shift bytes are
// written.
void EncodingSink::InsertOutput(const unsigned char* begin, const unsigned char* end) {
    if (begin == nullptr) return;
    detail::ReturnToInitialState(
        *encoder_, [this](const unsigned char* b, const unsigned char* e) { output_.Put(b, e); });
    output_.Put(begin, end);
}

void EncodingSink::Encode(const ky_wchar* begin, const ky_wchar* end, bool report) {
    unsigned char buffer[kBufferBytes];
    const ky_wchar* in = begin;
    bool stalled = false;
    for (;;) {
        // A bounded output gets only whole characters: it is the encoder's budget.
        const int32_t capacity = output_.RemainingCapacity();
        // A negative capacity means no bound, while 0 stays a real budget of 0. It is read again
        // on each pass because the Put below may have used some of it up.
        const int32_t budget = capacity < 0 ? EncodeBudget::kUnlimited : capacity;
        // Asked per encoder call, not per unit: the output sink's Put runs between calls and
        // may change our behavior.
        const detail::InPlaceAnswer answer =
            report ? detail::InPlaceAnswerFor(*GetBehavior(), inPlace_) : detail::InPlaceAnswer{};
        const detail::EncodingSubstitute substitute =
            answer.replaces ? detail::EncodingSubstitute(*answer.builtIn, external_)
                            : detail::EncodingSubstitute();
        // Under a budget the substitute goes through the output sink, which decides how much
        // of it fits.
        if (answer.replaces && budget == EncodeBudget::kUnlimited)
            encoder_->SetSubstitute(substitute.Begin(), substitute.End());
        const ky_wchar* const from = in;
        unsigned char* out = buffer;
        const int32_t result = encoder_->Encode(in, end, out, buffer + kBufferBytes, budget);
        if (encoder_->Substituted()) answer.Note();
        encoder_->ClearSubstitute();
        // Bytes made before a problem go out before it is handled, which keeps the order: for two
        // good units, a bad one and a good one, the first two are put, then the replacement, and
        // the next pass encodes the last.
        if (out != buffer) output_.Put(buffer, out);

        if (result == kFinished || result == kInputExhausted) return;
        // The input that did not fit is dropped, and the mark on the output is what tells of it.
        if (result == kBudgetExhausted) {
            output_.MarkAsTruncated();
            return;
        }
        if (result == kCharacterNotInRepertoire && answer.replaces) {
            // What the built-in handler does, without the record and the call.
            InsertOutput(substitute.Begin(), substitute.End());
            answer.Note();
        } else if (result == kCharacterNotInRepertoire && report) {
            // The byte range is empty because everything converted so far has already been put.
            const CharacterNotInRepertoire problem(internal_, external_, *this, begin, in, end,
                                                   buffer, buffer);
            GetBehavior()->HandleCharacterNotInRepertoire(problem);
        }
        // An encoder that twice neither consumes nor writes would keep us here for ever.
        const bool progressed = in != from || out != buffer;
        if (!progressed && stalled) return;
        stalled = !progressed;
    }
}

void EncodingSink::FinishEncoder() {
    unsigned char buffer[kBufferBytes];
    for (;;) {
        unsigned char* out = buffer;
        const int32_t result = encoder_->Finish(out, buffer + kBufferBytes);
        if (out != buffer) output_.Put(buffer, out);
        if (result == kCharacterNotInRepertoire) {
            const detail::InPlaceAnswer answer = detail::InPlaceAnswerFor(*GetBehavior(), inPlace_);
            if (answer.replaces) {
                const detail::EncodingSubstitute substitute(*answer.builtIn, external_);
                InsertOutput(substitute.Begin(), substitute.End());
                answer.Note();
                continue;
            }
            // A problem at the end has no input units to show, hence the null range. The loop then
            // calls Finish again, so closing bytes follow what the handler inserted.
            const CharacterNotInRepertoire problem(internal_, external_, *this, nullptr, nullptr,
                                                   nullptr, buffer, buffer);
            GetBehavior()->HandleCharacterNotInRepertoire(problem);
            continue;
        }
        if (result != kOutputFull || out == buffer) return;
    }
}

}  // namespace varnel

/*
 * Runs the shared byte loop over an encoding's CodeToUnicode hook and carries the grammar state
 * and pending lead bytes from one call to the next. Input may therefore be split in the middle of
 * a sequence. At the end of input, Finish turns leftover lead bytes into a problem, and
 * UnfinishedInput then gives access to those bytes.
 */
#include <varnel/encodings/table_decoder.h>

#include <varnel/encodings/table_driven_encoding.h>

#include "encodings/table_coding_loops.h"

namespace varnel {
namespace detail {

TableDecoderBase::~TableDecoderBase() = default;

int32_t TableDecoderBase::Finish(ky_wchar*&, ky_wchar*) {
    // Reported once: the state is back at rest, so the next Finish answers kFinished, while the
    // bytes stay in `pending` for the problem record.
    state_.unfinishedLength = state_.pendingLength;
    state_.grammar = ByteGrammarState();
    // Only the length is cleared; the next lead byte is stored from index 0 again.
    state_.pendingLength = 0;
    return state_.unfinishedLength != 0 ? kIllegalByteSequence : kFinished;
}

// The range points into the decoder's own buffer, so read it before decoding more or calling
// Reset. Both pointers are null when Finish found nothing cut off.
void TableDecoderBase::UnfinishedInput(const unsigned char*& begin,
                                       const unsigned char*& end) const {
    const bool cut = state_.unfinishedLength != 0;
    begin = cut ? state_.pending : nullptr;
    end = cut ? state_.pending + state_.unfinishedLength : nullptr;
}

void TableDecoderBase::Reset() {
    state_ = TableDecodeState();
}

}  // namespace detail

TableDecoder::TableDecoder(const TableDrivenEncoding& encoding) : encoding_(encoding) {}

TableDecoder::~TableDecoder() = default;

int32_t TableDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                             ky_wchar* outEnd) {
    const TableDrivenEncoding& encoding = encoding_;
    auto map = [&encoding](uint32_t code, ky_wchar& unit) {
        return encoding.CodeToUnicode(code, unit);
    };
    // A true answer keeps the loop going; false makes Decode return the problem to its caller.
    auto replace = [this](int32_t result, ky_wchar*& o, ky_wchar* e) {
        return ReplaceProblem(result, o, e);
    };
    return detail::DecodeTableBytes(encoding_.Grammar(), map,
                                    forced_.For(*this, encoding_.IsBasedOnASCII()), replace, state_,
                                    in, inEnd, out, outEnd);
}

}  // namespace varnel

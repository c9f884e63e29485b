// Result codes of the state objects (ExternalDecoder, ExternalEncoder, InternalTranscoder).
//
// Buffer rules shared by every state object:
// - `in` and `out` are advanced past what was consumed and written; nothing is ever written at
//   or past `outEnd`.
// - State survives between calls (a pending lead byte, a shift state, a pending surrogate, a
//   detected byte order), so input split at any unit gives the same output as whole input.
// - A character is never split across calls: all its output is written or none.
// - Before taking the next input unit, an object returns kOutputFull when the room left might
//   not hold the output of one step; each encoding states its threshold.
// - With kIllegalByteSequence, kNoCharacterDefined, kCharacterNotInRepertoire and
//   kMalformedSurrogatePair the offending input has already been consumed: `in` points just
//   past it and the state is back at its initial (or last stable) state, so the next call goes
//   on with the following input.
// State objects never throw and never consult the behavior: the stream that owns them turns
// these codes into problem records.
#pragma once

#include <cstdint>

namespace varnel {

enum ConversionResult : int32_t {
    // Finish: nothing more to write.
    kFinished = 0,
    // Every unit up to inEnd was consumed. Never returned by a Finish that completed.
    kInputExhausted = 1,
    // No room for the next output; call again with more room, from the same state.
    kOutputFull = 2,
    // Decode and decoder Finish: the bytes just consumed are not well formed.
    kIllegalByteSequence = 3,
    // Decode and decoder Finish: a well-formed code has no Unicode mapping (or is outside the
    // internal encoding's range).
    kNoCharacterDefined = 4,
    // Encode and encoder Finish: the unit just consumed cannot be encoded.
    kCharacterNotInRepertoire = 5,
    // Encode (UTF-8): a malformed surrogate pair in the input.
    kMalformedSurrogatePair = 6,
    // Encode: the byte budget does not cover the next character (see EncodeBudget).
    kBudgetExhausted = 7,
};

}  // namespace varnel

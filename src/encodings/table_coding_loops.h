// The inner loops of the table-driven decoder and encoder, as templates over the mapping so
// that an encoding whose hooks are known at compile time gets them inlined (no virtual call
// per code).
//
// Both follow the state-object protocol of conversion_result.h. The one departure from
// consuming every byte read: a byte that breaks an unfinished multi-byte sequence is left in
// the input. The problem (kIllegalByteSequence) covers the unfinished sequence only, and the
// next call decodes that byte afresh from the initial state, so an ASCII quote or angle
// bracket after a stray lead byte is never swallowed with it. The decoder keeps the lead bytes
// of the sequence under way, so that Finish can name a sequence the end cut off.
#pragma once

#include <varnel/encoding/conversion_result.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/byte_grammar.h>
#include <varnel/encodings/table_decoder.h>
#include <varnel/foundation/types.h>

#include <varnel/encodings/detail/forced_direct_set.h>

#include <cstdint>

namespace varnel {
namespace detail {

// The table encoder asks for four bytes of room before every unit: the longest code.
constexpr std::ptrdiff_t kTableEncoderRoom = 4;

// What StepTableByte answers when the byte is dealt with and decoding goes on.
constexpr int32_t kStepped = -1;

// One byte of the table decoder's loop, which must have a byte of input and a unit of room:
// kStepped, or the result to return. `map(code, unit)`: true and the unit when the dense code
// has a character.
template <typename Map>
int32_t StepTableByte(const ByteGrammar& grammar, const Map& map, const ForcedDirectSet* forced,
                      TableDecodeState& state, const unsigned char*& in, ky_wchar*& out) {
    const unsigned char byte = *in;
    const bool initial = state.grammar.Initial();
    if (forced != nullptr && initial && forced->Has(byte)) {
        *out++ = byte;
        ++in;
        return kStepped;
    }
    uint32_t code = 0;
    const int32_t kind = grammar.Step(state.grammar, byte, code);
    if (kind == ByteGrammar::kLead) {
        // The grammar allows no longer run of lead bytes.
        if (state.pendingLength < ByteGrammar::kMostLeadBytes)
            state.pending[state.pendingLength++] = byte;
        ++in;
        return kStepped;
    }
    state.pendingLength = 0;
    if (kind == ByteGrammar::kFinal) {
        ++in;
        ky_wchar unit = 0;
        if (!map(code, unit)) return kNoCharacterDefined;
        *out++ = unit;
        return kStepped;
    }
    if (initial) ++in;
    return kIllegalByteSequence;
}

// `replace(result, out, outEnd)`: true when the decoder has answered the problem itself (see
// ExternalDecoder::ReplaceProblem) and goes on.
template <typename Map, typename Replace>
int32_t DecodeTableBytes(const ByteGrammar& grammar, const Map& map, const ForcedDirectSet* forced,
                         const Replace& replace, TableDecodeState& state, const unsigned char*& in,
                         const unsigned char* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (out == outEnd) return kOutputFull;
        const int32_t result = StepTableByte(grammar, map, forced, state, in, out);
        if (result != kStepped && !replace(result, out, outEnd)) return result;
    }
}

// `map(unit, number)`: true and the code's bytes as a big-endian number when the unit has one;
// `substitute(out, outEnd)`: true when the encoder has written the stream's substitute for a
// unit without a code itself (see ExternalEncoder::WriteSubstitute) and goes on.
template <typename Map, typename Substitute>
int32_t EncodeTableUnits(const Map& map, const ForcedDirectSet* forced,
                         const Substitute& substitute, EncodeBudget& budget, int32_t& bytesLeft,
                         const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                         unsigned char* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kTableEncoderRoom) return kOutputFull;
        const ky_wchar unit = *in;
        if (forced != nullptr && forced->Has(unit)) {
            if (!budget.Spend(bytesLeft, 1)) return kBudgetExhausted;
            *out++ = static_cast<unsigned char>(unit);
            ++in;
            continue;
        }
        ++in;
        uint32_t number = 0;
        if (!map(unit, number)) {
            if (bytesLeft == EncodeBudget::kUnlimited && substitute(out, outEnd)) continue;
            return kCharacterNotInRepertoire;
        }
        const int32_t length = number > 0xFFFFFF ? 4 : number > 0xFFFF ? 3 : number > 0xFF ? 2 : 1;
        if (!budget.Spend(bytesLeft, length)) return kBudgetExhausted;
        for (int32_t shift = (length - 1) * 8; shift >= 0; shift -= 8)
            *out++ = static_cast<unsigned char>(number >> shift);
    }
}

}  // namespace detail
}  // namespace varnel

// The decoder of a table-driven encoding: steps each byte through the grammar and maps each
// complete code through the encoding's CodeToUnicode.
//
// Decode returns kIllegalByteSequence for a byte the grammar rejects: a byte illegal in the
// initial state is consumed; a byte that breaks an unfinished sequence is not (the problem
// covers the unfinished bytes, and the breaking byte is decoded afresh by the next call).
// kNoCharacterDefined follows a complete code without a character, which is consumed. Bytes of
// the behavior's forced-direct-mapping set read in the initial state decode as themselves in
// ASCII-based encodings. A sequence cut off by the end of the input is not dropped: Finish
// answers kIllegalByteSequence for it once, and UnfinishedInput names its bytes.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_decoder.h>
#include <varnel/encodings/byte_grammar.h>
#include <varnel/encodings/detail/forced_direct_set.h>

namespace varnel {

class TableDrivenEncoding;

namespace detail {

// Where a table decoder stands between calls: the grammar state, and the lead bytes of the
// sequence under way. They are kept because they may have come in earlier ranges, which the
// stream has long handed back when the input ends in the middle of the sequence.
struct TableDecodeState {
    ByteGrammarState grammar;
    unsigned char pending[ByteGrammar::kMostLeadBytes] = {};
    uint8_t pendingLength = 0;
    // How many bytes the last Finish reported as cut off; 0 otherwise.
    uint8_t unfinishedLength = 0;
};

// What every table decoder shares: the state between calls and all but the mapping of codes.
class TableDecoderBase : public ExternalDecoder {
  public:
    // kIllegalByteSequence once for a sequence that the end of the input cut off, kFinished
    // otherwise; either way the decoder is back in its initial state.
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const override;
    void Reset() override;

  protected:
    TableDecoderBase() = default;
    ~TableDecoderBase() override;

    TableDecodeState state_;
    ForcedDirectSet forced_;
};

}  // namespace detail

class TableDecoder final : public detail::TableDecoderBase {
  public:
    explicit TableDecoder(const TableDrivenEncoding& encoding);
    ~TableDecoder() override;

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;

  private:
    const TableDrivenEncoding& encoding_;
};

}  // namespace varnel

// The decoder of a table-driven encoding: steps each byte through the grammar and maps each
// complete code through the encoding's CodeToUnicode.
//
// Decode returns kIllegalByteSequence for a byte the grammar rejects: a byte illegal in the
// initial state is consumed; a byte that breaks an unfinished sequence is not (the problem
// covers the unfinished bytes, and the breaking byte is decoded afresh by the next call).
// kNoCharacterDefined follows a complete code without a character, which is consumed. Bytes of
// the behavior's forced-direct-mapping set read in the initial state decode as themselves in
// ASCII-based encodings. Finish owes nothing: a sequence cut off by the end is dropped.
#pragma once

#include <varnel/encoding/external_decoder.h>
#include <varnel/encodings/byte_grammar.h>
#include <varnel/encodings/detail/forced_direct_set.h>

namespace varnel {

class TableDrivenEncoding;

class TableDecoder final : public ExternalDecoder {
  public:
    explicit TableDecoder(const TableDrivenEncoding& encoding);
    ~TableDecoder() override;

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;

  private:
    const TableDrivenEncoding& encoding_;
    ByteGrammarState state_;
    detail::ForcedDirectSet forced_;
};

}  // namespace varnel

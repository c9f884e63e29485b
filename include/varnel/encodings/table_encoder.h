// The encoder of a table-driven encoding: maps each unit through the encoding's UnicodeToCode
// and writes the code's bytes, most significant first.
//
// It asks for four bytes of room before each unit (kOutputFull otherwise). A unit without a
// code is consumed and reported with kCharacterNotInRepertoire. When the budget does not cover
// a code, kBudgetExhausted is returned with the unit consumed, except for a unit of the
// forced-direct-mapping set, which is left in the input. Finish owes nothing.
#pragma once

#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/detail/forced_direct_set.h>

namespace varnel {

class TableDrivenEncoding;

class TableEncoder final : public ExternalEncoder {
  public:
    explicit TableEncoder(const TableDrivenEncoding& encoding);
    ~TableEncoder() override;

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

  private:
    const TableDrivenEncoding& encoding_;
    EncodeBudget budget_;
    detail::ForcedDirectSet forced_;
};

}  // namespace varnel

/*
 * Runs the shared unit loop over an encoding's UnicodeToCode hook, with the byte budget kept as
 * the only state that Reset has to clear.
 */
#include <varnel/encodings/table_encoder.h>

#include <varnel/encodings/table_driven_encoding.h>

#include "encodings/table_coding_loops.h"

namespace varnel {

TableEncoder::TableEncoder(const TableDrivenEncoding& encoding) : encoding_(encoding) {
    MarkStateless();
}

TableEncoder::~TableEncoder() = default;

int32_t TableEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                             unsigned char* outEnd, int32_t budget) {
    const TableDrivenEncoding& encoding = encoding_;
    auto map = [&encoding](ky_wchar unit, uint32_t& number) {
        return encoding.UnicodeToCode(unit, number);
    };
    auto substitute = [this](unsigned char*& o, unsigned char* e) { return WriteSubstitute(o, e); };
    // budget_ lives on between calls, while budget is this call's own copy of the allowance, so
    // what the loop spends from it does not reach the caller's variable.
    return detail::EncodeTableUnits(map, forced_.For(*this, encoding_.IsBasedOnASCII()), substitute,
                                    budget_, budget, in, inEnd, out, outEnd);
}

// Encode writes a unit's bytes all together, so nothing is left to flush.
int32_t TableEncoder::Finish(unsigned char*&, unsigned char*) {
    return kFinished;
}

void TableEncoder::Reset() {
    budget_.Reset();
}

}  // namespace varnel

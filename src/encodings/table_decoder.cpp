#include <varnel/encodings/table_decoder.h>

#include <varnel/encodings/table_driven_encoding.h>

#include "encodings/table_coding_loops.h"

namespace varnel {

TableDecoder::TableDecoder(const TableDrivenEncoding& encoding) : encoding_(encoding) {}

TableDecoder::~TableDecoder() = default;

int32_t TableDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                             ky_wchar* outEnd) {
    const TableDrivenEncoding& encoding = encoding_;
    auto map = [&encoding](uint32_t code, ky_wchar& unit) {
        return encoding.CodeToUnicode(code, unit);
    };
    return detail::DecodeTableBytes(encoding_.Grammar(), map,
                                    forced_.For(*this, encoding_.IsBasedOnASCII()), state_, in,
                                    inEnd, out, outEnd);
}

int32_t TableDecoder::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

void TableDecoder::Reset() {
    state_ = ByteGrammarState();
}

}  // namespace varnel

// The nineteen single-byte encodings: one class over the shared single-byte grammar, each
// object with its own generated tables.
//
// The hooks look up the tables in their stored kinds. The decoder and encoder that the
// encoding makes run on the direct arrays instead: the same mapping (the tests compare the two
// over every byte and every unit), one load per unit and no virtual call in the loop.
#pragma once

#include <varnel/encodings/table_driven_encoding.h>

#include "encodings/single_byte_coders.h"
#include "encodings/single_byte_table_set.h"

namespace varnel {
namespace detail {

class SingleByteEncoding final : public TableDrivenEncoding {
  public:
    // `ebcdic`: substitute 0x3F instead of 0x1A, and not based on ASCII.
    SingleByteEncoding(TextEncodingID identifier, const SingleByteTableSet& tables, bool ebcdic);

    unsigned char SubstituteChar() const override;
    bool IsBasedOnASCII() const override;
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;

    const SingleByteTableSet& Tables() const { return tables_; }

  private:
    const SingleByteTableSet& tables_;
    bool ebcdic_;
    // Built with the encoding, shared by all its decoders and encoders.
    SingleByteCoding coding_;
};

}  // namespace detail
}  // namespace varnel

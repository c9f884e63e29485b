/*
 * Holds the byte grammar of a table-driven encoding and makes the general coders, which ask the
 * encoding for each mapping through its hooks.
 */
#include <varnel/encodings/table_decoder.h>
#include <varnel/encodings/table_driven_encoding.h>
#include <varnel/encodings/table_encoder.h>

namespace varnel {

TableDrivenEncoding::TableDrivenEncoding(TextEncodingID identifier, ByteGrammarRecord* records,
                                         const char* const* names, const char* mimeName,
                                         uint32_t codePage)
    : CodecEncoding(identifier, names, mimeName, codePage), grammar_(records) {}

TableDrivenEncoding::TableDrivenEncoding(TextEncodingID identifier, ByteGrammarRecord* records)
    : CodecEncoding(identifier), grammar_(records) {}

// The decoder's memory comes from the caller's allocator. A derived encoding can override this
// with TableDecoderFor to avoid a virtual call per code.
ExternalDecoder* TableDrivenEncoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) TableDecoder(*this);
}

ExternalEncoder* TableDrivenEncoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) TableEncoder(*this);
}

}  // namespace varnel

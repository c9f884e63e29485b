// The base of every byte encoding described by data alone: a byte grammar that numbers the
// well-formed sequences densely, and two lookups between those numbers and 16-bit Unicode.
// The single-byte encodings and the double-byte CJK encodings are table-driven.
#pragma once

#include <varnel/encoding/codec_encoding.h>
#include <varnel/encodings/byte_grammar.h>
#include <varnel/foundation/types.h>

#include <cstdint>

namespace varnel {

class TableDrivenEncoding : public CodecEncoding {
  public:
    const ByteGrammar& Grammar() const { return grammar_; }

    bool IsByteOriented() const override { return true; }

    // A TableDecoder and a TableEncoder over this encoding's hooks. Encodings whose hooks can
    // be called directly override these with coders that do so.
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;
    ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const override;

    // `code` is a dense index of the grammar. True and the character when the code has one;
    // false leaves `result` unchanged.
    virtual bool CodeToUnicode(uint32_t code, ky_wchar& result) const = 0;
    // True and the character's bytes as a big-endian number (0x41, 0x8140, 0x8EA2A1A6) when
    // the encoding has a code for it; false leaves `result` unchanged.
    virtual bool UnicodeToCode(ky_wchar character, uint32_t& result) const = 0;

  protected:
    // Registers the encoding, then builds the grammar from `records` (which it fills in).
    TableDrivenEncoding(TextEncodingID identifier, ByteGrammarRecord* records,
                        const char* const* names, const char* mimeName, uint32_t codePage);
    // The same, under the names, MIME name and code page of the identifier's base encoding.
    TableDrivenEncoding(TextEncodingID identifier, ByteGrammarRecord* records);
    ~TableDrivenEncoding() = default;

  private:
    ByteGrammar grammar_;
};

}  // namespace varnel

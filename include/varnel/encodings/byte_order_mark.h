// The byte-order-mark variation: for every internal encoding a variant (Unicode20:BOM,
// Unicode11:BOM) whose streams write a leading U+FEFF before the text and drop one leading
// U+FEFF when reading. The UCS-2 and UTF-8 variants made of these carry the mark into bytes.
#pragma once

#include <varnel/chardata/character_script.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/variation_of.h>
#include <varnel/encodings/byte_order_mark_transcoders.h>

namespace varnel {

// The internal variant with the mark. Character questions go to the parent; the streams chain
// a mark transcoder with the parent's own stage.
class ByteOrderMarkEncoding final : public InternalEncoding {
  public:
    ByteOrderMarkEncoding(const InternalEncoding& parent, const EncodingVariation& variation,
                          const char* const* names);

    const InternalEncoding& Parent() const { return parent_; }

    CharacterScript ScriptOf(uint32_t code) const override { return parent_.ScriptOf(code); }
    uint32_t ToUnicode20(uint32_t code) const override { return parent_.ToUnicode20(code); }
    uint32_t FromUnicode20(uint32_t code) const override { return parent_.FromUnicode20(code); }
    unsigned char LineBreakBeforeLevel(uint32_t code) const override {
        return parent_.LineBreakBeforeLevel(code);
    }
    unsigned char LineBreakAfterLevel(uint32_t code) const override {
        return parent_.LineBreakAfterLevel(code);
    }

    Char16Source* CreateDecodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Source* CreateEncodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Sink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;

  private:
    const InternalEncoding& parent_;
};

using ByteOrderMarkVariation = VariationOf<ByteOrderMarkEncoding, 1>;

}  // namespace varnel

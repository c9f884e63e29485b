// The byte-order-mark variation: for every internal encoding a variant (Unicode20:BOM,
// Unicode11:BOM) whose streams write a leading U+FEFF before the text and drop one leading
// U+FEFF when reading. The UCS-2 and UTF-8 variants made of these carry the mark into bytes.
#pragma once

#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/text_encoding_list.h>
#include <varnel/encodings/byte_order_mark_transcoders.h>

namespace varnel {

// The internal variant with the mark. Character questions go to the parent; the streams chain
// a mark transcoder with the parent's own stage.
class ByteOrderMarkEncoding final : public InternalEncoding {
  public:
    ByteOrderMarkEncoding(const InternalEncoding& parent, const EncodingVariation& variation);

    const InternalEncoding& Parent() const { return parent_; }

    CharacterScript ScriptOf(uint32_t code) const override;
    uint32_t ToUnicode20(uint32_t code) const override;
    uint32_t FromUnicode20(uint32_t code) const override;
    unsigned char LineBreakBeforeLevel(uint32_t code) const override;
    unsigned char LineBreakAfterLevel(uint32_t code) const override;

    Char16Source* CreateDecodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Source* CreateEncodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Sink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;

  private:
    const InternalEncoding& parent_;
};

class ByteOrderMarkVariation final : public EncodingVariation {
  public:
    ByteOrderMarkVariation();
    // The variants live as long as the variation, which lives until the library is unloaded.
    ~ByteOrderMarkVariation() override;

    uint32_t CountVariants() const override { return variants_.Count(); }
    TextEncoding* GetVariant(uint32_t index) const override { return variants_.At(index); }

  protected:
    using EncodingVariation::GenerateVariantOf;
    void GenerateVariantOf(const InternalEncoding& encoding) override;

  private:
    TextEncodingList variants_;
};

}  // namespace varnel

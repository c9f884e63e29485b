// UTF-8 as a variation: for every internal encoding a byte encoding that writes its 16-bit
// text as UTF-8. The variant of plain Unicode 2.0 is "UTF-8"; the variants of Unicode 2.0
// combine surrogate pairs into supplementary code points, those of Unicode 1.1 write every
// unit as a character of its own; the variants of the byte-order-mark encodings write and
// drop a leading U+FEFF (EF BB BF).
#pragma once

#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/text_encoding_list.h>

namespace varnel {

class UTF8Decoder;
class UTF8Encoder;

class UTF8Encoding final : public ExternalEncoding {
  public:
    UTF8Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                 const char* const* names);

    const InternalEncoding& Parent() const { return parent_; }
    // Whether surrogate pairs are combined (every parent but Unicode 1.1).
    bool CombinesSurrogates() const { return supplementary_; }

    bool IsByteOriented() const override { return true; }
    EncodingReporter* CreateDecodingSource(CharSource& input,
                                           VarnelAllocator& allocator) const override;
    CharSource* CreateEncodingSource(Char16Source& input,
                                     VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const override;
    CharSink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;

    UTF8Decoder* CreateDecoder(VarnelAllocator& allocator) const;
    UTF8Encoder* CreateEncoder(VarnelAllocator& allocator) const;

  private:
    const InternalEncoding& parent_;
    bool supplementary_;
};

class UTF8Variation final : public EncodingVariation {
  public:
    UTF8Variation();
    ~UTF8Variation() override;

    uint32_t CountVariants() const override { return variants_.Count(); }
    TextEncoding* GetVariant(uint32_t index) const override { return variants_.At(index); }

  protected:
    using EncodingVariation::GenerateVariantOf;
    void GenerateVariantOf(const InternalEncoding& encoding) override;

  private:
    TextEncodingList variants_;
};

}  // namespace varnel

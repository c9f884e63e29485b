// UTF-8 as a variation: for every internal encoding a byte encoding that writes its 16-bit
// text as UTF-8. The variant of plain Unicode 2.0 is "UTF-8"; the variants of Unicode 2.0
// combine surrogate pairs into supplementary code points, those of Unicode 1.1 write every
// unit as a character of its own; the variants of the byte-order-mark encodings write and
// drop a leading U+FEFF (EF BB BF).
#pragma once

#include <varnel/encoding/variation_of.h>
#include <varnel/encodings/variant_encoding.h>

namespace varnel {

class UTF8Encoding final : public VariantEncoding {
  public:
    UTF8Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                 const char* const* names);

    // Whether surrogate pairs are combined (every parent but Unicode 1.1).
    bool CombinesSurrogates() const { return supplementary_; }

    bool IsByteOriented() const override { return true; }
    // A UTF8Decoder or UTF8Encoder that combines surrogates as this encoding does.
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;
    ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const override;

  private:
    bool supplementary_;
};

using UTF8Variation = VariationOf<UTF8Encoding, 3>;

}  // namespace varnel

// UTF-7 as a variation: for every internal encoding a 7-bit byte encoding that writes its
// 16-bit units as UTF-7 (RFC 2152). The variant of Unicode 2.0 is "UTF-7". The bytes carry the
// parent's units; the streams pass them through the parent's own streams, so they deliver and
// take Unicode 2.0 like every external encoding.
#pragma once

#include <varnel/encoding/variation_of.h>
#include <varnel/encodings/variant_encoding.h>

namespace varnel {

class UTF7Encoding final : public VariantEncoding {
  public:
    // The library's variants write only the directly encoded characters and the whitespace
    // directly, and close every base64 run with "-".
    UTF7Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                 const char* const* names);
    // `optionalDirect`: RFC 2152's optional direct characters are written directly too;
    // `explicitMinus`: every base64 run is closed with "-", also when nothing requires it.
    UTF7Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                 const char* const* names, bool optionalDirect, bool explicitMinus);

    bool OptionalDirect() const { return optionalDirect_; }
    bool ExplicitMinus() const { return explicitMinus_; }

    bool IsByteOriented() const override { return true; }
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;
    ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const override;

  private:
    bool optionalDirect_;
    bool explicitMinus_;
};

using UTF7Variation = VariationOf<UTF7Encoding, 2>;

}  // namespace varnel

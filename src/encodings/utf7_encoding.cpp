/*
 * Creates UTF-7 decoders and encoders on request; the two options kept here reach only the
 * encoders, so decoding is the same whatever they are.
 */
#include <varnel/encodings/utf7_encoding.h>

#include <varnel/encodings/utf7_decoder.h>
#include <varnel/encodings/utf7_encoder.h>

namespace varnel {

// Delegates, so the defaults are set here alone: optionalDirect false, explicitMinus true.
UTF7Encoding::UTF7Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                           const char* const* names)
    : UTF7Encoding(parent, variation, names, false, true) {}

UTF7Encoding::UTF7Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                           const char* const* names, bool optionalDirect, bool explicitMinus)
    : VariantEncoding(parent, variation, names),
      optionalDirect_(optionalDirect),
      explicitMinus_(explicitMinus) {}

ExternalDecoder* UTF7Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) UTF7Decoder();
}

ExternalEncoder* UTF7Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) UTF7Encoder(optionalDirect_, explicitMinus_);
}

// The local static is built on the first call, even when threads race to it, so callers in other
// static initializers never see it unconstructed.
const EncodingVariation& EncodingVariation::UTF7() {
    static UTF7Variation variation;
    return variation;
}

}  // namespace varnel

/*
 * Creates UTF-8 decoders and encoders that share one setting, fixed at construction from the
 * parent encoding: whether supplementary characters are handled.
 */
#include <varnel/encodings/utf8_encoding.h>

#include <varnel/encodings/utf8_decoder.h>
#include <varnel/encodings/utf8_encoder.h>

namespace varnel {
namespace {

bool IsUnicode11Based(const InternalEncoding& parent) {
    return parent.GetTextEncodingID().GetBaseEncodingID() == TextEncodingID::Unicode11();
}

}  // namespace

// Unicode 1.1 predates surrogate pairs, so a parent based on it turns `supplementary_` off.
UTF8Encoding::UTF8Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                           const char* const* names)
    : VariantEncoding(parent, variation, names), supplementary_(!IsUnicode11Based(parent)) {}

ExternalDecoder* UTF8Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) UTF8Decoder(supplementary_);
}

ExternalEncoder* UTF8Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) UTF8Encoder(supplementary_);
}

const EncodingVariation& EncodingVariation::UTF8() {
    // Built on the first call, so other static initialisers can use it; callers share this one
    // object.
    static UTF8Variation variation;
    return variation;
}

}  // namespace varnel

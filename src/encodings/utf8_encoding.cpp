#include <varnel/encodings/utf8_encoding.h>

#include <varnel/encoding/encoding_names.h>
#include <varnel/encodings/utf8_decoder.h>
#include <varnel/encodings/utf8_encoder.h>

#include "encodings/variant_streams.h"

namespace varnel {
namespace {

bool IsUnicode11Based(const InternalEncoding& parent) {
    return parent.GetTextEncodingID().GetBaseEncodingID() == TextEncodingID::Unicode11();
}

ExternalEncoding& UTF8VariantOf(const InternalEncoding& parent) {
    EncodingVariation::UTF8();
    return *parent.LookupVariant(EncodingVariationID::UTF8())->AsExternalEncoding();
}

}  // namespace

UTF8Encoding::UTF8Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                           const char* const* names)
    : ExternalEncoding(parent, variation, names, nullptr, 0),
      parent_(parent),
      supplementary_(!IsUnicode11Based(parent)) {}

UTF8Decoder* UTF8Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) UTF8Decoder(supplementary_);
}

UTF8Encoder* UTF8Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) UTF8Encoder(supplementary_);
}

EncodingReporter* UTF8Encoding::CreateDecodingSource(CharSource& input,
                                                     VarnelAllocator& allocator) const {
    return detail::VariantDecodingSource(*this, parent_, CreateDecoder(allocator), input,
                                         allocator);
}

CharSource* UTF8Encoding::CreateEncodingSource(Char16Source& input,
                                               VarnelAllocator& allocator) const {
    return detail::VariantEncodingSource(*this, parent_, CreateEncoder(allocator), input,
                                         allocator);
}

Char16Sink* UTF8Encoding::CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const {
    return detail::VariantEncodingSink(*this, parent_, CreateEncoder(allocator), output, allocator);
}

CharSink* UTF8Encoding::CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const {
    return detail::VariantDecodingSink(*this, parent_, CreateDecoder(allocator), output, allocator);
}

UTF8Variation::UTF8Variation()
    : EncodingVariation(EncodingVariationID::UTF8(),
                        VariationNamesOf(EncodingVariationID::UTF8())) {
    GenerateVariantsForExistingEncodings();
}

UTF8Variation::~UTF8Variation() {
    for (uint32_t i = 0; i < variants_.Count(); ++i)
        delete static_cast<UTF8Encoding*>(variants_.At(i));
}

void UTF8Variation::GenerateVariantOf(const InternalEncoding& encoding) {
    if (AlreadyAppliedTo(encoding)) return;
    const TextEncodingID id = encoding.GetTextEncodingID() + GetEncodingVariationID();
    variants_.Append(new UTF8Encoding(encoding, *this, VariantNamesOf(id)));
}

const EncodingVariation& EncodingVariation::UTF8() {
    static UTF8Variation variation;
    return variation;
}

ExternalEncoding& ExternalEncoding::Unicode20UTF8() {
    return UTF8VariantOf(InternalEncoding::Unicode20());
}

ExternalEncoding& ExternalEncoding::Unicode11UTF8() {
    return UTF8VariantOf(InternalEncoding::Unicode11());
}

}  // namespace varnel

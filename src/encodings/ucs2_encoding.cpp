#include <varnel/encodings/ucs2_encoding.h>

#include <varnel/encoding/encoding_names.h>
#include <varnel/encodings/byte_order_mark.h>
#include <varnel/encodings/ucs2_decoder.h>
#include <varnel/encodings/ucs2_encoder.h>

#include <cstring>

#include "encodings/variant_streams.h"

namespace varnel {
namespace {

EncodingVariationID IdOf(UCS2Variation::Order order) {
    switch (order) {
        case UCS2Variation::Order::kBig:
            return EncodingVariationID::BigEndian();
        case UCS2Variation::Order::kLittle:
            return EncodingVariationID::LittleEndian();
        case UCS2Variation::Order::kPlatform:
            break;
    }
    return EncodingVariationID::PlatformByteOrder();
}

bool BigEndianOf(UCS2Variation::Order order) {
    if (order == UCS2Variation::Order::kBig) return true;
    if (order == UCS2Variation::Order::kLittle) return false;
    return UCS2Variation::PlatformIsBigEndian();
}

ExternalEncoding& VariantOf(const InternalEncoding& parent, EncodingVariationID variations) {
    // The variations may not exist yet when an accessor is called during attach.
    EncodingVariation::ByteOrderMark();
    EncodingVariation::PlatformByteOrder();
    EncodingVariation::BigEndian();
    return *parent.LookupVariant(variations)->AsExternalEncoding();
}

}  // namespace

UCS2Encoding::UCS2Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                           const char* const* names, bool bigEndian)
    : ExternalEncoding(parent, variation, names, nullptr, 0),
      parent_(parent),
      bigEndian_(bigEndian) {}

UCS2Decoder* UCS2Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) UCS2Decoder(bigEndian_);
}

UCS2Encoder* UCS2Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) UCS2Encoder(bigEndian_);
}

EncodingReporter* UCS2Encoding::CreateDecodingSource(CharSource& input,
                                                     VarnelAllocator& allocator) const {
    return detail::VariantDecodingSource(*this, parent_, CreateDecoder(allocator), input,
                                         allocator);
}

CharSource* UCS2Encoding::CreateEncodingSource(Char16Source& input,
                                               VarnelAllocator& allocator) const {
    return detail::VariantEncodingSource(*this, parent_, CreateEncoder(allocator), input,
                                         allocator);
}

Char16Sink* UCS2Encoding::CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const {
    return detail::VariantEncodingSink(*this, parent_, CreateEncoder(allocator), output, allocator);
}

CharSink* UCS2Encoding::CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const {
    return detail::VariantDecodingSink(*this, parent_, CreateDecoder(allocator), output, allocator);
}

UCS2Variation::UCS2Variation(Order order)
    : EncodingVariation(IdOf(order), VariationNamesOf(IdOf(order))),
      bigEndian_(BigEndianOf(order)) {
    GenerateVariantsForExistingEncodings();
}

UCS2Variation::~UCS2Variation() {
    for (uint32_t i = 0; i < variants_.Count(); ++i)
        delete static_cast<UCS2Encoding*>(variants_.At(i));
}

bool UCS2Variation::PlatformIsBigEndian() {
    const unsigned char bytes[2] = {0x01, 0x02};
    uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value == 0x0102;
}

void UCS2Variation::GenerateVariantOf(const InternalEncoding& encoding) {
    if (AlreadyAppliedTo(encoding)) return;
    const TextEncodingID id = encoding.GetTextEncodingID() + GetEncodingVariationID();
    variants_.Append(new UCS2Encoding(encoding, *this, VariantNamesOf(id), bigEndian_));
}

const EncodingVariation& EncodingVariation::PlatformByteOrder() {
    static PlatformByteOrderVariation variation;
    return variation;
}

const EncodingVariation& EncodingVariation::BigEndian() {
    static BigEndianVariation variation;
    return variation;
}

const EncodingVariation& EncodingVariation::LittleEndian() {
    static LittleEndianVariation variation;
    return variation;
}

ExternalEncoding& ExternalEncoding::Unicode20ByteStream() {
    return VariantOf(InternalEncoding::Unicode20(), EncodingVariationID::ByteOrderMark() +
                                                        EncodingVariationID::PlatformByteOrder());
}

ExternalEncoding& ExternalEncoding::Unicode11ByteStream() {
    return VariantOf(InternalEncoding::Unicode11(), EncodingVariationID::ByteOrderMark() +
                                                        EncodingVariationID::PlatformByteOrder());
}

ExternalEncoding& ExternalEncoding::Unicode20BigEndian() {
    return VariantOf(InternalEncoding::Unicode20(), EncodingVariationID::BigEndian());
}

ExternalEncoding& ExternalEncoding::Unicode11BigEndian() {
    return VariantOf(InternalEncoding::Unicode11(), EncodingVariationID::BigEndian());
}

}  // namespace varnel

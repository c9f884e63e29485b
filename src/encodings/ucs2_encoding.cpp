/*
 * Ties the UCS-2 encoding to a byte order. The variation is reduced to one flag when the encoding
 * is constructed, and each decoder or encoder created later receives that same flag, so both
 * directions agree. The rest supplies shared variation objects and looks up the named big-endian
 * and byte-stream encodings by combining an internal encoding with a variation id.
 */
#include <varnel/encodings/ucs2_encoding.h>

#include <varnel/encodings/ucs2_decoder.h>
#include <varnel/encodings/ucs2_encoder.h>

#include <cstring>

namespace varnel {
namespace {

// An id equal to neither explicit order falls through to the host's order, so a platform-order
// variation needs no case of its own.
bool BigEndianFor(const EncodingVariation& variation) {
    const EncodingVariationID id = variation.GetEncodingVariationID();
    if (id == EncodingVariationID::BigEndian()) return true;
    if (id == EncodingVariationID::LittleEndian()) return false;
    return UCS2Encoding::PlatformIsBigEndian();
}

}  // namespace

UCS2Encoding::UCS2Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                           const char* const* names)
    : VariantEncoding(parent, variation, names), bigEndian_(BigEndianFor(variation)) {}

bool UCS2Encoding::PlatformIsBigEndian() {
    const unsigned char bytes[2] = {0x01, 0x02};
    // Copying the bytes 01 02 into an integer shows the host's order: big-endian reads 0x0102,
    // little-endian 0x0201. memcpy does this without the aliasing and alignment trouble of a
    // pointer cast.
    uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value == 0x0102;
}

ExternalDecoder* UCS2Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) UCS2Decoder(bigEndian_);
}

ExternalEncoder* UCS2Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) UCS2Encoder(bigEndian_);
}

const EncodingVariation& EncodingVariation::PlatformByteOrder() {
    // Built on the first call, so other static initializers may use it whatever their order.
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
    return detail::ExternalVariantOf(
        InternalEncoding::Unicode20(),
        EncodingVariationID::ByteOrderMark() + EncodingVariationID::PlatformByteOrder());
}

ExternalEncoding& ExternalEncoding::Unicode11ByteStream() {
    return detail::ExternalVariantOf(
        InternalEncoding::Unicode11(),
        EncodingVariationID::ByteOrderMark() + EncodingVariationID::PlatformByteOrder());
}

ExternalEncoding& ExternalEncoding::Unicode20BigEndian() {
    return detail::ExternalVariantOf(InternalEncoding::Unicode20(),
                                     EncodingVariationID::BigEndian());
}

ExternalEncoding& ExternalEncoding::Unicode11BigEndian() {
    return detail::ExternalVariantOf(InternalEncoding::Unicode11(),
                                     EncodingVariationID::BigEndian());
}

}  // namespace varnel

/*
 * Makes a Java escape decoder or encoder on request, handing each the parent encoding through
 * which it converts units to or from Unicode 2.0.
 */
#include <varnel/encodings/java_encoding.h>

#include <varnel/encodings/java_decoder.h>
#include <varnel/encodings/java_encoder.h>

namespace varnel {

JavaEncoding::JavaEncoding(const InternalEncoding& parent, const EncodingVariation& variation,
                           const char* const* names)
    : CodecEncoding(parent, variation, names, nullptr, 0), parent_(parent) {}

ExternalDecoder* JavaEncoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) JavaDecoder(parent_);
}

ExternalEncoder* JavaEncoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) JavaEncoder(parent_);
}

const EncodingVariation& EncodingVariation::Java() {
    // Built on the first call, once even if threads race, so later calls return the same object.
    static JavaVariation variation;
    return variation;
}

}  // namespace varnel

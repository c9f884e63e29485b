// The byte-stage state objects of the variant encodings (UCS-2 byte orders and UTF-8), which
// are not CodecEncodings: their streams chain the byte stage with the parent's 16-bit stage.
#pragma once

#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/foundation/allocator.h>

namespace varnel {
namespace detail {

// The decoder or encoder of the byte stage of `encoding`, placed with `allocator`; null when
// `encoding` is not a UCS-2 or UTF-8 variant.
ExternalDecoder* CreateVariantDecoder(const ExternalEncoding& encoding, VarnelAllocator& allocator);
ExternalEncoder* CreateVariantEncoder(const ExternalEncoding& encoding, VarnelAllocator& allocator);

}  // namespace detail
}  // namespace varnel

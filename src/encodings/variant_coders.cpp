/*
 * Picks the byte-stage coder for an encoding known only by its base class. Each function tests for
 * the two concrete types in turn and lets the one that matches create the coder, which then
 * belongs to the caller.
 */
#include "encodings/variant_coders.h"

#include <varnel/encodings/ucs2_decoder.h>
#include <varnel/encodings/ucs2_encoder.h>
#include <varnel/encodings/ucs2_encoding.h>
#include <varnel/encodings/utf8_decoder.h>
#include <varnel/encodings/utf8_encoder.h>
#include <varnel/encodings/utf8_encoding.h>

namespace varnel {
namespace detail {

ExternalDecoder* CreateVariantDecoder(const ExternalEncoding& encoding,
                                      VarnelAllocator& allocator) {
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so control
    // falls through to the next test.
    if (auto* ucs2 = dynamic_cast<const UCS2Encoding*>(&encoding))
        return ucs2->CreateDecoder(allocator);
    if (auto* utf8 = dynamic_cast<const UTF8Encoding*>(&encoding))
        return utf8->CreateDecoder(allocator);
    return nullptr;
}

ExternalEncoder* CreateVariantEncoder(const ExternalEncoding& encoding,
                                      VarnelAllocator& allocator) {
    if (auto* ucs2 = dynamic_cast<const UCS2Encoding*>(&encoding))
        return ucs2->CreateEncoder(allocator);
    if (auto* utf8 = dynamic_cast<const UTF8Encoding*>(&encoding))
        return utf8->CreateEncoder(allocator);
    return nullptr;
}

}  // namespace detail
}  // namespace varnel

// The names, MIME names and code pages of the base encodings, the names of the variations and
// of the few named variants: what each encoding and variation passes to its constructor.
#pragma once

#include <cstdint>

#include <varnel/encoding/encoding_variation_id.h>
#include <varnel/encoding/text_encoding_id.h>

namespace varnel {

struct EncodingNaming {
    // Null-terminated, primary name first; never null (an empty list for Unknown).
    const char* const* names;
    // Null when the encoding has no MIME name.
    const char* mimeName;
    // 0 for none.
    uint32_t codePage;
};

// The naming of the base encoding of `id` (its variations are ignored).
const EncodingNaming& BaseEncodingNamingOf(TextEncodingID id);

// The names of a single variation; null for None and for longer lists.
const char* const* VariationNamesOf(EncodingVariationID variation);

// The names of a named variant (the UTF-8, UTF-7, Java and big-endian variants of Unicode 2.0
// and its byte-order-mark UCS-2 variants); null for every other identifier.
const char* const* VariantNamesOf(TextEncodingID variant);

}  // namespace varnel

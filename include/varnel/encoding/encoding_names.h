// The names, MIME names and code pages of the base encodings, the names of the variations and
// of the few named variants: what each encoding and variation passes to its constructor. All
// of them are read from the rows of <varnel/encoding/encodings.def>.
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

// The naming of the base encoding of `id` (its variations are ignored); no names, no MIME
// name and code page 0 for an id without a row.
const EncodingNaming& BaseEncodingNamingOf(TextEncodingID id);

// The names of a single variation; null for None, for longer lists and for a variation
// without a row.
const char* const* VariationNamesOf(EncodingVariationID variation);

// The names of a named variant (the variants that the named-variant column of the variation
// rows and the named-variant rows give names); null for every other identifier.
const char* const* VariantNamesOf(TextEncodingID variant);

}  // namespace varnel

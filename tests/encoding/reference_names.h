// The names, MIME names and code pages of every base encoding, the names of every variation
// and of the named variants, written out apart from the library's table so that tests can hold
// the registry to them (and build a whole fake registry of encodings the library lacks yet).
#pragma once

#include <varnel/encoding/encoding_names.h>
#include <varnel/encoding/encoding_variation_id.h>
#include <varnel/encoding/text_encoding_id.h>

namespace varnel {
namespace testing {

// Every base id from 1 on; Unknown has no names.
const EncodingNaming& ReferenceNamingOf(TextEncodingID id);
// Every variation id from 1 on; null for None.
const char* const* ReferenceVariationNames(EncodingVariationID variation);
// Null for a variant without names of its own.
const char* const* ReferenceVariantNames(TextEncodingID variant);

}  // namespace testing
}  // namespace varnel

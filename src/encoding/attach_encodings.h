// Builds the library's encodings and variations at attach.
#pragma once

#include <varnel/encoding/encoding_variation_id.h>

namespace varnel {
namespace detail {

// The places in the library's attach sequence (src/foundation/startup.cpp) where encodings and
// variations are built. Every row of <varnel/encoding/encodings.def> names one: the base
// encodings all come at kBaseEncodings, each variation at the step in its row.
enum class EncodingAttachStep {
    // Before everything else, so that each internal encoding gets its variants as it is built.
    kFirst,
    kBaseEncodings,
    kAfterBaseEncodings,
    kAfterRomaji,
    // After the built-in default behavior.
    kLast,
};

// Calls the accessor of every row attached at `step`, in the order of the rows. An encoding
// registers itself as it is built, so this fixes the registration order, with whatever an
// encoding's constructor needs (the auto-detect encodings name their candidates) pulled forward.
void AttachEncodings(EncodingAttachStep step);

// Calls the accessor of each variation in the list that has a row, first to last.
void BuildVariations(EncodingVariationID variations);

}  // namespace detail
}  // namespace varnel

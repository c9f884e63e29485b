/*
 * Runs the accessors held in the encoding tables, in row order for one step of the attach sequence
 * or in list order for a given set of variations.
 */
#include "encoding/attach_encodings.h"

#include "encoding/encoding_table.h"

namespace varnel {
namespace detail {

void AttachEncodings(EncodingAttachStep step) {
    if (step == EncodingAttachStep::kBaseEncodings) {
        for (const BaseEncodingRow& row : BaseEncodingRows())
            row.build();
        return;
    }
    for (const VariationRow& row : VariationRows()) {
        if (row.step == step) row.build();
    }
}

void BuildVariations(EncodingVariationID variations) {
    // The list is the outer loop so that its order, not the table's, decides what is built first.
    for (EncodingVariationID rest = variations; rest != EncodingVariationID::None();
         rest = rest.GetRemainingVariationIDs()) {
        for (const VariationRow& row : VariationRows()) {
            if (row.id() == rest.GetFirstVariationID()) row.build();
        }
    }
}

}  // namespace detail
}  // namespace varnel

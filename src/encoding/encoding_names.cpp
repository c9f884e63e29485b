/*
 * Finds names by identifier with linear scans of the constant encoding tables, so no encoding
 * object has to be built first. An unknown base encoding yields an empty naming, while an unknown
 * variation or variant yields null.
 */
#include <varnel/encoding/encoding_names.h>

#include "encoding/encoding_table.h"

namespace varnel {
namespace {

// Holds only the terminator, so a caller can walk the list without testing it for null.
const char* const kNoNames[] = {nullptr};
const EncodingNaming kNoNaming = {kNoNames, nullptr, 0};

}  // namespace

const EncodingNaming& BaseEncodingNamingOf(TextEncodingID id) {
    // Dropping the variations gives a variant the naming of its base encoding.
    const TextEncodingID base = id.GetBaseEncodingID();
    for (const detail::BaseEncodingRow& row : detail::BaseEncodingRows()) {
        if (row.id() == base) return row.naming;
    }
    return kNoNaming;
}

const char* const* VariationNamesOf(EncodingVariationID variation) {
    for (const detail::VariationRow& row : detail::VariationRows()) {
        if (row.id() == variation) return row.names;
    }
    return nullptr;
}

const char* const* VariantNamesOf(TextEncodingID variant) {
    // Rows written for one parent and variation are tried first, so they win over names taken from
    // a variation's own row.
    for (const detail::NamedVariantRow& row : detail::NamedVariantRows()) {
        if (row.parent() + row.variation() == variant) return row.names;
    }
    using detail::NamedVariant;
    const TextEncodingID unicode20 = TextEncodingID::Unicode20();
    const TextEncodingID marked = unicode20 + EncodingVariationID::ByteOrderMark();
    for (const detail::VariationRow& row : detail::VariationRows()) {
        if ((row.namedVariant == NamedVariant::kOfUnicode20 && unicode20 + row.id() == variant) ||
            (row.namedVariant == NamedVariant::kOfUnicode20WithMark &&
             marked + row.id() == variant))
            return row.names;
    }
    return nullptr;
}

}  // namespace varnel

// Expands <varnel/encoding/encodings.def> into the constant tables of encoding_table.h.
#include "encoding/encoding_table.h"

#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel {
namespace detail {
namespace {

// Turns an accessor known at compile time into a plain function without arguments or result, so
// that accessors of different classes fit the same `build` pointer.
template <auto Accessor>
void Build() {
    Accessor();
}

// The names of each row, null-terminated.
#define VARNEL_VARIATION(accessor, step, namedVariant, ...) \
    constexpr const char* const kVariationNames##accessor[] = {__VA_ARGS__, nullptr};
// Pasting the accessor into the array's name gives each row its own array, which the row tables
// below reach by pasting the same name again.
#define VARNEL_INTERNAL_ENCODING(accessor, mimeName, codePage, ...) \
    constexpr const char* const kEncodingNames##accessor[] = {__VA_ARGS__, nullptr};
// Internal and external encodings share the kEncodingNames prefix, so one accessor name cannot
// serve rows of both kinds: the second array would be a redefinition.
#define VARNEL_EXTERNAL_ENCODING(accessor, mimeName, codePage, ...) \
    constexpr const char* const kEncodingNames##accessor[] = {__VA_ARGS__, nullptr};
// Both parts go into the name, so a parent may have rows for several variations, but each pair can
// have only one row.
#define VARNEL_NAMED_VARIANT(parent, variation, ...) \
    constexpr const char* const kVariantNames##parent##variation[] = {__VA_ARGS__, nullptr};
#include <varnel/encoding/encodings.def>

// Rows hold the addresses of the id functions, not their results, so nothing is called to
// initialise the table. Both kinds of encoding share it in .def order, which is the order
// AttachEncodings builds them in.
constexpr BaseEncodingRow kBaseEncodingRows[] = {
#define VARNEL_INTERNAL_ENCODING(accessor, mimeName, codePage, ...) \
    {&TextEncodingID::accessor,                                     \
     {kEncodingNames##accessor, mimeName, codePage},                \
     &Build<&InternalEncoding::accessor>},
#define VARNEL_EXTERNAL_ENCODING(accessor, mimeName, codePage, ...) \
    {&TextEncodingID::accessor,                                     \
     {kEncodingNames##accessor, mimeName, codePage},                \
     &Build<&ExternalEncoding::accessor>},
#include <varnel/encoding/encodings.def>
};

// The step and namedVariant words of a row become enumerators here, so a misspelt one fails to
// compile.
constexpr VariationRow kVariationRows[] = {
#define VARNEL_VARIATION(accessor, step, namedVariant, ...)                               \
    {&EncodingVariationID::accessor, kVariationNames##accessor, EncodingAttachStep::step, \
     NamedVariant::namedVariant, &Build<&EncodingVariation::accessor>},
#include <varnel/encoding/encodings.def>
};

// Parent and variation stay separate, and VariantNamesOf adds the two ids to get the variant's
// identifier.
constexpr NamedVariantRow kNamedVariantRows[] = {
#define VARNEL_NAMED_VARIANT(parent, variation, ...) \
    {&TextEncodingID::parent, &EncodingVariationID::variation, kVariantNames##parent##variation},
#include <varnel/encoding/encodings.def>
};

}  // namespace

Rows<BaseEncodingRow> BaseEncodingRows() {
    return Rows<BaseEncodingRow>(kBaseEncodingRows);
}

Rows<VariationRow> VariationRows() {
    return Rows<VariationRow>(kVariationRows);
}

Rows<NamedVariantRow> NamedVariantRows() {
    return Rows<NamedVariantRow>(kNamedVariantRows);
}

}  // namespace detail
}  // namespace varnel

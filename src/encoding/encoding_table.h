// The rows of <varnel/encoding/encodings.def> as constant tables, for the names lookup and the
// attach order. Constant-initialised: the library reads them while it attaches, from the
// static initialisers of whichever translation unit comes first.
#pragma once

#include <cstddef>

#include <varnel/encoding/encoding_names.h>
#include <varnel/encoding/encoding_variation_id.h>
#include <varnel/encoding/text_encoding_id.h>

#include "encoding/attach_encodings.h"

namespace varnel {
namespace detail {

// Which variant of Unicode 2.0 carries a variation's names as its own.
enum class NamedVariant {
    kNoVariant,
    // Unicode 2.0 + the variation.
    kOfUnicode20,
    // Unicode 2.0 + ByteOrderMark + the variation.
    kOfUnicode20WithMark,
};

struct BaseEncodingRow {
    TextEncodingID (*id)();
    EncodingNaming naming;
    // Calls the encoding's accessor.
    void (*build)();
};

struct VariationRow {
    EncodingVariationID (*id)();
    const char* const* names;
    EncodingAttachStep step;
    NamedVariant namedVariant;
    void (*build)();
};

struct NamedVariantRow {
    TextEncodingID (*parent)();
    EncodingVariationID (*variation)();
    const char* const* names;
};

template <typename Row>
class Rows final {
  public:
    template <std::size_t N>
    constexpr explicit Rows(const Row (&rows)[N]) : begin_(rows), end_(rows + N) {}

    const Row* begin() const { return begin_; }
    const Row* end() const { return end_; }

  private:
    const Row* begin_;
    const Row* end_;
};

// In the order of their rows.
Rows<BaseEncodingRow> BaseEncodingRows();
Rows<VariationRow> VariationRows();
Rows<NamedVariantRow> NamedVariantRows();

}  // namespace detail
}  // namespace varnel

// One variation (byte-order mark, a UCS-2 byte order, UTF-8, UTF-7, Java escapes). Applied to
// an internal encoding it yields a variant encoding whose identifier is the parent's plus the
// variation's.
//
// Variants are made in both directions, so the final set does not depend on construction
// order: a new encoding gets a variant from every existing variation, and a new variation makes
// a variant of every existing encoding.
//
// Writing a concrete variation:
// - construct the base with the variation's id and names, and end the constructor with
//   GenerateVariantsForExistingEncodings() (a call from this base's constructor could not reach
//   the derived GenerateVariantOf);
// - override GenerateVariantOf(const InternalEncoding&) (add `using
//   EncodingVariation::GenerateVariantOf;` to keep the external overload visible): return at
//   once if AlreadyAppliedTo(e), else allocate the variant from the heap with the variant
//   constructor (e, *this, names or null, no MIME name, code page 0) and append it to a
//   TextEncodingList behind CountVariants and GetVariant. Variants live until the process ends.
// - A variant may be made while its parent is still inside its InternalEncoding constructor
//   (a new encoding is offered to the variations from there): the variant's constructor may
//   keep a reference to the parent but must not call the parent's virtual operations.
#pragma once

#include <cstdint>
#include <vector>

#include <varnel/encoding/encoding_variation_id.h>
#include <varnel/foundation/types.h>
#include <varnel/strings/ky_string.h>

namespace varnel {

class ExternalEncoding;
class InternalEncoding;
class TextEncoding;

namespace detail {
class RegistrySandbox;
}

class EncodingVariation {
  public:
    static constexpr uint32_t kVariationSlots = 8;

    virtual ~EncodingVariation();

    EncodingVariationID GetEncodingVariationID() const { return identifier_; }
    // The first name, and the same widened to 16 bits (NUL-terminated, made at construction).
    const char* Name() const;
    const ky_wchar* NameInUnicode() const { return nameInUnicode_.data(); }
    uint32_t CountNames() const;
    // Null when `index` is not below CountNames().
    const char* GetName(uint32_t index) const;
    // Whether any name equals [name, end) by TextEncoding::SameName (`end` null: up to NUL).
    bool HasName(const char* name, const char* end = nullptr) const;

    // The first variation, in id order, with a name equal to the whole of `name`.
    static const EncodingVariation* Lookup(const char* name);
    static const EncodingVariation* Lookup(const ky_string& name);
    // The variation of a one-element list; null for None and for longer lists.
    static const EncodingVariation* Lookup(EncodingVariationID variations);

    // Offers `encoding` to every existing variation, in id order.
    static void GenerateVariantsOf(const InternalEncoding& encoding);
    static void GenerateVariantsOf(const ExternalEncoding& encoding);

    virtual uint32_t CountVariants() const = 0;
    // Null when `index` is not below CountVariants().
    virtual TextEncoding* GetVariant(uint32_t index) const = 0;

    // `static const EncodingVariation& ByteOrderMark();` and so on: one accessor for each
    // variation row of <varnel/encoding/encodings.def>, named as the row.
#define VARNEL_VARIATION(accessor, ...) static const EncodingVariation& accessor();
#include <varnel/encoding/encodings.def>

  protected:
    // Enters the variation into the registry under its id. `identifier` must be a single
    // variation (1 to 7), else EncodingVariationID::Malformed is thrown; `names` is a
    // null-terminated array of static strings, not copied.
    EncodingVariation(EncodingVariationID identifier, const char* const* names);
    // Copies identifier, names and cache; the copy is not registered.
    EncodingVariation(const EncodingVariation&) = default;
    EncodingVariation& operator=(const EncodingVariation&) = default;

    // Offers every registered internal, then every external encoding to this variation,
    // including encodings appended while doing so.
    void GenerateVariantsForExistingEncodings();
    // True when `encoding` already carries this variation, or already has the variant made by
    // it (so offering an encoding twice never makes a second variant).
    bool AlreadyAppliedTo(const TextEncoding& encoding) const;

    // Both do nothing here; concrete variations make their variants of internal encodings.
    virtual void GenerateVariantOf(const ExternalEncoding& encoding);
    virtual void GenerateVariantOf(const InternalEncoding& encoding);

  private:
    friend class detail::RegistrySandbox;

    static EncodingVariation* gAllVariations[kVariationSlots];

    EncodingVariationID identifier_;
    const char* const* names_;
    std::vector<ky_wchar> nameInUnicode_;
};

}  // namespace varnel

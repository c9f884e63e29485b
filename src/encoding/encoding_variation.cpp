/*
 * Keeps the table of variations, indexed by identifier, and uses it to find a variation by name or
 * id and to offer variations to encodings. Constructing a variation fills its slot. A newly
 * registered encoding is offered to the variations in the table, while
 * GenerateVariantsForExistingEncodings lets a variation that comes later catch up with the
 * encodings already registered. The GenerateVariantOf bodies here do nothing, so a plain
 * EncodingVariation adds no variants.
 */
#include <varnel/encoding/encoding_variation.h>

#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

#include "encoding/name_text.h"

namespace varnel {
namespace {

const char* EndOfName(const char* name) {
    const char* end = name;
    while (*end != '\0')
        ++end;
    return end;
}

}  // namespace

EncodingVariation* EncodingVariation::gAllVariations[kVariationSlots] = {};

// The names array is kept by pointer, not copied, so it must outlive the variation.
EncodingVariation::EncodingVariation(EncodingVariationID identifier, const char* const* names)
    : identifier_(identifier), names_(names) {
    // The id indexes gAllVariations and every encoding's variant slots.
    if (identifier == EncodingVariationID::None() || identifier >= kVariationSlots)
        throw EncodingVariationID::Malformed(identifier);
    detail::WidenName(Name(), nameInUnicode_);
    // Stored last, so a throw from the check or the widening above leaves no entry behind. A
    // second variation with the same identifier replaces the first in the table.
    gAllVariations[identifier] = this;
}

EncodingVariation::~EncodingVariation() = default;

const char* EncodingVariation::Name() const {
    // Gives an empty string rather than null when there are no names, because the constructor
    // passes the result to WidenName, which reads it up to the NUL.
    return names_ != nullptr && names_[0] != nullptr ? names_[0] : "";
}

uint32_t EncodingVariation::CountNames() const {
    uint32_t count = 0;
    if (names_ != nullptr)
        while (names_[count] != nullptr)
            ++count;
    return count;
}

const char* EncodingVariation::GetName(uint32_t index) const {
    // CountNames() is 0 for a null list, so this one bound check covers that case as well.
    return index < CountNames() ? names_[index] : nullptr;
}

bool EncodingVariation::HasName(const char* name, const char* end) const {
    if (name == nullptr || names_ == nullptr) return false;
    // A null `end` means that the name is NUL-terminated.
    if (end == nullptr) end = EndOfName(name);
    for (const char* const* n = names_; *n != nullptr; ++n) {
        if (TextEncoding::SameName(*n, name, end)) return true;
    }
    return false;
}

const EncodingVariation* EncodingVariation::Lookup(const char* name) {
    if (name == nullptr) return nullptr;
    // Measured once here, so that HasName need not do it again for each variation.
    const char* end = EndOfName(name);
    // Slots are tried in ascending order of identifier, so the lowest one wins if two variations
    // share a name.
    for (const EncodingVariation* variation : gAllVariations) {
        if (variation != nullptr && variation->HasName(name, end)) return variation;
    }
    return nullptr;
}

const EncodingVariation* EncodingVariation::Lookup(const ky_string& name) {
    const char* end = name.data() + name.length();
    for (const EncodingVariation* variation : gAllVariations) {
        if (variation != nullptr && variation->HasName(name.data(), end)) return variation;
    }
    return nullptr;
}

const EncodingVariation* EncodingVariation::Lookup(EncodingVariationID variations) {
    // A list of two or more gives null, because its value packs several ids (3 then 2 is 0x43) and
    // is no slot number. None() passes this check but finds a slot that the constructor never
    // fills.
    if (variations.GetRemainingVariationIDs() != EncodingVariationID::None()) return nullptr;
    return gAllVariations[variations];
}

void EncodingVariation::GenerateVariantsOf(const InternalEncoding& encoding) {
    for (EncodingVariation* variation : gAllVariations) {
        if (variation != nullptr) variation->GenerateVariantOf(encoding);
    }
}

void EncodingVariation::GenerateVariantsOf(const ExternalEncoding& encoding) {
    for (EncodingVariation* variation : gAllVariations) {
        if (variation != nullptr) variation->GenerateVariantOf(encoding);
    }
}

void EncodingVariation::GenerateVariantsForExistingEncodings() {
    // Count() is read on every pass: variants made here are offered too.
    for (uint32_t i = 0; i < InternalEncoding::Count(); ++i)
        GenerateVariantOf(*InternalEncoding::Lookup(i));
    // External encodings come second, so any that were added while the internal ones were visited
    // are covered too.
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i)
        GenerateVariantOf(*ExternalEncoding::Lookup(i));
}

// True if the encoding already has a variant for this variation or carries the variation in its
// own identifier. Without the second check, a variant offered back to the variation that made it
// would seem to qualify again.
bool EncodingVariation::AlreadyAppliedTo(const TextEncoding& encoding) const {
    if (encoding.LookupVariant(identifier_) != nullptr) return true;
    for (EncodingVariationID rest = encoding.GetTextEncodingID().GetVariationIDs();
         rest != EncodingVariationID::None(); rest = rest.GetRemainingVariationIDs()) {
        if (rest.GetFirstVariationID() == identifier_) return true;
    }
    return false;
}

void EncodingVariation::GenerateVariantOf(const ExternalEncoding&) {}

void EncodingVariation::GenerateVariantOf(const InternalEncoding&) {}

}  // namespace varnel

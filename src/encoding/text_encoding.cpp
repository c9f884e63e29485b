/*
 * Registers text encodings and finds them again by identifier, name or code page. Each constructor
 * enters its object in the registry list and in a slot: base encodings in gBaseEncodings, variants
 * in their parent's variants_. Identifier lookups step through those slots, while name and code
 * page lookups scan the list in registration order, so the earliest match wins. A parent has to be
 * constructed before its variants, since they take their identifier and composed name from it.
 */
#include <varnel/encoding/text_encoding.h>

#include <cstring>

#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

#include "encoding/name_text.h"
#include "encoding/registry.h"

namespace varnel {
namespace {

bool IsIgnoredInNames(char c) {
    return c == '-' || c == '_' || c == ' ';
}

// ASCII-only folding: names are ASCII, and a locale's tolower must not change what matches
// (in a Turkish locale 'I' would not fold to 'i').
char FoldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A null end means the name is zero-terminated. The name itself must not be null then, because
// strlen reads it; the callers test for that first.
const char* EndOfName(const char* name, const char* end) {
    return end != nullptr ? end : name + std::strlen(name);
}

}  // namespace

// Indexed by base encoding number. The empty initializer is applied before dynamic initialization
// begins, so an encoding constructed as a static object in another file can already store itself
// here.
TextEncoding* TextEncoding::gBaseEncodings[TextEncodingID::kBaseEncodingCount] = {};

TextEncoding::TextEncoding(TextEncodingID identifier, const char* const* names,
                           const char* mimeName, uint32_t codePage)
    : identifier_(identifier), names_(names), mimeName_(mimeName), codePage_(codePage) {
    const uint32_t base = identifier.GetBaseEncodingID();
    // An encoding with the unknown base number takes no slot, but it still joins the registry list
    // below and can be found by name, index or code page.
    if (base != TextEncodingID::Unknown()) gBaseEncodings[base] = this;
    MakeNameCaches();
    detail::Registry().all.Append(this);
}

// Adding the variation to the parent's identifier throws when the identifier has no bits left.
// That happens in the initializer list, before the parent's slot or the registry is touched, so a
// refused variant leaves no trace.
TextEncoding::TextEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                           const char* const* names, const char* mimeName, uint32_t codePage)
    : identifier_(parent.identifier_ + variation.GetEncodingVariationID()),
      // Encodings are never const objects; the parent only hands out its variant slots.
      parent_(const_cast<TextEncoding*>(&parent)),
      parentVariation_(&variation),
      names_(names),
      mimeName_(mimeName),
      codePage_(codePage) {
    // The slot is chosen by the variation's number, the same number LookupVariant takes from an
    // identifier to step from parent to variant.
    parent_->variants_[variation.GetEncodingVariationID()] = this;
    MakeNameCaches();
    detail::Registry().all.Append(this);
}

// The token size alone decides the cast, and static_cast checks nothing. Each encoding with
// two-byte tokens must therefore derive from InternalEncoding, and each with one-byte tokens from
// ExternalEncoding.
InternalEncoding* TextEncoding::AsInternalEncoding() {
    return TokenSize() == 2 ? static_cast<InternalEncoding*>(this) : nullptr;
}

const InternalEncoding* TextEncoding::AsInternalEncoding() const {
    return TokenSize() == 2 ? static_cast<const InternalEncoding*>(this) : nullptr;
}

ExternalEncoding* TextEncoding::AsExternalEncoding() {
    return TokenSize() == 1 ? static_cast<ExternalEncoding*>(this) : nullptr;
}

const ExternalEncoding* TextEncoding::AsExternalEncoding() const {
    return TokenSize() == 1 ? static_cast<const ExternalEncoding*>(this) : nullptr;
}

// Zero acts as a wildcard, so a lookup that passes 0 accepts encodings of either token size.
bool TextEncoding::HasTokenSize(uint32_t tokenSize) const {
    return tokenSize == 0 || tokenSize == TokenSize();
}

bool TextEncoding::IsValidForInput() const {
    return true;
}

bool TextEncoding::IsValidForOutput() const {
    return true;
}

// The first nickname wins over the MIME name, and the MIME name over the composed one. The
// composed name is built only for variants, so a base encoding needs a nickname or a MIME name to
// be called anything.
const char* TextEncoding::Name() const {
    if (names_ != nullptr && names_[0] != nullptr) return names_[0];
    if (mimeName_ != nullptr) return mimeName_;
    return nameCache_.c_str();
}

void TextEncoding::MakeNameCaches() {
    // The parent and the variation are complete by now: a variant is only ever made from a
    // registered encoding, by a variation that has its names.
    if (parent_ != nullptr) {
        // The parent's name may be composed itself, so names chain: a parent called "A:B" with the
        // variation "C" gives "A:B:C". HasName and LookupName take such names apart again from the
        // right.
        nameCache_ = parent_->Name();
        nameCache_ += ':';
        nameCache_ += parentVariation_->Name();
    }
    // Name() may return nameCache_, so the cache has to be filled before this call.
    detail::WidenName(Name(), nameInUnicode_);
    if (mimeName_ != nullptr) detail::WidenName(mimeName_, mimeNameInUnicode_);
}

// The names_ array ends with a null pointer, which is not counted. A null names_ means no
// nicknames at all.
uint32_t TextEncoding::CountNicknames() const {
    uint32_t count = 0;
    if (names_ != nullptr)
        while (names_[count] != nullptr)
            ++count;
    return count;
}

// An index at or past the count gives null, so a caller can step upwards until null without asking
// for the count.
const char* TextEncoding::GetNickname(uint32_t index) const {
    return index < CountNicknames() ? names_[index] : nullptr;
}

// Compares a zero-terminated stored name with a bounded range. Separators are skipped on both
// sides before each comparison, so "ISO_8859-1" and "iso 88591" both reduce to "iso88591" and
// match.
bool TextEncoding::SameName(const char* stored, const char* begin, const char* end) {
    for (;;) {
        while (*stored != '\0' && IsIgnoredInNames(*stored))
            ++stored;
        while (begin != end && IsIgnoredInNames(*begin))
            ++begin;
        // Trailing separators are gone by now, so the names match only if both run out together:
        // stored "utf8" against "utf-88" ends here with an 8 left over and fails.
        if (*stored == '\0') return begin == end;
        if (begin == end) return false;
        if (FoldAsciiCase(*stored) != FoldAsciiCase(*begin)) return false;
        ++stored;
        ++begin;
    }
}

// Searches from the right because the last part is the variation and all before it names the
// parent, which may hold colons of its own: "A:B:C" splits into "A:B" and "C".
const char* TextEncoding::LastColon(const char* begin, const char* end) {
    for (const char* p = end; p != begin;) {
        if (*--p == ':') return p;
    }
    return nullptr;
}

// The composed name in nameCache_ is not tried here. HasVariantName matches it part by part, which
// also accepts any nickname of the parent or the variation.
bool TextEncoding::HasSimpleName(const char* name, const char* end) const {
    if (mimeName_ != nullptr && SameName(mimeName_, name, end)) return true;
    if (names_ == nullptr) return false;
    for (const char* const* n = names_; *n != nullptr; ++n) {
        if (SameName(*n, name, end)) return true;
    }
    return false;
}

// The range from name to colon goes to the parent's HasName, which splits it at its own last
// colon. "A:B:C" thus climbs one parent per part until an encoding answers to the simple name "A".
bool TextEncoding::HasVariantName(const char* name, const char* colon, const char* variationName,
                                  const char* end) const {
    return parent_ != nullptr && parentVariation_->HasName(variationName, end) &&
           parent_->HasName(name, colon);
}

bool TextEncoding::HasName(const char* name, const char* end) const {
    if (name == nullptr) return false;
    end = EndOfName(name, end);
    const char* colon = LastColon(name, end);
    if (colon != nullptr && HasVariantName(name, colon, colon + 1, end)) return true;
    // A simple name may hold a colon too ("ISO_8859-1:1987").
    return HasSimpleName(name, end);
}

// A name that NarrowName rejects counts as no match rather than an error.
bool TextEncoding::HasName(const ky_wchar* name) const {
    char narrow[detail::kNarrowNameCapacity];
    return detail::NarrowName(name, narrow) && HasName(narrow);
}

bool TextEncoding::HasName(const ky_string& name) const {
    return HasName(name.data(), name.data() + name.length());
}

bool TextEncoding::HasName(const ky_wstring& name) const {
    char narrow[detail::kNarrowNameCapacity];
    // The wide length is reused as the narrow one, which relies on NarrowName writing one char for
    // each wide character.
    return detail::NarrowName(name.data(), name.length(), narrow) &&
           HasName(narrow, narrow + name.length());
}

// Takes one step down the variant tree for each variation in the identifier. No variations gives
// this encoding itself; a step without a registered variant gives null, not the nearest ancestor.
TextEncoding* TextEncoding::LookupVariant(EncodingVariationID variations) const {
    const TextEncoding* encoding = this;
    for (EncodingVariationID rest = variations; rest != EncodingVariationID::None();
         rest = rest.GetRemainingVariationIDs()) {
        encoding = encoding->variants_[rest.GetFirstVariationID()];
        if (encoding == nullptr) return nullptr;
    }
    return const_cast<TextEncoding*>(encoding);
}

uint32_t TextEncoding::Count() {
    return detail::Registry().all.Count();
}

// Indices follow the order of registration, so an encoding's index depends on which encodings were
// constructed before it.
TextEncoding* TextEncoding::Lookup(uint32_t index) {
    return detail::Registry().all.At(index);
}

TextEncoding* TextEncoding::Lookup(TextEncodingID id) {
    // The base number indexes the table directly, so it has to be below kBaseEncodingCount, the
    // bound IsWellFormedValue tests.
    TextEncoding* base = gBaseEncodings[id.GetBaseEncodingID()];
    return base != nullptr ? base->LookupVariant(id.GetVariationIDs()) : nullptr;
}

TextEncoding* TextEncoding::Lookup(const char* name, uint32_t tokenSize) {
    if (name == nullptr) return nullptr;
    return LookupName(name, EndOfName(name, nullptr), tokenSize);
}

TextEncoding* TextEncoding::Lookup(const ky_string& name, uint32_t tokenSize) {
    return LookupName(name.data(), name.data() + name.length(), tokenSize);
}

TextEncoding* TextEncoding::Lookup(const ky_wstring& name, uint32_t tokenSize) {
    char narrow[detail::kNarrowNameCapacity];
    if (!detail::NarrowName(name.data(), name.length(), narrow)) return nullptr;
    return LookupName(narrow, narrow + name.length(), tokenSize);
}

// The variant pass covers the whole list before the simple pass starts, so a variant registered
// late still beats a simple name with a colon registered early. Token size is tested first in both
// passes: an encoding of the wrong size is passed over and the search goes on to others of the
// same name.
TextEncoding* TextEncoding::LookupName(const char* name, const char* end, uint32_t tokenSize) {
    const detail::RegistryLists& registry = detail::Registry();
    const char* colon = LastColon(name, end);
    if (colon != nullptr) {
        for (uint32_t i = 0; i < registry.all.Count(); ++i) {
            TextEncoding* candidate = registry.all.At(i);
            if (candidate->HasTokenSize(tokenSize) &&
                candidate->HasVariantName(name, colon, colon + 1, end))
                return candidate;
        }
    }
    // Names such as "ISO_8859-1:1987" hold a colon of their own; they are tried whole once no
    // variant answers to the name.
    for (uint32_t i = 0; i < registry.all.Count(); ++i) {
        TextEncoding* candidate = registry.all.At(i);
        if (candidate->HasTokenSize(tokenSize) && candidate->HasSimpleName(name, end))
            return candidate;
    }
    return nullptr;
}

TextEncoding* TextEncoding::Lookup(const ky_wchar* name, uint32_t tokenSize) {
    char narrow[detail::kNarrowNameCapacity];
    return detail::NarrowName(name, narrow) ? Lookup(narrow, tokenSize) : nullptr;
}

TextEncoding* TextEncoding::LookupCodePage(uint32_t codePage) {
    // Zero is what encodings without a code page store, such as the byte order mark variants.
    // Without this test a search for 0 would return the first of them.
    if (codePage == 0) return nullptr;
    const detail::RegistryLists& registry = detail::Registry();
    for (uint32_t i = 0; i < registry.all.Count(); ++i) {
        TextEncoding* candidate = registry.all.At(i);
        if (candidate->CodePage() == codePage) return candidate;
    }
    return nullptr;
}

}  // namespace varnel

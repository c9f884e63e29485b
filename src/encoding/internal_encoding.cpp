/*
 * Registers internal encodings, looks them up and answers questions about the characters behind
 * their codes. Both registering constructors end in Register(), which lists the object and offers
 * it to the known variations before returning. Lookups by id, name or code page use the search in
 * TextEncoding and convert the result with AsInternalEncoding(). Property tests pass the encoding
 * along to the CharacterTest, which has it map the code to Unicode 2.0 before testing.
 */
#include <varnel/encoding/internal_encoding.h>

#include <algorithm>

#include <varnel/chardata/character_test.h>
#include <varnel/encoding/encoding_names.h>
#include <varnel/encoding/encoding_variation.h>

#include "encoding/registry.h"

namespace varnel {

InternalEncoding::InternalEncoding(TextEncodingID identifier, const char* const* names,
                                   const char* mimeName, uint32_t codePage)
    : TextEncoding(identifier, names, mimeName, codePage) {
    Register();
}

InternalEncoding::InternalEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                                   const char* const* names, const char* mimeName,
                                   uint32_t codePage)
    : TextEncoding(parent, variation, names, mimeName, codePage) {
    Register();
}

// Delegating through the overload that takes a naming means the table is searched once for all
// three fields.
InternalEncoding::InternalEncoding(TextEncodingID identifier)
    : InternalEncoding(identifier, BaseEncodingNamingOf(identifier)) {}

InternalEncoding::InternalEncoding(TextEncodingID identifier, const EncodingNaming& naming)
    : InternalEncoding(identifier, naming.names, naming.mimeName, naming.codePage) {}

void InternalEncoding::Register() {
    // Variants register themselves in the same way from their own constructors, so listing this
    // object first keeps a parent ahead of its variants.
    detail::Registry().internal.Append(this);
    EncodingVariation::GenerateVariantsOf(*this);
}

uint32_t InternalEncoding::Count() {
    return detail::Registry().internal.Count();
}

// The index is a position among internal encodings only, in registration order; Count() gives the
// matching upper bound.
InternalEncoding* InternalEncoding::Lookup(uint32_t index) {
    // Only internal encodings are ever appended to this list.
    return static_cast<InternalEncoding*>(detail::Registry().internal.At(index));
}

InternalEncoding* InternalEncoding::Lookup(TextEncodingID id) {
    TextEncoding* found = TextEncoding::Lookup(id);
    return found != nullptr ? found->AsInternalEncoding() : nullptr;
}

InternalEncoding* InternalEncoding::Lookup(const char* name) {
    // The 2 equals this class's TokenSize(), where ExternalEncoding passes 1.
    TextEncoding* found = TextEncoding::Lookup(name, 2);
    return found != nullptr ? found->AsInternalEncoding() : nullptr;
}

InternalEncoding* InternalEncoding::Lookup(const ky_wchar* name) {
    TextEncoding* found = TextEncoding::Lookup(name, 2);
    return found != nullptr ? found->AsInternalEncoding() : nullptr;
}

InternalEncoding* InternalEncoding::Lookup(const ky_string& name) {
    TextEncoding* found = TextEncoding::Lookup(name, 2);
    return found != nullptr ? found->AsInternalEncoding() : nullptr;
}

InternalEncoding* InternalEncoding::Lookup(const ky_wstring& name) {
    TextEncoding* found = TextEncoding::Lookup(name, 2);
    return found != nullptr ? found->AsInternalEncoding() : nullptr;
}

InternalEncoding* InternalEncoding::LookupCodePage(uint32_t codePage) {
    // The search takes only the code page and not a token size, so the result still has to be
    // converted to this class.
    TextEncoding* found = TextEncoding::LookupCodePage(codePage);
    return found != nullptr ? found->AsInternalEncoding() : nullptr;
}

bool InternalEncoding::HasProperty(uint32_t code, const CharacterTest& test) const {
    return test(code, *this);
}

// Reads just the one unit at `unit` and does not combine it with a following one; a null pointer
// has no property.
bool InternalEncoding::HasProperty(const ky_wchar* unit, const CharacterTest& test) const {
    return unit != nullptr && HasProperty(*unit, test);
}

// `first` comes before `second` in the text: the level after the one is weighed against the level
// before the other.
bool InternalEncoding::MayBreakLineBetween(ky_wchar first, ky_wchar second) const {
    // The stricter side decides: 3 forbids a break outright, 2 (ideographs, spaces before)
    // allows one, 1 (ordinary text) forbids it, and 0 on both sides (a closing character
    // followed by an opening one) allows it.
    const unsigned char level = std::max(LineBreakAfterLevel(first), LineBreakBeforeLevel(second));
    // Levels 2 and 1 have the maximum 2, so a break is allowed; 0 and 1 give 1, and 2 and 3 give
    // 3, so both of those forbid it.
    return level == 0 || level == 2;
}

uint32_t InternalEncoding::TokenSize() const {
    return 2;
}

bool InternalEncoding::IsValidForInput() const {
    return true;
}

bool InternalEncoding::IsValidForOutput() const {
    return true;
}

}  // namespace varnel

/*
 * Registers external encodings, looks them up and supplies the class's default answers. Both
 * constructors end in Register(), which lists the object and then offers it to the known
 * variations, so variants may be built and registered before the constructor returns. Lookups by
 * id, name or code page use the search in TextEncoding and convert what it finds with
 * AsExternalEncoding(), passing null through.
 */
#include <varnel/encoding/external_encoding.h>

#include <varnel/encoding/encoding_variation.h>

#include "encoding/registry.h"

namespace varnel {

ExternalEncoding::ExternalEncoding(TextEncodingID identifier, const char* const* names,
                                   const char* mimeName, uint32_t codePage)
    : TextEncoding(identifier, names, mimeName, codePage) {
    // The object is still only an ExternalEncoding at this point, so a virtual call made on it
    // during registration does not reach a derived class's override.
    Register();
}

ExternalEncoding::ExternalEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                                   const char* const* names, const char* mimeName,
                                   uint32_t codePage)
    : TextEncoding(parent, variation, names, mimeName, codePage) {
    Register();
}

void ExternalEncoding::Register() {
    // Appended before the variants are generated, so an encoding precedes its own variants in the
    // list.
    detail::Registry().external.Append(this);
    EncodingVariation::GenerateVariantsOf(*this);
}

uint32_t ExternalEncoding::Count() {
    return detail::Registry().external.Count();
}

// The index counts external encodings alone, in registration order.
ExternalEncoding* ExternalEncoding::Lookup(uint32_t index) {
    // Only external encodings are ever appended to this list.
    return static_cast<ExternalEncoding*>(detail::Registry().external.At(index));
}

ExternalEncoding* ExternalEncoding::Lookup(TextEncodingID id) {
    // The same search serves internal encodings, hence the conversion of the result.
    TextEncoding* found = TextEncoding::Lookup(id);
    return found != nullptr ? found->AsExternalEncoding() : nullptr;
}

ExternalEncoding* ExternalEncoding::Lookup(const char* name) {
    // The 1 equals this class's TokenSize(); InternalEncoding passes its own 2 in the same place.
    TextEncoding* found = TextEncoding::Lookup(name, 1);
    return found != nullptr ? found->AsExternalEncoding() : nullptr;
}

ExternalEncoding* ExternalEncoding::Lookup(const ky_wchar* name) {
    TextEncoding* found = TextEncoding::Lookup(name, 1);
    return found != nullptr ? found->AsExternalEncoding() : nullptr;
}

ExternalEncoding* ExternalEncoding::Lookup(const ky_string& name) {
    TextEncoding* found = TextEncoding::Lookup(name, 1);
    return found != nullptr ? found->AsExternalEncoding() : nullptr;
}

ExternalEncoding* ExternalEncoding::Lookup(const ky_wstring& name) {
    TextEncoding* found = TextEncoding::Lookup(name, 1);
    return found != nullptr ? found->AsExternalEncoding() : nullptr;
}

ExternalEncoding* ExternalEncoding::LookupCodePage(uint32_t codePage) {
    // No token size is passed for a code page, so the kind is settled only by the conversion that
    // follows.
    TextEncoding* found = TextEncoding::LookupCodePage(codePage);
    return found != nullptr ? found->AsExternalEncoding() : nullptr;
}

uint32_t ExternalEncoding::TokenSize() const {
    return 1;
}

bool ExternalEncoding::IsValidForInput() const {
    return true;
}

bool ExternalEncoding::IsValidForOutput() const {
    return true;
}

// 0x1A is the ASCII substitute control character.
unsigned char ExternalEncoding::SubstituteChar() const {
    return 0x1A;
}

bool ExternalEncoding::IsBasedOnASCII() const {
    return true;
}

// By default there is no decoder, so a caller must be ready for null; the same holds for the
// encoder and the detector below.
ExternalDecoder* ExternalEncoding::CreateUnicodeDecoder(VarnelAllocator&) const {
    return nullptr;
}

ExternalEncoder* ExternalEncoding::CreateUnicodeEncoder(VarnelAllocator&) const {
    return nullptr;
}

ExternalEncodingDetector* ExternalEncoding::CreateEncodingDetector(VarnelAllocator&) const {
    return nullptr;
}

}  // namespace varnel

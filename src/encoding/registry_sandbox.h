// Test hook: an empty registry for the lifetime of one object.
//
// The registry is process-wide and the library fills it at attach, so encodings and
// variations that exist only in a test would otherwise stay in it for good (and change every
// count). While a sandbox lives, the registry lists, the base-encoding table and the variation
// table are set aside and the registry starts empty; destroying the sandbox brings the real
// registry back. Encodings and variations made inside must be destroyed before the sandbox,
// and must not be variants of encodings outside it.
#pragma once

#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/text_encoding.h>

#include "encoding/registry.h"

namespace varnel {
namespace detail {

class RegistrySandbox final {
  public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  private:
    void Swap();

    RegistryLists savedLists_;
    TextEncoding* savedBaseEncodings_[TextEncodingID::kBaseEncodingCount] = {};
    EncodingVariation* savedVariations_[EncodingVariation::kVariationSlots] = {};
};

}  // namespace detail
}  // namespace varnel

/*
 * Exchanges the live registry with a saved one on construction and again on destruction, so the
 * same swap first empties the registry and later restores it.
 */
#include "encoding/registry_sandbox.h"

#include <algorithm>

namespace varnel {
namespace detail {

RegistrySandbox::RegistrySandbox() {
    Swap();
}

RegistrySandbox::~RegistrySandbox() {
    Swap();
}

void RegistrySandbox::Swap() {
    // Contents are exchanged, not the object itself, so references obtained from Registry() stay
    // valid.
    RegistryLists& live = Registry();
    live.all.Swap(savedLists_.all);
    live.external.Swap(savedLists_.external);
    live.internal.Swap(savedLists_.internal);
    std::swap_ranges(std::begin(savedBaseEncodings_), std::end(savedBaseEncodings_),
                     std::begin(TextEncoding::gBaseEncodings));
    std::swap_ranges(std::begin(savedVariations_), std::end(savedVariations_),
                     std::begin(EncodingVariation::gAllVariations));
}

}  // namespace detail
}  // namespace varnel

// The attach step that enters the library's named tests into the registry.
#pragma once

#include <cstddef>

namespace varnel {

constexpr std::size_t kNamedCharacterTestCount = 71;

namespace detail {

// Registers the 71 named tests in their fixed order. Called once, from the library's attach.
void RegisterNamedCharacterTests();

}  // namespace detail
}  // namespace varnel

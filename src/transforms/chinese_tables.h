// The generated Chinese tables (src/transforms/generated/): range tables of 16-bit values, 0
// where an ideograph has no counterpart.
#pragma once

#include <cstdint>

namespace varnel {
namespace detail {

extern const uint16_t gTraditionalOfBase;
extern const int32_t gTraditionalOfLength;
extern const uint16_t gTraditionalOf[];
extern const uint16_t gSimplifiedOfBase;
extern const int32_t gSimplifiedOfLength;
extern const uint16_t gSimplifiedOf[];

}  // namespace detail
}  // namespace varnel

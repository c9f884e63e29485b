// The line-break levels of Unicode 2.0 characters, 0 to 3: the before level counts when the
// character stands second in a pair, the after level when it stands first.
#pragma once

#include <cstdint>

namespace varnel {
namespace detail {

unsigned char Unicode20LineBreakBeforeLevel(uint32_t code);
unsigned char Unicode20LineBreakAfterLevel(uint32_t code);

}  // namespace detail
}  // namespace varnel

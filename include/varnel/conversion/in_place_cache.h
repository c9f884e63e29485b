// What a decoding stream remembers about its behavior between ranges, so that deciding
// whether it may answer problems in place costs one type comparison per range.
#pragma once

#include <typeinfo>

namespace varnel {

class VarnelBehavior;

namespace detail {

class NotingBehavior;

struct InPlaceCache {
    const VarnelBehavior* behavior = nullptr;
    const std::type_info* type = nullptr;
    NotingBehavior* noting = nullptr;
};

}  // namespace detail
}  // namespace varnel

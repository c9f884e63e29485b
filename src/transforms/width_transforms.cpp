/*
 * Maps codes between their fullwidth and halfwidth forms, offered per code, per unit in place and
 * per buffer, with the same lookup behind all three.
 */
#include <varnel/transforms/width_transforms.h>

#include "chardata/character_mappings.h"

namespace varnel {

uint32_t ToFullwidthTransform::Transform(uint32_t code) {
    return detail::FullwidthOf(code);
}

void ToFullwidthTransform::TransformChar(ky_wchar& unit) const {
    // The cast narrows the mapped code to one unit, as the edit is in place.
    unit = static_cast<ky_wchar>(detail::FullwidthOf(unit));
}

bool ToFullwidthTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return detail::FullwidthOf(code); });
}

uint32_t ToHalfwidthTransform::Transform(uint32_t code) {
    return detail::HalfwidthOf(code);
}

void ToHalfwidthTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(detail::HalfwidthOf(unit));
}

bool ToHalfwidthTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return detail::HalfwidthOf(code); });
}

}  // namespace varnel

#include <varnel/transforms/case_transforms.h>

#include "chardata/character_mappings.h"

namespace varnel {

uint32_t ToUppercaseTransform::Transform(uint32_t code) {
    return detail::UppercaseOf(code);
}

void ToUppercaseTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(detail::UppercaseOf(unit));
}

bool ToUppercaseTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return detail::UppercaseOf(code); });
}

uint32_t ToLowercaseTransform::Transform(uint32_t code) {
    return detail::LowercaseOf(code);
}

void ToLowercaseTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(detail::LowercaseOf(unit));
}

bool ToLowercaseTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return detail::LowercaseOf(code); });
}

}  // namespace varnel

/*
 * Turns hiragana into katakana and back by the mapping functions of the character data, one unit
 * for one unit. Each class uses a single mapping for a lone code, a unit changed in place and a
 * whole buffer, so the three agree.
 */
#include <varnel/transforms/kana_transforms.h>

#include "chardata/character_mappings.h"

namespace varnel {

uint32_t ToKatakanaTransform::Transform(uint32_t code) {
    return detail::KatakanaOf(code);
}

void ToKatakanaTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(detail::KatakanaOf(unit));
}

bool ToKatakanaTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return detail::KatakanaOf(code); });
}

uint32_t ToHiraganaTransform::Transform(uint32_t code) {
    return detail::HiraganaOf(code);
}

void ToHiraganaTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(detail::HiraganaOf(unit));
}

bool ToHiraganaTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return detail::HiraganaOf(code); });
}

}  // namespace varnel

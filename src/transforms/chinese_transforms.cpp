/*
 * Maps ideographs between their simplified and traditional forms, one unit for one unit, through
 * two generated range tables. In each class the single-code, in-place and buffer-filling entry
 * points go through the same small helper, so their results agree. A character without a
 * counterpart comes out unchanged.
 */
#include <varnel/transforms/chinese_transforms.h>

#include "transforms/chinese_tables.h"

namespace varnel {
namespace {

inline uint32_t Through(const uint16_t* table, uint16_t base, int32_t length, uint32_t code) {
    // Wraps to a huge value when `code` lies below `base`; the test on the next line catches that
    // before `i` is used as an index.
    const uint32_t i = code - base;
    if (code < base || i >= static_cast<uint32_t>(length)) return code;
    const uint16_t mapped = table[i];
    return mapped == 0 ? code : mapped;
}

inline uint32_t SimplifiedOf(uint32_t code) {
    return Through(detail::gSimplifiedOf, detail::gSimplifiedOfBase, detail::gSimplifiedOfLength,
                   code);
}

inline uint32_t TraditionalOf(uint32_t code) {
    return Through(detail::gTraditionalOf, detail::gTraditionalOfBase, detail::gTraditionalOfLength,
                   code);
}

}  // namespace

uint32_t ToSimplifiedChineseTransform::Transform(uint32_t code) {
    return SimplifiedOf(code);
}

void ToSimplifiedChineseTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(SimplifiedOf(unit));
}

bool ToSimplifiedChineseTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return SimplifiedOf(code); });
}

uint32_t ToTraditionalChineseTransform::Transform(uint32_t code) {
    return TraditionalOf(code);
}

void ToTraditionalChineseTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(TraditionalOf(unit));
}

bool ToTraditionalChineseTransform::FillBuffer() {
    return FillWith([](uint32_t code) { return TraditionalOf(code); });
}

}  // namespace varnel

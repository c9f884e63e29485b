#include <varnel/transforms/case_transforms.h>

#include "chardata/character_mappings.h"

#if !defined(VARNEL_PORTABLE) && defined(__SSE2__)
#include <emmintrin.h>
#define VARNEL_CASE_SSE2_STEPS 1
#endif

namespace varnel {
namespace {

// Eight units of ASCII in one step: the letters from `first` to `first` + 25 move by `delta`
// (the case tables' ASCII rows, which the tests hold against the tables unit by unit). Blocks
// with any unit above ASCII are left to the tables.
bool AsciiCaseBlock(const ky_wchar* in, ky_wchar* out, ky_wchar first, int16_t delta) {
#if VARNEL_CASE_SSE2_STEPS
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, zero)) != 0xFFFF) return false;
    const __m128i offset = _mm_sub_epi16(v, _mm_set1_epi16(static_cast<short>(first)));
    const __m128i letter = _mm_cmpeq_epi16(_mm_subs_epu16(offset, _mm_set1_epi16(25)), zero);
    const __m128i moved = _mm_add_epi16(v, _mm_and_si128(letter, _mm_set1_epi16(delta)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), moved);
    return true;
#else
    (void)in;
    (void)out;
    (void)first;
    (void)delta;
    return false;
#endif
}

}  // namespace

uint32_t ToUppercaseTransform::Transform(uint32_t code) {
    return detail::UppercaseOf(code);
}

void ToUppercaseTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(detail::UppercaseOf(unit));
}

bool ToUppercaseTransform::FillBuffer() {
    return FillWithBlocks(
        [](uint32_t code) { return detail::UppercaseOf(code); },
        [](const ky_wchar* in, ky_wchar* out) { return AsciiCaseBlock(in, out, 'a', -32); });
}

uint32_t ToLowercaseTransform::Transform(uint32_t code) {
    return detail::LowercaseOf(code);
}

void ToLowercaseTransform::TransformChar(ky_wchar& unit) const {
    unit = static_cast<ky_wchar>(detail::LowercaseOf(unit));
}

bool ToLowercaseTransform::FillBuffer() {
    return FillWithBlocks(
        [](uint32_t code) { return detail::LowercaseOf(code); },
        [](const ky_wchar* in, ky_wchar* out) { return AsciiCaseBlock(in, out, 'A', 32); });
}

}  // namespace varnel

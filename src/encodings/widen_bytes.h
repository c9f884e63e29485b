// The SSE2 widening of 16 bytes to 16 units, for the decoders whose plain stretches are bytes
// that stand for the units of the same value.
#pragma once

#include <varnel/foundation/types.h>

#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>

namespace varnel {
namespace detail {

// Writes the 16 bytes of `bytes` as 16 units at `o`.
inline void StoreWidened(__m128i bytes, ky_wchar* o) {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(bytes, zero));
}

}  // namespace detail
}  // namespace varnel
#endif

// The transforms on real text against ICU's nearest equivalents.
#pragma once

namespace varnel_bench {

// Registers one row per transform and text: Varnel's transform read to the end of the text,
// and ICU's case mapping, normalizer or transliterator over the same text.
void RegisterTransforms();

}  // namespace varnel_bench

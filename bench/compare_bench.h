// The comparators on lines of real Japanese text against ICU's string comparison and a
// Japanese collator.
#pragma once

namespace varnel_bench {

// Registers the code-order and JIS-order rows: neighbouring lines compared pair by pair, and
// all lines sorted.
void RegisterCompare();

}  // namespace varnel_bench

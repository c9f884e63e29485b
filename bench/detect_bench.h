#pragma once

namespace varnel_bench {

// Registers detection rows: plain ASCII of 1, 16 and 256 MiB through Japanese detection, which
// decides only at the end (the cost must grow linearly), and real text of each language in each
// candidate encoding.
void RegisterDetect();

}  // namespace varnel_bench

// Python's html.unescape as a peer: Python runs in a child process, which inherits the
// benchmark's CPU, and reports the time of one call back.
#pragma once

#include <cstddef>
#include <string>

namespace varnel_bench {

// Registers `name`, timed by bench/unescape_time.py on the text file `html` (a name
// LoadText knows) and checked against the file `expected`; `bytes` is the input counted for
// the throughput. Not timed, with a note on standard error, when Python is missing or its
// result differs.
void RegisterPythonUnescape(const std::string& name, const std::string& html,
                            const std::string& expected, std::size_t bytes);

}  // namespace varnel_bench

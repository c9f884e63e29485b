// The benchmark's texts: translated messages of packaged message catalogs, one file of UTF-8
// per language, written by bench/texts.py into the directory named by VARNEL_BENCH_TEXTS.
#pragma once

#include <string>

namespace varnel_bench {

// The text of `language` as UTF-16 (read through iconv, not Varnel), or empty with a note on
// standard error when there is none.
std::u16string LoadText(const char* language);

}  // namespace varnel_bench

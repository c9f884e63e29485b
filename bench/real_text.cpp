/*
 * Reads one UTF-8 file whole and converts it to UTF-16 in a single iconv call. An unset directory
 * variable, a missing or empty file and invalid UTF-8 all print a note and return an empty string,
 * which callers must test for.
 */
#include "real_text.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace varnel_bench {

std::u16string LoadText(const char* language) {
    const char* dir = std::getenv("VARNEL_BENCH_TEXTS");
    if (dir == nullptr) {
        std::fprintf(stderr, "VARNEL_BENCH_TEXTS is not set: run the benchmark by bench/run\n");
        return {};
    }
    std::string path = std::string(dir) + "/" + language + ".txt";
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: no text\n", path.c_str());
        return {};
    }
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    // One unit per byte is enough: UTF-8 spends 1 to 3 bytes on a character of one unit and 4
    // bytes on one of two. The unused tail is cut off at the end.
    std::u16string text(bytes.size(), u'\0');
    char* in = bytes.data();
    std::size_t in_left = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    std::size_t out_left = text.size() * 2;
    std::size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) {
        std::fprintf(stderr, "%s: not UTF-8\n", path.c_str());
        return {};
    }
    text.resize(text.size() - out_left / 2);
    return text;
}

}  // namespace varnel_bench

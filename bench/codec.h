// One library's converter for one encoding, behind a common face so that the same text can
// be run through Varnel, iconv and ICU and the results compared. Every conversion writes into
// a buffer the caller owns and reuses: nothing is allocated or zero-filled per call.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace varnel_bench {

// What a converter does with input it cannot convert.
enum class OnProblem {
    kStop,     // the conversion fails (used to check that the libraries agree)
    kReplace,  // each library's default substitute goes in its place
};

class Codec {
  public:
    virtual ~Codec() = default;
    // Bytes of the encoding to UTF-16 in `out` (room for `capacity` units): the units
    // written, or -1 when the library rejects the input or it does not fit.
    virtual std::ptrdiff_t Decode(const char* in, std::size_t size, char16_t* out,
                                  std::size_t capacity) = 0;
    // UTF-16 to bytes of the encoding: the bytes written, or -1.
    virtual std::ptrdiff_t Encode(const char16_t* in, std::size_t size, char* out,
                                  std::size_t capacity) = 0;
};

// Room that any of the benchmarked encodings needs for a conversion of `size` input units.
inline std::size_t DecodeRoom(std::size_t bytes) {
    return bytes + 16;
}
inline std::size_t EncodeRoom(std::size_t units) {
    return units * 8 + 16;
}

// Whole conversions into strings, for checking results before anything is timed.
bool DecodeAll(Codec& codec, const std::string& bytes, std::u16string& text);
bool EncodeAll(Codec& codec, const std::u16string& text, std::string& bytes);

// Null when the library does not know the encoding (or has no name for it here).
std::unique_ptr<Codec> MakeIconvCodec(const char* name);
std::unique_ptr<Codec> MakeIcuCodec(const char* name, OnProblem on_problem);
// ICU's string functions between UTF-8 and UTF-16 (u_strFromUTF8, u_strToUTF8).
std::unique_ptr<Codec> MakeIcuStringCodec(OnProblem on_problem);
std::unique_ptr<Codec> MakeVarnelCodec(const char* name, OnProblem on_problem);

}  // namespace varnel_bench

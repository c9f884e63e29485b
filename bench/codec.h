// One library's converter for one encoding, behind a common face so that the same text can
// be run through Varnel, iconv and ICU and the results compared.
#pragma once

#include <memory>
#include <string>

namespace varnel_bench {

class Codec {
  public:
    virtual ~Codec() = default;
    // Bytes of the encoding to UTF-16; false when the library rejects the input.
    virtual bool Decode(const std::string& bytes, std::u16string& text) = 0;
    // UTF-16 to bytes of the encoding; false when a character cannot be encoded.
    virtual bool Encode(const std::u16string& text, std::string& bytes) = 0;
};

// Null when the library does not know the encoding (or has no name for it here).
std::unique_ptr<Codec> MakeIconvCodec(const char* name);
std::unique_ptr<Codec> MakeIcuCodec(const char* name);
std::unique_ptr<Codec> MakeVarnelCodec(const char* name);

}  // namespace varnel_bench

// glibc iconv, converting whole buffers strictly (no transliteration, no skipping). The same
// descriptor serves every conversion, reset to its initial state before each.
#include <iconv.h>

#include "codec.h"

namespace varnel_bench {
namespace {

// Owns both descriptors and closes them when destroyed. `decoder` must turn the named encoding
// into UTF-16LE and `encoder` the reverse, since the sizes below count two bytes per UTF-16 unit.
class IconvCodec final : public Codec {
  public:
    IconvCodec(iconv_t decoder, iconv_t encoder) : decoder_(decoder), encoder_(encoder) {}
    ~IconvCodec() override {
        iconv_close(decoder_);
        iconv_close(encoder_);
    }

    std::ptrdiff_t Decode(const char* in, std::size_t size, char16_t* out,
                          std::size_t capacity) override {
        std::ptrdiff_t bytes = Run(decoder_, in, size, reinterpret_cast<char*>(out), capacity * 2);
        // The failure test comes before the halving, because -1 / 2 is 0 in integer arithmetic and
        // would pass for an empty result; 10 bytes written give 5 units.
        return bytes < 0 ? -1 : bytes / 2;
    }

    std::ptrdiff_t Encode(const char16_t* in, std::size_t size, char* out,
                          std::size_t capacity) override {
        return Run(encoder_, reinterpret_cast<const char*>(in), size * 2, out, capacity);
    }

  private:
    static std::ptrdiff_t Run(iconv_t cd, const char* in, std::size_t in_size, char* out,
                              std::size_t out_size) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in_ptr = const_cast<char*>(in);
        char* out_ptr = out;
        std::size_t out_left = out_size;
        // Invalid input, a sequence cut off at the end and a full output buffer all make iconv
        // return -1, so the caller can't tell them apart.
        if (iconv(cd, &in_ptr, &in_size, &out_ptr, &out_left) == static_cast<std::size_t>(-1))
            return -1;
        // Stateful encodings owe a return to their initial shift state.
        if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1))
            return -1;
        return static_cast<std::ptrdiff_t>(out_size - out_left);
    }

    iconv_t decoder_;
    iconv_t encoder_;
};

}  // namespace

std::unique_ptr<Codec> MakeIconvCodec(const char* name) {
    if (name == nullptr) return nullptr;
    iconv_t decoder = iconv_open("UTF-16LE", name);
    if (decoder == reinterpret_cast<iconv_t>(-1)) return nullptr;
    iconv_t encoder = iconv_open(name, "UTF-16LE");
    if (encoder == reinterpret_cast<iconv_t>(-1)) {
        // No codec owns the decoder yet, so it has to be closed here.
        iconv_close(decoder);
        return nullptr;
    }
    return std::make_unique<IconvCodec>(decoder, encoder);
}

}  // namespace varnel_bench

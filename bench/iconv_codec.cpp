// glibc iconv, converting whole buffers strictly (no transliteration, no skipping).
#include <iconv.h>

#include "codec.h"

namespace varnel_bench {
namespace {

class IconvCodec final : public Codec {
  public:
    IconvCodec(iconv_t decoder, iconv_t encoder) : decoder_(decoder), encoder_(encoder) {}
    ~IconvCodec() override {
        iconv_close(decoder_);
        iconv_close(encoder_);
    }

    bool Decode(const std::string& bytes, std::u16string& text) override {
        text.resize(bytes.size() + 16);
        std::size_t produced = 0;
        if (!Run(decoder_, bytes.data(), bytes.size(), reinterpret_cast<char*>(text.data()),
                 text.size() * 2, produced)) {
            return false;
        }
        text.resize(produced / 2);
        return true;
    }

    bool Encode(const std::u16string& text, std::string& bytes) override {
        bytes.resize(text.size() * 8 + 16);
        std::size_t produced = 0;
        if (!Run(encoder_, reinterpret_cast<const char*>(text.data()), text.size() * 2,
                 bytes.data(), bytes.size(), produced)) {
            return false;
        }
        bytes.resize(produced);
        return true;
    }

  private:
    static bool Run(iconv_t cd, const char* in, std::size_t in_size, char* out,
                    std::size_t out_size, std::size_t& produced) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in_ptr = const_cast<char*>(in);
        char* out_ptr = out;
        std::size_t out_left = out_size;
        if (iconv(cd, &in_ptr, &in_size, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
            return false;
        }
        // Stateful encodings owe a return to their initial shift state.
        if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
            return false;
        }
        produced = out_size - out_left;
        return true;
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
        iconv_close(decoder);
        return nullptr;
    }
    return std::make_unique<IconvCodec>(decoder, encoder);
}

}  // namespace varnel_bench

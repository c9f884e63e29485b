// ICU's converters, stopping at the first problem instead of substituting.
#include "codec.h"

#ifdef VARNEL_BENCH_WITH_ICU
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#endif

namespace varnel_bench {

#ifdef VARNEL_BENCH_WITH_ICU
namespace {

class IcuCodec final : public Codec {
  public:
    explicit IcuCodec(UConverter* converter) : converter_(converter) {}
    ~IcuCodec() override { ucnv_close(converter_); }

    bool Decode(const std::string& bytes, std::u16string& text) override {
        ucnv_resetToUnicode(converter_);
        text.resize(bytes.size() + 16);
        UErrorCode status = U_ZERO_ERROR;
        const char* in = bytes.data();
        UChar* out = reinterpret_cast<UChar*>(text.data());
        UChar* out_start = out;
        ucnv_toUnicode(converter_, &out, out + text.size(), &in, in + bytes.size(), nullptr, true,
                       &status);
        if (U_FAILURE(status)) return false;
        text.resize(static_cast<std::size_t>(out - out_start));
        return true;
    }

    bool Encode(const std::u16string& text, std::string& bytes) override {
        ucnv_resetFromUnicode(converter_);
        bytes.resize(text.size() * 8 + 16);
        UErrorCode status = U_ZERO_ERROR;
        const UChar* in = reinterpret_cast<const UChar*>(text.data());
        char* out = bytes.data();
        ucnv_fromUnicode(converter_, &out, out + bytes.size(), &in, in + text.size(), nullptr, true,
                         &status);
        if (U_FAILURE(status)) return false;
        bytes.resize(static_cast<std::size_t>(out - bytes.data()));
        return true;
    }

  private:
    UConverter* converter_;
};

}  // namespace

std::unique_ptr<Codec> MakeIcuCodec(const char* name) {
    if (name == nullptr) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status)) return nullptr;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        return nullptr;
    }
    return std::make_unique<IcuCodec>(converter);
}

#else

std::unique_ptr<Codec> MakeIcuCodec(const char*) {
    return nullptr;
}

#endif

}  // namespace varnel_bench

// ICU's converters, and its string functions for UTF-8. Strict converters stop at the first
// problem; replacing ones keep ICU's default substitution. A converter serves every
// conversion, reset before each.
#include "codec.h"

#ifdef VARNEL_BENCH_WITH_ICU
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <climits>
#endif

namespace varnel_bench {

#ifdef VARNEL_BENCH_WITH_ICU
namespace {

// Owns one converter. ICU keeps separate state for the two directions, so Decode resets only the
// to-Unicode side and Encode only the from-Unicode side.
class IcuCodec final : public Codec {
  public:
    explicit IcuCodec(UConverter* converter) : converter_(converter) {}
    ~IcuCodec() override { ucnv_close(converter_); }

    std::ptrdiff_t Decode(const char* in, std::size_t size, char16_t* out,
                          std::size_t capacity) override {
        ucnv_resetToUnicode(converter_);
        UErrorCode status = U_ZERO_ERROR;
        UChar* target = reinterpret_cast<UChar*>(out);
        // The whole input arrives in one call, so flush is true: a sequence cut off at the end is
        // then treated as a problem instead of being held back for a next call. ICU advances
        // `target` as it writes, and the distance it moved is the result in units.
        ucnv_toUnicode(converter_, &target, target + capacity, &in, in + size, nullptr, true,
                       &status);
        if (U_FAILURE(status)) return -1;
        return target - reinterpret_cast<UChar*>(out);
    }

    std::ptrdiff_t Encode(const char16_t* in, std::size_t size, char* out,
                          std::size_t capacity) override {
        ucnv_resetFromUnicode(converter_);
        UErrorCode status = U_ZERO_ERROR;
        const UChar* source = reinterpret_cast<const UChar*>(in);
        char* target = out;
        ucnv_fromUnicode(converter_, &target, target + capacity, &source, source + size, nullptr,
                         true, &status);
        if (U_FAILURE(status)) return -1;
        return target - out;
    }

  private:
    UConverter* converter_;
};

// Handles UTF-8 through ICU's one-shot string functions. Only the choice between stopping and
// replacing is kept between calls, so there is nothing to reset.
class IcuStringCodec final : public Codec {
  public:
    explicit IcuStringCodec(OnProblem on_problem) : replace_(on_problem == OnProblem::kReplace) {}

    std::ptrdiff_t Decode(const char* in, std::size_t size, char16_t* out,
                          std::size_t capacity) override {
        // ICU takes these lengths as int32_t, so anything larger is refused before the casts below
        // could change it.
        if (size > INT32_MAX || capacity > INT32_MAX) return -1;
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        UChar* dest = reinterpret_cast<UChar*>(out);
        auto in_size = static_cast<int32_t>(size);
        auto room = static_cast<int32_t>(capacity);
        if (replace_) {
            u_strFromUTF8WithSub(dest, room, &length, in, in_size, 0xFFFD, nullptr, &status);
        } else {
            u_strFromUTF8(dest, room, &length, in, in_size, &status);
        }
        // When the result exactly fills the buffer, ICU has no room for a terminating null and
        // sets only a warning, so the length is still returned. A result that needs more room is a
        // failure and gives -1, even though `length` then holds the size needed.
        return U_FAILURE(status) ? -1 : length;
    }

    std::ptrdiff_t Encode(const char16_t* in, std::size_t size, char* out,
                          std::size_t capacity) override {
        if (size > INT32_MAX || capacity > INT32_MAX) return -1;
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        const UChar* src = reinterpret_cast<const UChar*>(in);
        auto in_size = static_cast<int32_t>(size);
        auto room = static_cast<int32_t>(capacity);
        if (replace_) {
            u_strToUTF8WithSub(out, room, &length, src, in_size, 0xFFFD, nullptr, &status);
        } else {
            u_strToUTF8(out, room, &length, src, in_size, &status);
        }
        return U_FAILURE(status) ? -1 : length;
    }

  private:
    bool replace_;
};

}  // namespace

std::unique_ptr<Codec> MakeIcuCodec(const char* name, OnProblem on_problem) {
    // ucnv_open takes a null name as a request for the default converter, so null is turned away
    // first.
    if (name == nullptr) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status)) return nullptr;
    // A new converter substitutes by default, so only kStop needs callbacks. ICU functions do
    // nothing once `status` holds a failure, so the single check afterwards covers both calls.
    if (on_problem == OnProblem::kStop) {
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    }
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        return nullptr;
    }
    return std::make_unique<IcuCodec>(converter);
}

std::unique_ptr<Codec> MakeIcuStringCodec(OnProblem on_problem) {
    return std::make_unique<IcuStringCodec>(on_problem);
}

#else

// Without ICU in the build both factories still exist and return null, so callers can link and
// test for it.
std::unique_ptr<Codec> MakeIcuCodec(const char*, OnProblem) {
    return nullptr;
}

std::unique_ptr<Codec> MakeIcuStringCodec(OnProblem) {
    return nullptr;
}

#endif

}  // namespace varnel_bench

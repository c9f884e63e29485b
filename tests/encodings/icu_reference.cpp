/*
 * Converts whole buffers between bytes and UTF-16 units with ICU converters when
 * VARNEL_TEST_WITH_ICU is set; otherwise the same functions are built as stubs that answer false
 * or nothing. The name check and both conversions get their converter from one cache, and each
 * conversion resets it before use. An unknown name and a failed conversion both come back as an
 * empty optional, so a caller that must tell them apart asks IcuKnows first.
 */
#include "icu_reference.h"

#if VARNEL_TEST_WITH_ICU
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <map>
#include <memory>
#include <string>
#endif

namespace varnel {
namespace test {

#if VARNEL_TEST_WITH_ICU
namespace {

struct CloseConverter {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// One converter per name, stopping at the first problem in either direction and never
// using ICU's fallback (best-fit) mappings.
UConverter* Converter(const char* name) {
    // The map owns the converters until the program exits, and nothing is erased, so the raw
    // pointers handed out stay valid. There is no lock: calls must come from one thread at a time.
    static std::map<std::string, std::unique_ptr<UConverter, CloseConverter>> open;
    auto found = open.find(name);
    if (found != open.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &status);
    if (U_FAILURE(status)) c = nullptr;
    if (c != nullptr) {
        ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFallback(c, false);
    }
    // A null pointer is stored too, so an unknown name is opened once and afterwards answered from
    // the map.
    return open.emplace(name, c).first->second.get();
}

}  // namespace

bool HaveIcu() {
    return true;
}

bool IcuKnows(const char* converter) {
    return Converter(converter) != nullptr;
}

std::optional<std::vector<ky_wchar>> IcuDecode(const char* converter,
                                               const std::vector<unsigned char>& bytes) {
    UConverter* c = Converter(converter);
    if (c == nullptr) return std::nullopt;
    ucnv_reset(c);
    std::vector<UChar> units(bytes.size() * 2 + 4);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c, units.data(), static_cast<int32_t>(units.size()),
                                    reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<int32_t>(bytes.size()), &status);
    // Too small a buffer counts as a failure here, while a result that fills it exactly only sets
    // a missing-terminator warning, which U_FAILURE lets pass.
    if (U_FAILURE(status)) return std::nullopt;
    return std::vector<ky_wchar>(units.begin(), units.begin() + n);
}

std::optional<std::vector<unsigned char>> IcuEncode(const char* converter,
                                                    const std::vector<ky_wchar>& units) {
    UConverter* c = Converter(converter);
    if (c == nullptr) return std::nullopt;
    ucnv_reset(c);
    // Eight bytes per unit plus eight: 3 units get 32 bytes, and empty input still gets a nonempty
    // buffer.
    std::vector<char> bytes(units.size() * 8 + 8);
    const std::vector<UChar> in(units.begin(), units.end());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      in.data(), static_cast<int32_t>(in.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + n);
}

#else

bool HaveIcu() {
    return false;
}

bool IcuKnows(const char*) {
    return false;
}

std::optional<std::vector<ky_wchar>> IcuDecode(const char*, const std::vector<unsigned char>&) {
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> IcuEncode(const char*, const std::vector<ky_wchar>&) {
    return std::nullopt;
}

#endif

}  // namespace test
}  // namespace varnel

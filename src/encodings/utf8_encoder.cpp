#include <varnel/encodings/utf8_encoder.h>

namespace varnel {
namespace {

constexpr std::ptrdiff_t kRoom = 6;
constexpr unsigned char kLeadMark[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

bool IsHighSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

int32_t LengthOf(uint32_t v) {
    if (v < 0x80) return 1;
    if (v < 0x800) return 2;
    if (v < 0x10000) return 3;
    if (v < 0x200000) return 4;
    if (v < 0x4000000) return 5;
    return 6;
}

void Write(uint32_t v, int32_t length, unsigned char*& out) {
    if (length == 1) {
        *out++ = static_cast<unsigned char>(v);
        return;
    }
    for (int32_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (v & 0x3F));
        v >>= 6;
    }
    out[0] = static_cast<unsigned char>(kLeadMark[length] | v);
    out += length;
}

}  // namespace

UTF8Encoder::UTF8Encoder(bool supplementary) : supplementary_(supplementary) {}

UTF8Encoder::~UTF8Encoder() = default;

int32_t UTF8Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t budget) {
    for (;;) {
        if (pendingHigh_ == 0 && budget == EncodeBudget::kUnlimited) {
            while (in != inEnd && outEnd - out >= kRoom && *in < 0x80)
                *out++ = static_cast<unsigned char>(*in++);
        }
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kRoom) return kOutputFull;
        const ky_wchar unit = *in;
        if (pendingHigh_ != 0) {
            if (IsLowSurrogate(unit)) {
                const uint32_t value = (pendingHigh_ - 0xD800u) * 1024 + (unit - 0xDC00u) + 0x10000;
                if (!budget_.Spend(budget, 4)) return kBudgetExhausted;
                ++in;
                pendingHigh_ = 0;
                Write(value, 4, out);
                continue;
            }
            // Unpaired: the high surrogate as a unit of its own, then `unit` as usual (which
            // may itself be a high surrogate waiting for a partner).
            if (!budget_.Spend(budget, 3)) return kBudgetExhausted;
            Write(pendingHigh_, 3, out);
            pendingHigh_ = 0;
        }
        if (supplementary_ && IsHighSurrogate(unit)) {
            ++in;
            pendingHigh_ = unit;
            continue;
        }
        const int32_t length = LengthOf(unit);
        if (!budget_.Spend(budget, length)) return kBudgetExhausted;
        ++in;
        Write(unit, length, out);
    }
}

int32_t UTF8Encoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    if (pendingHigh_ == 0) return kFinished;
    if (outEnd - out < 3) return kOutputFull;
    Write(pendingHigh_, 3, out);
    pendingHigh_ = 0;
    return kFinished;
}

void UTF8Encoder::Reset() {
    pendingHigh_ = 0;
    budget_.Reset();
}

}  // namespace varnel

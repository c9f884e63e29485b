#include <varnel/encodings/utf8_encoder.h>

#include "encodings/surrogates.h"
#include "encodings/utf8_byte_classes.h"

namespace varnel {
namespace {

// Room every step is sure to have: the longest form (six bytes; an unpaired high surrogate
// and the unit after it take at most three each, written one step apart).
constexpr std::ptrdiff_t kStepRoom = 6;

int32_t LengthOf(uint32_t value) {
    if (value < 0x80) return 1;
    if (value < 0x800) return 2;
    if (value < 0x10000) return 3;
    if (value < 0x200000) return 4;
    if (value < 0x4000000) return 5;
    return 6;
}

void Write(uint32_t value, int32_t length, unsigned char*& out) {
    if (length == 1) {
        *out++ = static_cast<unsigned char>(value);
        return;
    }
    for (int32_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (value & 0x3F));
        value >>= 6;
    }
    out[0] = static_cast<unsigned char>(detail::kUTF8LeadMark[length] | value);
    out += length;
}

}  // namespace

UTF8Encoder::UTF8Encoder(bool supplementary) : supplementary_(supplementary) {}

int32_t UTF8Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t budget) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        if (pendingHigh_ == 0 && budget == EncodeBudget::kUnlimited) {
            EncodeRun(in, inEnd, out, outEnd);
            if (in == inEnd || outEnd - out < kStepRoom) continue;
        }

        uint32_t value = *in;
        if (pendingHigh_ != 0) {
            if (!detail::IsLowSurrogate(value)) {
                // Unpaired: the high surrogate goes out alone, and this unit waits for the
                // next step.
                if (!budget_.Spend(budget, 3)) return kBudgetExhausted;
                Write(pendingHigh_, 3, out);
                pendingHigh_ = 0;
                continue;
            }
            value = detail::CombineSurrogates(pendingHigh_, value);
            if (!budget_.Spend(budget, 4)) return kBudgetExhausted;
            ++in;
            pendingHigh_ = 0;
            Write(value, 4, out);
            continue;
        }
        if (supplementary_ && detail::IsHighSurrogate(value)) {
            pendingHigh_ = static_cast<ky_wchar>(value);
            ++in;
            continue;
        }
        const int32_t length = LengthOf(value);
        if (!budget_.Spend(budget, length)) return kBudgetExhausted;
        ++in;
        Write(value, length, out);
    }
}

// The same bytes as the step-by-step path; a high surrogate is taken only together with the
// low surrogate after it, so nothing is left pending here.
void UTF8Encoder::EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd) const {
    const ky_wchar* p = in;
    unsigned char* o = out;
    while (p != inEnd && outEnd - o >= kStepRoom) {
        const uint32_t unit = *p;
        if (unit < 0x80) {
            *o++ = static_cast<unsigned char>(unit);
            ++p;
            continue;
        }
        if (unit < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
            o[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            o += 2;
            ++p;
            continue;
        }
        if (supplementary_ && detail::IsHighSurrogate(unit)) {
            if (inEnd - p < 2 || !detail::IsLowSurrogate(p[1])) break;
            const uint32_t code = detail::CombineSurrogates(unit, p[1]);
            o[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
            o[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            o[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
            o += 4;
            p += 2;
            continue;
        }
        o[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        o += 3;
        ++p;
    }
    in = p;
    out = o;
}

int32_t UTF8Encoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    if (pendingHigh_ == 0) return kFinished;
    if (budget_.Exhausted()) {
        pendingHigh_ = 0;
        return kFinished;
    }
    if (outEnd - out < 3) return kOutputFull;
    Write(pendingHigh_, 3, out);
    pendingHigh_ = 0;
    return kFinished;
}

void UTF8Encoder::Reset() {
    budget_.Reset();
    pendingHigh_ = 0;
}

}  // namespace varnel

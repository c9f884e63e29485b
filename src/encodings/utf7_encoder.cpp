#include <varnel/encodings/utf7_encoder.h>

#include "encodings/utf7_tables.h"

namespace varnel {
namespace {

bool IsBase64Character(ky_wchar unit) {
    return unit < 0x80 && detail::UTF7Base64Value(static_cast<unsigned char>(unit)) >= 0;
}

}  // namespace

UTF7Encoder::UTF7Encoder(bool optionalDirect, bool explicitMinus)
    : explicitMinus_(explicitMinus),
      mustEncode_(optionalDirect ? detail::kUTF7Tables.mustEncodeWithOptional.data()
                                 : detail::kUTF7Tables.mustEncode.data()) {}

void UTF7Encoder::FlushBits(unsigned char*& out) {
    while (bitCount_ > 0) {
        *out++ = static_cast<unsigned char>(detail::kUTF7Base64Alphabet[bits_ >> 26]);
        bits_ <<= 6;
        bitCount_ = bitCount_ > 6 ? bitCount_ - 6 : 0;
    }
    bits_ = 0;
}

int32_t UTF7Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t /*budget*/) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 7) return kOutputFull;
        const ky_wchar unit = *in++;
        if (unit >= 0x80 || mustEncode_[unit]) {
            if (!inRun_) {
                *out++ = '+';
                if (unit == u'+') {
                    *out++ = '-';
                    continue;
                }
                inRun_ = true;
            }
            bits_ |= static_cast<uint32_t>(unit) << (16 - bitCount_);
            bitCount_ += 16;
            while (bitCount_ >= 6) {
                *out++ = static_cast<unsigned char>(detail::kUTF7Base64Alphabet[bits_ >> 26]);
                bits_ <<= 6;
                bitCount_ -= 6;
            }
            continue;
        }
        if (inRun_) {
            FlushBits(out);
            if (explicitMinus_ || IsBase64Character(unit) || unit == u'-') *out++ = '-';
            inRun_ = false;
        }
        *out++ = static_cast<unsigned char>(unit);
    }
}

int32_t UTF7Encoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    if (outEnd - out <= 4) return kOutputFull;
    if (inRun_) {
        FlushBits(out);
        if (explicitMinus_) *out++ = '-';
        inRun_ = false;
    }
    return kFinished;
}

int32_t UTF7Encoder::ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) {
    if (outEnd - out <= 4) return kOutputFull;
    if (inRun_) {
        FlushBits(out);
        *out++ = '-';
        inRun_ = false;
    }
    return kFinished;
}

void UTF7Encoder::Reset() {
    bits_ = 0;
    bitCount_ = 0;
    inRun_ = false;
    budget_.Reset();
}

}  // namespace varnel

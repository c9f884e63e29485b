#include <varnel/encodings/utf7_decoder.h>

#include "encodings/utf7_tables.h"

namespace varnel {

bool UTF7Decoder::CloseRun() {
    inBase64_ = false;
    // Fewer than 16 bits are ever left pending, so there is no whole unit to write here.
    if (!unitProduced_ || bits_ != 0) {
        Reset();
        return false;
    }
    bits_ = 0;
    bitCount_ = 0;
    return true;
}

int32_t UTF7Decoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 4) return kOutputFull;
        const unsigned char byte = *in;
        if (inBase64_) {
            const int value = detail::UTF7Base64Value(byte);
            if (value >= 0) {
                ++in;
                bits_ |= static_cast<uint32_t>(value) << (26 - bitCount_);
                bitCount_ += 6;
                justShifted_ = false;
                if (bitCount_ >= 16) {
                    *out++ = static_cast<ky_wchar>(bits_ >> 16);
                    bits_ <<= 16;
                    bitCount_ -= 16;
                    unitProduced_ = true;
                }
                continue;
            }
            if (byte == '-') {
                ++in;
                if (justShifted_) {
                    inBase64_ = false;
                    justShifted_ = false;
                    *out++ = u'+';
                    continue;
                }
                if (!CloseRun()) return kIllegalByteSequence;
                continue;
            }
            // The byte that closed the run is read again in direct mode, whether or not the run
            // was well formed.
            if (!CloseRun()) return kIllegalByteSequence;
        }
        ++in;
        if (byte == '+') {
            inBase64_ = true;
            justShifted_ = true;
            unitProduced_ = false;
            continue;
        }
        if (byte > 0x7F) {
            Reset();
            return kIllegalByteSequence;
        }
        *out++ = byte;
    }
}

int32_t UTF7Decoder::Finish(ky_wchar*& out, ky_wchar* outEnd) {
    if (outEnd - out < 2) return kOutputFull;
    if (!inBase64_) return kFinished;
    return CloseRun() ? kFinished : kIllegalByteSequence;
}

void UTF7Decoder::Reset() {
    inBase64_ = false;
    justShifted_ = false;
    unitProduced_ = false;
    bits_ = 0;
    bitCount_ = 0;
}

}  // namespace varnel

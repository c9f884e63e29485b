#include <varnel/encodings/ucs2_decoder.h>

#include <algorithm>

namespace varnel {

UCS2Decoder::UCS2Decoder(bool bigEndian) : defaultBigEndian_(bigEndian), bigEndian_(bigEndian) {}

UCS2Decoder::~UCS2Decoder() = default;

int32_t UCS2Decoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (!hasPending_ && !checkMark_) {
            // Whole pairs, no mark to look for: straight through.
            const std::ptrdiff_t pairs = std::min((inEnd - in) / 2, outEnd - out);
            const unsigned char* stop = in + 2 * pairs;
            if (bigEndian_) {
                for (; in != stop; in += 2)
                    *out++ = static_cast<ky_wchar>(in[0] << 8 | in[1]);
            } else {
                for (; in != stop; in += 2)
                    *out++ = static_cast<ky_wchar>(in[1] << 8 | in[0]);
            }
        }
        if (in == inEnd) return kInputExhausted;
        if (out == outEnd) return kOutputFull;
        const unsigned char byte = *in++;
        if (!hasPending_) {
            pending_ = byte;
            hasPending_ = true;
            continue;
        }
        hasPending_ = false;
        if (checkMark_) {
            checkMark_ = false;
            if (pending_ == 0xFE && byte == 0xFF) {
                bigEndian_ = true;
                continue;
            }
            if (pending_ == 0xFF && byte == 0xFE) {
                bigEndian_ = false;
                continue;
            }
        }
        *out++ = static_cast<ky_wchar>(bigEndian_ ? pending_ << 8 | byte : byte << 8 | pending_);
    }
}

int32_t UCS2Decoder::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

void UCS2Decoder::Reset() {
    hasPending_ = false;
    pending_ = 0;
    bigEndian_ = defaultBigEndian_;
    checkMark_ = true;
}

}  // namespace varnel

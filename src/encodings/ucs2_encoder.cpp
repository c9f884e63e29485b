#include <varnel/encodings/ucs2_encoder.h>

namespace varnel {

UCS2Encoder::UCS2Encoder(bool bigEndian) : bigEndian_(bigEndian) {}

UCS2Encoder::~UCS2Encoder() = default;

int32_t UCS2Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t budget) {
    const int hi = bigEndian_ ? 0 : 1;
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 2) return kOutputFull;
        if (!budget_.Spend(budget, 2)) return kBudgetExhausted;
        const ky_wchar unit = *in++;
        out[hi] = static_cast<unsigned char>(unit >> 8);
        out[1 - hi] = static_cast<unsigned char>(unit);
        out += 2;
    }
}

int32_t UCS2Encoder::Finish(unsigned char*&, unsigned char*) {
    return kFinished;
}

void UCS2Encoder::Reset() {
    budget_.Reset();
}

}  // namespace varnel

#include <varnel/encodings/ucs2_encoder.h>

namespace varnel {

UCS2Encoder::UCS2Encoder(bool bigEndian) : bigEndian_(bigEndian) {}

void UCS2Encoder::Write(ky_wchar unit, unsigned char*& out) const {
    const auto high = static_cast<unsigned char>(unit >> 8);
    const auto low = static_cast<unsigned char>(unit & 0xFF);
    out[0] = bigEndian_ ? high : low;
    out[1] = bigEndian_ ? low : high;
    out += 2;
}

int32_t UCS2Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t budget) {
    if (budget == EncodeBudget::kUnlimited) {
        std::ptrdiff_t units = inEnd - in;
        if ((outEnd - out) / 2 < units) units = (outEnd - out) / 2;
        const ky_wchar* const stop = in + units;
        while (in != stop)
            Write(*in++, out);
    }
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 2) return kOutputFull;
        if (!budget_.Spend(budget, 2)) return kBudgetExhausted;
        Write(*in++, out);
    }
}

int32_t UCS2Encoder::Finish(unsigned char*&, unsigned char*) {
    return kFinished;
}

void UCS2Encoder::Reset() {
    budget_.Reset();
}

}  // namespace varnel

/*
 * Writes each unit as two bytes in the order fixed at construction, adding no byte order mark and
 * letting surrogates through. Without a budget, EncodeRun does the bulk of the work; with one,
 * units are written singly so that each can be charged.
 */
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
    // Afterwards either the input is used up or fewer than two bytes of room remain, so the loop
    // below only has to name the reason.
    if (budget == EncodeBudget::kUnlimited) EncodeRun(in, inEnd, out, outEnd);
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 2) return kOutputFull;
        // Charged before the unit is read, so a refused unit stays in the input for the next call.
        if (!budget_.Spend(budget, 2)) return kBudgetExhausted;
        Write(*in++, out);
    }
}

// Local pointers: stores through the byte pointer could otherwise alias the caller's pointers
// and force a reload of both on every unit.
void UCS2Encoder::EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd) const {
    // Takes the smaller of the units left and the whole pairs of room: five units with seven bytes
    // free write three units and leave one byte unused.
    std::ptrdiff_t units = inEnd - in;
    if ((outEnd - out) / 2 < units) units = (outEnd - out) / 2;
    const ky_wchar* p = in;
    unsigned char* o = out;
    const ky_wchar* const stop = p + units;
    if (bigEndian_) {
        for (; p != stop; ++p, o += 2) {
            o[0] = static_cast<unsigned char>(*p >> 8);
            o[1] = static_cast<unsigned char>(*p & 0xFF);
        }
    } else {
        for (; p != stop; ++p, o += 2) {
            o[0] = static_cast<unsigned char>(*p & 0xFF);
            o[1] = static_cast<unsigned char>(*p >> 8);
        }
    }
    in = p;
    out = o;
}

// No unit is ever held back between calls, so there is nothing to write here.
int32_t UCS2Encoder::Finish(unsigned char*&, unsigned char*) {
    return kFinished;
}

void UCS2Encoder::Reset() {
    budget_.Reset();
}

}  // namespace varnel

#include <varnel/encodings/java_encoder.h>

namespace varnel {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The letter of a control written as a backslash escape, or 0 for none.
unsigned char EscapeLetter(uint32_t code) {
    switch (code) {
        case 0x08:
            return 'b';
        case 0x09:
            return 't';
        case 0x0C:
            return 'f';
        default:
            return 0;
    }
}

}  // namespace

int32_t JavaEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t budget) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 6) return kOutputFull;
        const uint32_t code = parent_.FromUnicode20(*in) & 0xFFFF;
        if (const unsigned char letter = EscapeLetter(code); letter != 0) {
            if (!budget_.Spend(budget, 2)) return kBudgetExhausted;
            *out++ = '\\';
            *out++ = letter;
        } else if (code > 0x7E) {
            if (!budget_.Spend(budget, 6)) return kBudgetExhausted;
            *out++ = '\\';
            *out++ = 'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                *out++ = static_cast<unsigned char>(kHexDigits[(code >> shift) & 0xF]);
        } else {
            if (!budget_.Spend(budget, 1)) return kBudgetExhausted;
            *out++ = static_cast<unsigned char>(code);
        }
        ++in;
    }
}

int32_t JavaEncoder::Finish(unsigned char*& /*out*/, unsigned char* /*outEnd*/) {
    return kFinished;
}

void JavaEncoder::Reset() {
    budget_.Reset();
}

}  // namespace varnel

#include <varnel/encodings/java_encoder.h>

#include <cstring>

namespace varnel {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Room the unit-by-unit step wants before each unit: the longest form, "\\uXXXX".
constexpr std::ptrdiff_t kStepRoom = 6;

struct HexPairs {
    char pair[256][2];
};

// The two upper-case digits of each byte value.
constexpr HexPairs MakeHexPairs() {
    HexPairs pairs{};
    for (int b = 0; b < 256; ++b) {
        pairs.pair[b][0] = kHexDigits[b >> 4];
        pairs.pair[b][1] = kHexDigits[b & 15];
    }
    return pairs;
}

constexpr HexPairs kHexPairs = MakeHexPairs();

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

void JavaEncoder::EncodeUnlimited(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                                  const unsigned char* outEnd) {
    const ky_wchar* p = in;
    unsigned char* o = out;
    while (p != inEnd && outEnd - o >= kStepRoom) {
        const ky_wchar code = *p++;
        if (code > 0x7E) {
            o[0] = '\\';
            o[1] = 'u';
            std::memcpy(o + 2, kHexPairs.pair[code >> 8], 2);
            std::memcpy(o + 4, kHexPairs.pair[code & 0xFF], 2);
            o += 6;
            continue;
        }
        if (const unsigned char letter = EscapeLetter(code); letter != 0) {
            o[0] = '\\';
            o[1] = letter;
            o += 2;
            continue;
        }
        *o++ = static_cast<unsigned char>(code);
    }
    in = p;
    out = o;
}

int32_t JavaEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t budget) {
    // Without a budget and over Unicode 2.0 itself, the units are written as they come.
    if (identity_ && budget == EncodeBudget::kUnlimited) EncodeUnlimited(in, inEnd, out, outEnd);
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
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

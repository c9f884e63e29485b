#include <varnel/encodings/java_decoder.h>

#include <array>

#include "encodings/vector_steps.h"
#include "encodings/widen_bytes.h"

namespace varnel {
namespace {

// Room the byte-by-byte step wants before each byte; the faster steps keep to it.
constexpr std::ptrdiff_t kStepRoom = 2;

constexpr int HexValue(unsigned char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

constexpr std::array<int8_t, 256> MakeHexValues() {
    std::array<int8_t, 256> values{};
    for (int b = 0; b < 256; ++b)
        values[b] = static_cast<int8_t>(HexValue(static_cast<unsigned char>(b)));
    return values;
}

// The value of each byte as a hexadecimal digit, or -1, so that four digits are tested at once.
constexpr std::array<int8_t, 256> kHexValues = MakeHexValues();

#if defined(VARNEL_SSE2_STEPS)
constexpr std::ptrdiff_t kPlainBlock = 16;

// Widens the 16 bytes at `p` into `o` (units past the plain ones are scratch inside the room)
// and returns how many of them, from the first, come before a backslash.
inline int WidenPlain(const unsigned char* p, ky_wchar* o) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    detail::StoreWidened(bytes, o);
    const unsigned stops =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    return stops == 0 ? 16 : __builtin_ctz(stops);
}
#else
constexpr std::ptrdiff_t kPlainBlock = 8;

inline int WidenPlain(const unsigned char* p, ky_wchar* o) {
    int count = 0;
    while (count < kPlainBlock && p[count] != '\\') {
        o[count] = p[count];
        ++count;
    }
    return count;
}
#endif

// The unit of a single-character escape after a backslash, or 0 for none.
ky_wchar ControlEscape(unsigned char byte) {
    switch (byte) {
        case 'b':
            return 0x08;
        case 'f':
            return 0x0C;
        case 'n':
            return 0x0A;
        case 'r':
            return 0x0D;
        case 't':
            return 0x09;
        default:
            return 0;
    }
}

}  // namespace

ky_wchar JavaDecoder::Converted() const {
    return static_cast<ky_wchar>(parent_.ToUnicode20(value_));
}

void JavaDecoder::DecodePlain(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                              const ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    // A block writes at most 16 units, an escape one: with this much room every byte still has
    // the room of the byte-by-byte step.
    while (inEnd - p >= kPlainBlock && outEnd - o >= kPlainBlock - 1 + kStepRoom) {
        if (*p != '\\') {
            const int plain = WidenPlain(p, o);
            p += plain;
            o += plain;
            continue;
        }
        if (p[1] != 'u') {
            const ky_wchar control = ControlEscape(p[1]);
            *o++ = control != 0 ? control : p[1];
            p += 2;
            continue;
        }
        const int32_t a = kHexValues[p[2]];
        const int32_t b = kHexValues[p[3]];
        const int32_t c = kHexValues[p[4]];
        const int32_t d = kHexValues[p[5]];
        // A short or malformed escape: the byte-by-byte step decides what it gives.
        if ((a | b | c | d) < 0) break;
        const auto value = static_cast<uint16_t>(a << 12 | b << 8 | c << 4 | d);
        *o++ = identity_ ? value : static_cast<ky_wchar>(parent_.ToUnicode20(value));
        p += 6;
    }
    in = p;
    out = o;
}

int32_t JavaDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (state_ == kPlain) DecodePlain(in, inEnd, out, outEnd);
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        const unsigned char byte = *in++;
        switch (state_) {
            case kPlain:
                if (byte == '\\')
                    state_ = kAfterBackslash;
                else
                    *out++ = byte;
                break;
            case kAfterBackslash:
                if (byte == 'u') {
                    state_ = kAfterU;
                    break;
                }
                if (const ky_wchar control = ControlEscape(byte); control != 0)
                    *out++ = control;
                else
                    *out++ = byte;
                state_ = kPlain;
                break;
            case kAfterU:
                if (const int digit = HexValue(byte); digit >= 0) {
                    value_ = static_cast<uint16_t>(digit);
                    state_ = kOneDigit;
                    break;
                }
                *out++ = byte;
                state_ = kPlain;
                break;
            case kOneDigit:
            case kTwoDigits:
            case kThreeDigits:
                if (const int digit = HexValue(byte); digit >= 0) {
                    value_ = static_cast<uint16_t>(value_ * 16 + digit);
                    if (state_ == kThreeDigits) {
                        *out++ = Converted();
                        state_ = kPlain;
                    } else {
                        state_ = static_cast<State>(state_ + 1);
                    }
                    break;
                }
                *out++ = Converted();
                *out++ = byte;
                state_ = kPlain;
                break;
        }
    }
}

int32_t JavaDecoder::Finish(ky_wchar*& out, ky_wchar* outEnd) {
    if (state_ == kPlain) return kFinished;
    // At most two units: "\u" written back as itself.
    if (outEnd - out < 2) return kOutputFull;
    switch (state_) {
        case kAfterBackslash:
            *out++ = u'\\';
            break;
        case kAfterU:
            *out++ = u'\\';
            *out++ = u'u';
            break;
        default:
            *out++ = Converted();
            break;
    }
    state_ = kPlain;
    return kFinished;
}

void JavaDecoder::Reset() {
    state_ = kPlain;
    value_ = 0;
}

}  // namespace varnel

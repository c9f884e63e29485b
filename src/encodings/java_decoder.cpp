#include <varnel/encodings/java_decoder.h>

namespace varnel {
namespace {

int HexValue(unsigned char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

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

int32_t JavaDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 2) return kOutputFull;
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

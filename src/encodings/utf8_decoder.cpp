#include <varnel/encodings/utf8_decoder.h>

#include <array>

namespace varnel {
namespace {

constexpr uint8_t kContinuation = 9;

// 0: a character by itself; 1-5: a lead with that many continuation bytes; 9: continuation.
constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> classes{};
    for (int b = 0x80; b < 0xC0; ++b)
        classes[b] = kContinuation;
    for (int b = 0xC0; b < 0xE0; ++b)
        classes[b] = 1;
    for (int b = 0xE0; b < 0xF0; ++b)
        classes[b] = 2;
    for (int b = 0xF0; b < 0xF8; ++b)
        classes[b] = 3;
    for (int b = 0xF8; b < 0xFC; ++b)
        classes[b] = 4;
    for (int b = 0xFC; b < 0x100; ++b)
        classes[b] = 5;
    return classes;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();
constexpr uint8_t kValueMask[6] = {0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
// The smallest value that needs a sequence with that many continuation bytes.
constexpr uint32_t kShortest[6] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
constexpr std::ptrdiff_t kRoom = 2;

}  // namespace

UTF8Decoder::UTF8Decoder(bool supplementary) : supplementary_(supplementary) {}

UTF8Decoder::~UTF8Decoder() = default;

int32_t UTF8Decoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (remaining_ == 0) {
            while (in != inEnd && outEnd - out >= kRoom && *in < 0x80)
                *out++ = *in++;
        }
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kRoom) return kOutputFull;
        const unsigned char byte = *in;
        if (remaining_ == 0) {
            ++in;
            const uint8_t cls = kClasses[byte];
            if (cls == kContinuation) return kIllegalByteSequence;
            remaining_ = length_ = cls;
            accumulated_ = byte & kValueMask[cls];
            continue;
        }
        if (kClasses[byte] != kContinuation) {
            // The broken sequence is the problem; `byte` starts afresh on the next call.
            Reset();
            return kIllegalByteSequence;
        }
        ++in;
        accumulated_ = accumulated_ << 6 | (byte & 0x3F);
        if (--remaining_ != 0) continue;
        const uint32_t value = accumulated_;
        const uint32_t length = length_;
        Reset();
        if (value < kShortest[length]) return kIllegalByteSequence;
        if (value <= 0xFFFF) {
            *out++ = static_cast<ky_wchar>(value);
            continue;
        }
        if (!supplementary_ || value > 0x10FFFF) return kNoCharacterDefined;
        *out++ = static_cast<ky_wchar>(0xD800 + ((value - 0x10000) >> 10));
        *out++ = static_cast<ky_wchar>(0xDC00 + ((value - 0x10000) & 0x3FF));
    }
}

int32_t UTF8Decoder::Finish(ky_wchar*&, ky_wchar*) {
    Reset();
    return kFinished;
}

void UTF8Decoder::Reset() {
    remaining_ = 0;
    length_ = 0;
    accumulated_ = 0;
}

}  // namespace varnel

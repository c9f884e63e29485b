#include <varnel/encodings/utf8_decoder.h>

#include <cstring>

#include "encodings/surrogates.h"
#include "encodings/utf8_byte_classes.h"

namespace varnel {
namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

}  // namespace

UTF8Decoder::UTF8Decoder(bool supplementary) : supplementary_(supplementary) {}

int32_t UTF8Decoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < 2) return kOutputFull;
        if (remaining_ == 0) {
            DecodeRun(in, inEnd, out, outEnd);
            if (in == inEnd || outEnd - out < 2) continue;
        }

        const unsigned char byte = *in;
        if (remaining_ == 0) {
            ++in;
            const uint8_t byteClass = detail::kUTF8Classes[byte];
            if (byteClass == 0) {
                *out++ = byte;
                continue;
            }
            if (byteClass == detail::kUTF8Continuation) return kIllegalByteSequence;
            remaining_ = byteClass;
            accumulated_ = byte & detail::kUTF8LeadMask[byteClass];
            minimum_ = detail::kUTF8Minimum[byteClass];
            continue;
        }

        // The breaking byte stays unread: it starts afresh on the next call.
        if (!detail::IsUTF8Continuation(byte)) {
            ClearSequence();
            return kIllegalByteSequence;
        }
        ++in;
        accumulated_ = (accumulated_ << 6) | (byte & 0x3F);
        if (--remaining_ != 0) continue;
        const int32_t result = Complete(out);
        if (result != kInputExhausted) return result;
    }
}

int32_t UTF8Decoder::Complete(ky_wchar*& out) {
    const uint32_t value = accumulated_;
    const bool overlong = value < minimum_;
    ClearSequence();
    if (overlong) return kIllegalByteSequence;
    if (value <= 0xFFFF) {
        *out++ = static_cast<ky_wchar>(value);
        return kInputExhausted;
    }
    if (!supplementary_ || value > 0x10FFFF) return kNoCharacterDefined;
    *out++ = detail::HighSurrogateOf(value);
    *out++ = detail::LowSurrogateOf(value);
    return kInputExhausted;
}

// The same results as stepping byte by byte, for the sequences it takes: each is complete in
// the range, well formed, of its shortest form and in range; and before each byte at least two
// units of room are left, as the step-by-step path requires.
void UTF8Decoder::DecodeRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) const {
    const unsigned char* p = in;
    ky_wchar* o = out;
    while (p != inEnd && outEnd - o >= 2) {
        const unsigned byte = *p;
        if (byte < 0x80) {
            // Eight ASCII bytes at once when they fit with room to spare for the last one.
            if (inEnd - p >= 8 && outEnd - o >= 9) {
                uint64_t word;
                std::memcpy(&word, p, sizeof word);
                if ((word & kHighBits) == 0) {
                    for (int i = 0; i < 8; ++i)
                        o[i] = p[i];
                    p += 8;
                    o += 8;
                    continue;
                }
            }
            *o++ = static_cast<ky_wchar>(byte);
            ++p;
            continue;
        }
        const std::ptrdiff_t available = inEnd - p;
        if (byte >= 0xE0 && byte < 0xF0) {
            if (available < 3 || !detail::IsUTF8Continuation(p[1]) ||
                !detail::IsUTF8Continuation(p[2]))
                break;
            const uint32_t value = ((byte & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            if (value < 0x800) break;
            *o++ = static_cast<ky_wchar>(value);
            p += 3;
            continue;
        }
        if (byte >= 0xC2 && byte < 0xE0) {
            if (available < 2 || !detail::IsUTF8Continuation(p[1])) break;
            *o++ = static_cast<ky_wchar>(((byte & 0x1F) << 6) | (p[1] & 0x3Fu));
            p += 2;
            continue;
        }
        if (byte >= 0xF0 && byte < 0xF5 && supplementary_) {
            if (available < 4 || !detail::IsUTF8Continuation(p[1]) ||
                !detail::IsUTF8Continuation(p[2]) || !detail::IsUTF8Continuation(p[3]))
                break;
            const uint32_t value = ((byte & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) |
                                   ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            if (value < 0x10000 || value > 0x10FFFF) break;
            *o++ = detail::HighSurrogateOf(value);
            *o++ = detail::LowSurrogateOf(value);
            p += 4;
            continue;
        }
        break;
    }
    in = p;
    out = o;
}

int32_t UTF8Decoder::Finish(ky_wchar*&, ky_wchar*) {
    ClearSequence();
    return kFinished;
}

void UTF8Decoder::Reset() {
    ClearSequence();
}

void UTF8Decoder::ClearSequence() {
    remaining_ = 0;
    accumulated_ = 0;
    minimum_ = 0;
}

}  // namespace varnel

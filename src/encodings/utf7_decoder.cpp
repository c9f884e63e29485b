#include <varnel/encodings/utf7_decoder.h>

#include <cstring>

#include "encodings/utf7_tables.h"
#include "encodings/vector_steps.h"
#include "encodings/widen_bytes.h"

namespace varnel {
namespace {

// Room the byte-by-byte step wants before each byte. The faster steps below keep to it: they
// only run where every byte they take would have found this much room, so they stop where the
// byte-by-byte loop stops and report kOutputFull at the same place.
constexpr std::ptrdiff_t kStepRoom = 4;

inline bool IsDirect(unsigned char byte) {
    return byte < 0x80 && byte != '+';
}

#if defined(VARNEL_SSE2_STEPS)
constexpr std::ptrdiff_t kDirectBlock = 16;

// Widens the 16 bytes at `p` into `o` (units past the direct ones are scratch inside the room)
// and returns how many of them, from the first, stand for themselves.
inline int WidenDirect(const unsigned char* p, ky_wchar* o) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    detail::StoreWidened(bytes, o);
    const __m128i plus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(bytes, plus)));
    return stops == 0 ? 16 : __builtin_ctz(stops);
}
#else
constexpr std::ptrdiff_t kDirectBlock = 8;

inline int WidenDirect(const unsigned char* p, ky_wchar* o) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    constexpr uint64_t kPlus = 0x2B2B2B2B2B2B2B2Bull;
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // The top bit of each byte of `other` is set where the byte is not "+" (exact per byte:
    // the sum of the low seven bits never carries into the next byte).
    const uint64_t x = word ^ kPlus;
    const uint64_t other = ((x & kLow7) + kLow7) | x;
    const bool allDirect = ((word | ~other) & kHigh) == 0;
    for (int i = 0; i < 8; ++i)
        o[i] = p[i];
    if (allDirect) return 8;
    int count = 0;
    while (IsDirect(p[count]))
        ++count;
    return count;
}
#endif

// Copies the direct characters at `in`; stops before the first other byte, at the end of the
// input, or where the room runs short.
void CopyDirect(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                const ky_wchar* outEnd) {
    while (inEnd - in >= kDirectBlock && outEnd - out >= kDirectBlock - 1 + kStepRoom) {
        const int count = WidenDirect(in, out);
        in += count;
        out += count;
        if (count < kDirectBlock) return;
    }
    while (in != inEnd && outEnd - out >= kStepRoom && IsDirect(*in))
        *out++ = *in++;
}

}  // namespace

bool UTF7Decoder::CloseRun() {
    inBase64_ = false;
    // Fewer than 16 bits are ever left pending, so there is no whole unit to write here.
    if (!unitProduced_ || bits_ != 0) {
        Reset();
        return false;
    }
    bits_ = 0;
    bitCount_ = 0;
    return true;
}

void UTF7Decoder::DecodeBase64(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                               const ky_wchar* outEnd) {
    const int8_t* const value = detail::kUTF7Tables.base64Value.data();
    // Pending bits at the top of 64, so four characters fit on top of the 15 that may wait.
    uint64_t bits = static_cast<uint64_t>(bits_) << 32;
    uint32_t count = bitCount_;
    const unsigned char* p = in;
    // Four characters give one or two units: with the room each byte wants, six units.
    while (inEnd - p >= 4 && outEnd - out >= 2 + kStepRoom) {
        const int32_t a = value[p[0]];
        const int32_t b = value[p[1]];
        const int32_t c = value[p[2]];
        const int32_t d = value[p[3]];
        if ((a | b | c | d) < 0) break;
        const auto group = static_cast<uint64_t>((a << 18) | (b << 12) | (c << 6) | d);
        bits |= group << (40 - count);
        count += 24;
        out[0] = static_cast<ky_wchar>(bits >> 48);
        out[1] = static_cast<ky_wchar>(bits >> 32);
        const uint32_t units = count >= 32 ? 2 : 1;
        out += units;
        bits <<= 16 * units;
        count -= 16 * units;
        unitProduced_ = true;
        p += 4;
    }
    while (p != inEnd && outEnd - out >= kStepRoom) {
        const int32_t v = value[*p];
        if (v < 0) break;
        ++p;
        bits |= static_cast<uint64_t>(v) << (58 - count);
        count += 6;
        if (count < 16) continue;
        *out++ = static_cast<ky_wchar>(bits >> 48);
        bits <<= 16;
        count -= 16;
        unitProduced_ = true;
    }
    if (p != in) justShifted_ = false;
    bits_ = static_cast<uint32_t>(bits >> 32);
    bitCount_ = count;
    in = p;
}

void UTF7Decoder::DecodeBlocks(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                               const ky_wchar* outEnd) {
    const int8_t* const value = detail::kUTF7Tables.base64Value.data();
    const unsigned char* p = in;
    ky_wchar* o = out;
    // Pending bits at the top of 64, so four characters fit on top of the 15 that may wait.
    uint64_t bits = static_cast<uint64_t>(bits_) << 32;
    uint32_t count = bitCount_;
    bool inBase64 = inBase64_;
    bool justShifted = justShifted_;
    bool produced = unitProduced_;
    for (;;) {
        if (!inBase64) {
            if (inEnd - p < kDirectBlock || outEnd - o < kDirectBlock - 1 + kStepRoom) break;
            const int direct = WidenDirect(p, o);
            p += direct;
            o += direct;
            if (direct == kDirectBlock) continue;
            // A byte above 0x7F is a problem: the exact step reports it.
            if (*p != '+') break;
            ++p;
            inBase64 = true;
            justShifted = true;
            produced = false;
            continue;
        }
        // Up to four characters a step; they give at most two units, so with the room each
        // byte wants, six units.
        if (inEnd - p < 4 || outEnd - o < 2 + kStepRoom) break;
        const int32_t a = value[p[0]];
        const int32_t b = value[p[1]];
        const int32_t c = value[p[2]];
        const int32_t d = value[p[3]];
        const uint32_t valid = static_cast<uint32_t>(a >= 0) | static_cast<uint32_t>(b >= 0) << 1 |
                               static_cast<uint32_t>(c >= 0) << 2 |
                               static_cast<uint32_t>(d >= 0) << 3;
        // The characters before the first byte outside the alphabet.
        const uint32_t taken = static_cast<uint32_t>(__builtin_ctz(~valid));
        if (taken > 0) {
            const uint32_t group =
                ((a & 63) << 18 | (b & 63) << 12 | (c & 63) << 6 | (d & 63)) >> (6 * (4 - taken));
            bits |= static_cast<uint64_t>(group) << (64 - count - 6 * taken);
            count += 6 * taken;
            o[0] = static_cast<ky_wchar>(bits >> 48);
            o[1] = static_cast<ky_wchar>(bits >> 32);
            const uint32_t units = (count >= 16 ? 1 : 0) + (count >= 32 ? 1 : 0);
            o += units;
            bits <<= 16 * units;
            count -= 16 * units;
            produced = produced || units > 0;
            justShifted = false;
            p += taken;
            if (taken == 4) continue;
        }
        // The byte at `p` ends the run.
        if (*p == '-' && justShifted) {
            *o++ = u'+';
            ++p;
            inBase64 = false;
            justShifted = false;
            continue;
        }
        // A malformed run: the exact step reports it.
        if (!produced || bits != 0) break;
        inBase64 = false;
        count = 0;
        // "-" is absorbed; any other byte is read again in direct mode.
        if (*p == '-') ++p;
    }
    bits_ = static_cast<uint32_t>(bits >> 32);
    bitCount_ = count;
    inBase64_ = inBase64;
    justShifted_ = justShifted;
    unitProduced_ = produced;
    in = p;
    out = o;
}

int32_t UTF7Decoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        // Whole blocks while the input and the room last, then the rest of the stretch of one
        // mode; the byte after it (a mode change, a problem or a byte the room did not reach)
        // goes through the exact step below.
        DecodeBlocks(in, inEnd, out, outEnd);
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        if (inBase64_)
            DecodeBase64(in, inEnd, out, outEnd);
        else
            CopyDirect(in, inEnd, out, outEnd);
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        const unsigned char byte = *in;
        if (inBase64_) {
            // DecodeBase64 took every base64 character the room allowed: this byte ends the run.
            if (byte == '-') {
                ++in;
                if (justShifted_) {
                    inBase64_ = false;
                    justShifted_ = false;
                    *out++ = u'+';
                    continue;
                }
                if (!CloseRun()) return kIllegalByteSequence;
                continue;
            }
            // The byte that closed the run is read again in direct mode, whether or not the run
            // was well formed.
            if (!CloseRun()) return kIllegalByteSequence;
        }
        ++in;
        if (byte == '+') {
            inBase64_ = true;
            justShifted_ = true;
            unitProduced_ = false;
            continue;
        }
        if (byte > 0x7F) {
            Reset();
            return kIllegalByteSequence;
        }
        *out++ = byte;
    }
}

int32_t UTF7Decoder::Finish(ky_wchar*& out, ky_wchar* outEnd) {
    if (outEnd - out < 2) return kOutputFull;
    if (!inBase64_) return kFinished;
    return CloseRun() ? kFinished : kIllegalByteSequence;
}

void UTF7Decoder::Reset() {
    inBase64_ = false;
    justShifted_ = false;
    unitProduced_ = false;
    bits_ = 0;
    bitCount_ = 0;
}

}  // namespace varnel

#include <varnel/encodings/utf7_encoder.h>

#include "encodings/utf7_tables.h"
#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace {

// Room the unit-by-unit step wants before each unit. The faster steps below keep to it: they
// only run where every unit they take would have found this much room, so they stop where the
// unit-by-unit loop stops and report kOutputFull at the same place.
constexpr std::ptrdiff_t kStepRoom = 7;

bool IsBase64Character(ky_wchar unit) {
    return unit < 0x80 && detail::UTF7Base64Value(static_cast<unsigned char>(unit)) >= 0;
}

inline bool NeedsEncoding(ky_wchar unit, const bool* mustEncode) {
    return unit >= 0x80 || mustEncode[unit];
}

inline unsigned char Base64Character(uint64_t bits, int shift) {
    return static_cast<unsigned char>(detail::kUTF7Base64Alphabet[(bits >> shift) & 63]);
}

// Copies the units at `in` that are written as themselves, a unit at a time.
void CopyDirectUnits(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                     const unsigned char* outEnd, const bool* mustEncode) {
    while (in != inEnd && outEnd - out >= kStepRoom && !NeedsEncoding(*in, mustEncode))
        *out++ = static_cast<unsigned char>(*in++);
}

constexpr int kBlock = 16;
// A block of units writes at most four bytes a unit ("+" and three characters; or a last
// character, "-" and the unit), and its direct stretches are stored 16 bytes at once. With this
// much room at the start of a block, every unit in it has the room of the unit-by-unit step.
constexpr std::ptrdiff_t kBlockRoom = 4 * kBlock + kBlock;

// Bit i of the mask is set when unit i of the 16 at `p` must be base64-encoded, bit 16 + i when
// it is a plus sign (which outside a run is written "+-").
struct TableClassifier {
    const bool* mustEncode;

    uint32_t operator()(const ky_wchar* p) const {
        uint32_t classes = 0;
        for (int i = 0; i < kBlock; ++i) {
            classes |= static_cast<uint32_t>(NeedsEncoding(p[i], mustEncode)) << i;
            classes |= static_cast<uint32_t>(p[i] == u'+') << (kBlock + i);
        }
        return classes;
    }
};

#if defined(VARNEL_SSE2_STEPS)
// The same for the set the library's encodings write directly (letters, digits, "'(),-./:?",
// space, tab, CR and LF), 16 units at once.
struct DirectSetClassifier {
    uint32_t operator()(const ky_wchar* p) const {
        const __m128i zero = _mm_setzero_si128();
        // Signed saturation keeps the units below U+0080 and turns every other unit into 0x7F
        // (U+0080 to U+7FFF) or 0x80 (the rest), neither of which is written directly.
        const __m128i b = _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
        // first <= byte <= first + span, as an unsigned difference.
        const auto within = [zero](__m128i x, char first, char span) {
            return _mm_cmpeq_epi8(
                _mm_subs_epu8(_mm_sub_epi8(x, _mm_set1_epi8(first)), _mm_set1_epi8(span)), zero);
        };
        const auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
        const __m128i letter = within(_mm_or_si128(b, _mm_set1_epi8(0x20)), 'a', 25);
        const __m128i punctuation =
            _mm_or_si128(within(b, '0', 10), _mm_or_si128(within(b, '\'', 2), within(b, ',', 3)));
        const __m128i space =
            _mm_or_si128(_mm_or_si128(is(b, ' '), is(b, '?')),
                         _mm_or_si128(_mm_or_si128(is(b, '\t'), is(b, '\n')), is(b, '\r')));
        const __m128i direct = _mm_or_si128(letter, _mm_or_si128(punctuation, space));
        const auto plus = static_cast<uint32_t>(_mm_movemask_epi8(is(b, '+')));
        return (static_cast<uint32_t>(_mm_movemask_epi8(direct)) ^ 0xFFFFu) | plus << kBlock;
    }
};

// Writes the low bytes of the 16 units at `p` (exact for the units below U+0080, which are all
// a direct stretch holds; the rest is scratch inside the room).
inline void NarrowBlock(const ky_wchar* p, unsigned char* o) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                     _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8))));
}
#else
inline void NarrowBlock(const ky_wchar* p, unsigned char* o) {
    for (int i = 0; i < kBlock; ++i)
        o[i] = static_cast<unsigned char>(p[i]);
}
#endif

inline int TrailingOnes(uint32_t mask) {
    return __builtin_ctz(~mask);
}

// Writes a run of `length` units from "+" to "-" (closed at once, so its last bits are padded);
// returns the end of what it wrote.
inline unsigned char* WriteWholeRun(const ky_wchar* u, int length, unsigned char* o) {
    *o++ = '+';
    // Three units are 48 bits: eight characters with nothing left over.
    for (; length >= 3; length -= 3, u += 3) {
        const uint64_t bits = (static_cast<uint64_t>(u[0]) << 32) |
                              (static_cast<uint64_t>(u[1]) << 16) | static_cast<uint64_t>(u[2]);
        for (int i = 0; i < 8; ++i)
            o[i] = Base64Character(bits, 42 - 6 * i);
        o += 8;
    }
    if (length == 2) {
        const uint64_t bits = ((static_cast<uint64_t>(u[0]) << 16) | u[1]) << 4;
        for (int i = 0; i < 6; ++i)
            o[i] = Base64Character(bits, 30 - 6 * i);
        o += 6;
    } else if (length == 1) {
        const uint64_t bits = static_cast<uint64_t>(u[0]) << 2;
        o[0] = Base64Character(bits, 12);
        o[1] = Base64Character(bits, 6);
        o[2] = Base64Character(bits, 0);
        o += 3;
    }
    *o++ = '-';
    return o;
}

}  // namespace

UTF7Encoder::UTF7Encoder(bool optionalDirect, bool explicitMinus)
    : explicitMinus_(explicitMinus),
      mustEncode_(optionalDirect ? detail::kUTF7Tables.mustEncodeWithOptional.data()
                                 : detail::kUTF7Tables.mustEncode.data()),
      optionalDirect_(optionalDirect) {}

void UTF7Encoder::FlushBits(unsigned char*& out) {
    while (bitCount_ > 0) {
        *out++ = static_cast<unsigned char>(detail::kUTF7Base64Alphabet[bits_ >> 26]);
        bits_ <<= 6;
        bitCount_ = bitCount_ > 6 ? bitCount_ - 6 : 0;
    }
    bits_ = 0;
}

void UTF7Encoder::EncodeBlocks(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                               const unsigned char* outEnd) {
#if defined(VARNEL_SSE2_STEPS)
    if (!optionalDirect_) {
        EncodeBlocksWith(DirectSetClassifier{}, in, inEnd, out, outEnd);
        return;
    }
#endif
    EncodeBlocksWith(TableClassifier{mustEncode_}, in, inEnd, out, outEnd);
}

template <class Classifier>
void UTF7Encoder::EncodeBlocksWith(const Classifier& classify, const ky_wchar*& in,
                                   const ky_wchar* inEnd, unsigned char*& out,
                                   const unsigned char* outEnd) {
    const ky_wchar* p = in;
    unsigned char* o = out;
    // Pending bits at the top of 64; fewer than six wait between units.
    uint64_t bits = static_cast<uint64_t>(bits_) << 32;
    uint32_t count = bitCount_;
    bool inRun = inRun_;
    // A direct stretch is copied 16 units at once from any lane of the block, so the input must
    // reach a block past it.
    while (inEnd - p >= 2 * kBlock && outEnd - o >= kBlockRoom) {
        const uint32_t classes = classify(p);
        const uint32_t encode = classes & 0xFFFFu;
        if (!inRun && encode == 0) {
            NarrowBlock(p, o);
            o += kBlock;
            p += kBlock;
            continue;
        }
        // The usual shape of text: every run of units to encode starts and ends in the block (the
        // unit after the block counts) and none starts with a plus sign, so each is written
        // whole, from "+" to "-", with no state carried between runs.
        const uint32_t after = NeedsEncoding(p[kBlock], mustEncode_) ? 1u << (kBlock - 1) : 0;
        if (!inRun && explicitMinus_ && (encode & after) == 0 && (classes >> kBlock) == 0) {
            int lane = 0;
            uint32_t rest = encode;
            while (rest != 0) {
                const int k = __builtin_ctz(rest);
                const int length = TrailingOnes(rest >> k);
                NarrowBlock(p + lane, o);
                o += k - lane;
                o = WriteWholeRun(p + k, length, o);
                lane = k + length;
                rest &= ~0u << lane;
            }
            NarrowBlock(p + lane, o);
            o += kBlock - lane;
            p += kBlock;
            continue;
        }
        int lane = 0;
        while (lane < kBlock) {
            if (inRun) {
                const int end = lane + TrailingOnes(encode >> lane);
                for (; lane < end; ++lane) {
                    bits |= static_cast<uint64_t>(p[lane]) << (48 - count);
                    // 16 to 20 bits are pending: two characters, and a third from 18 on.
                    o[0] = Base64Character(bits, 58);
                    o[1] = Base64Character(bits, 52);
                    bits <<= 12;
                    count += 4;
                    o += 2;
                    if (count < 6) continue;
                    *o++ = Base64Character(bits, 58);
                    bits <<= 6;
                    count -= 6;
                }
                if (lane == kBlock) break;
                // The unit at `lane` is written directly: close the run.
                if (count > 0) *o++ = Base64Character(bits, 58);
                bits = 0;
                count = 0;
                const ky_wchar unit = p[lane];
                if (explicitMinus_ || IsBase64Character(unit) || unit == u'-') *o++ = '-';
                inRun = false;
            }
            const uint32_t ahead = encode >> lane;
            const int direct = ahead == 0 ? kBlock - lane : __builtin_ctz(ahead);
            NarrowBlock(p + lane, o);
            o += direct;
            lane += direct;
            if (lane == kBlock) break;
            *o++ = '+';
            if (p[lane] == u'+') {
                *o++ = '-';
                ++lane;
                continue;
            }
            inRun = true;
        }
        p += kBlock;
    }
    bits_ = static_cast<uint32_t>(bits >> 32);
    bitCount_ = count;
    inRun_ = inRun;
    in = p;
    out = o;
}

void UTF7Encoder::EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            const unsigned char* outEnd) {
    // Pending bits at the top of 64, so three units fit on top of the five that may wait.
    uint64_t bits = static_cast<uint64_t>(bits_) << 32;
    uint32_t count = bitCount_;
    const ky_wchar* p = in;
    // Three units are 48 bits: always eight characters, with as many bits left as before. The
    // unit-by-unit step would have written at most six of them before the third unit.
    while (inEnd - p >= 3 && outEnd - out >= 6 + kStepRoom && NeedsEncoding(p[0], mustEncode_) &&
           NeedsEncoding(p[1], mustEncode_) && NeedsEncoding(p[2], mustEncode_)) {
        const uint64_t units = (static_cast<uint64_t>(p[0]) << 32) |
                               (static_cast<uint64_t>(p[1]) << 16) | static_cast<uint64_t>(p[2]);
        bits |= units << (16 - count);
        for (int i = 0; i < 8; ++i)
            out[i] = Base64Character(bits, 58 - 6 * i);
        bits <<= 48;
        out += 8;
        p += 3;
    }
    while (p != inEnd && outEnd - out >= kStepRoom && NeedsEncoding(*p, mustEncode_)) {
        bits |= static_cast<uint64_t>(*p++) << (48 - count);
        count += 16;
        while (count >= 6) {
            *out++ = Base64Character(bits, 58);
            bits <<= 6;
            count -= 6;
        }
    }
    bits_ = static_cast<uint32_t>(bits >> 32);
    bitCount_ = count;
    in = p;
}

int32_t UTF7Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t /*budget*/) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        // The whole stretch of one mode first; the unit after it (a mode change or a unit the
        // room did not reach) goes through the exact step below.
        EncodeBlocks(in, inEnd, out, outEnd);
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        if (inRun_)
            EncodeRun(in, inEnd, out, outEnd);
        else
            CopyDirectUnits(in, inEnd, out, outEnd, mustEncode_);
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        const ky_wchar unit = *in++;
        if (NeedsEncoding(unit, mustEncode_)) {
            if (!inRun_) {
                *out++ = '+';
                if (unit == u'+') {
                    *out++ = '-';
                    continue;
                }
                inRun_ = true;
            }
            bits_ |= static_cast<uint32_t>(unit) << (16 - bitCount_);
            bitCount_ += 16;
            while (bitCount_ >= 6) {
                *out++ = static_cast<unsigned char>(detail::kUTF7Base64Alphabet[bits_ >> 26]);
                bits_ <<= 6;
                bitCount_ -= 6;
            }
            continue;
        }
        if (inRun_) {
            FlushBits(out);
            if (explicitMinus_ || IsBase64Character(unit) || unit == u'-') *out++ = '-';
            inRun_ = false;
        }
        *out++ = static_cast<unsigned char>(unit);
    }
}

int32_t UTF7Encoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    if (outEnd - out <= 4) return kOutputFull;
    if (inRun_) {
        FlushBits(out);
        if (explicitMinus_) *out++ = '-';
        inRun_ = false;
    }
    return kFinished;
}

int32_t UTF7Encoder::ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) {
    if (outEnd - out <= 4) return kOutputFull;
    if (inRun_) {
        FlushBits(out);
        *out++ = '-';
        inRun_ = false;
    }
    return kFinished;
}

void UTF7Encoder::Reset() {
    bits_ = 0;
    bitCount_ = 0;
    inRun_ = false;
    budget_.Reset();
}

}  // namespace varnel

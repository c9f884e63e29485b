#include <varnel/encodings/utf8_encoder.h>

#include <algorithm>
#include <cstring>

#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

#include "encodings/surrogates.h"
#include "encodings/utf8_byte_classes.h"
#include "encodings/utf8_three_byte_blocks.h"
#include "encodings/utf8_wide_blocks.h"

namespace varnel {
namespace {

// Room every step is sure to have: the longest form (six bytes; an unpaired high surrogate
// and the unit after it take at most three each, written one step apart).
constexpr std::ptrdiff_t kStepRoom = 6;

int32_t LengthOf(uint32_t value) {
    if (value < 0x80) return 1;
    if (value < 0x800) return 2;
    if (value < 0x10000) return 3;
    if (value < 0x200000) return 4;
    if (value < 0x4000000) return 5;
    return 6;
}

void Write(uint32_t value, int32_t length, unsigned char*& out) {
    if (length == 1) {
        *out++ = static_cast<unsigned char>(value);
        return;
    }
    for (int32_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (value & 0x3F));
        value >>= 6;
    }
    out[0] = static_cast<unsigned char>(detail::kUTF8LeadMark[length] | value);
    out += length;
}

inline void Encode3(uint32_t unit, unsigned char* o) {
    o[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
    o[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
}

// The bytes of one unit that needs no look-ahead (not a high surrogate to be paired); the
// number written. Six bytes of room must be left.
inline int EncodeUnit(uint32_t unit, unsigned char* o) {
    if (unit < 0x80) {
        o[0] = static_cast<unsigned char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        return 2;
    }
    Encode3(unit, o);
    return 3;
}

inline void EncodePair(uint32_t high, uint32_t low, unsigned char* o) {
    const uint32_t code = detail::CombineSurrogates(high, low);
    o[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
}

// A unit of three bytes that is not a high surrogate waiting for its partner.
inline bool IsPlainThreeByteUnit(uint32_t unit, bool supplementary) {
    return unit >= 0x800 && !(supplementary && detail::IsHighSurrogate(unit));
}

// Whether the eight units at `p` may all take three bytes, by the first and the last: the
// blocks' step only pays for its call there.
inline bool MayStartThreeByteBlock(const ky_wchar* p) {
    return p[0] >= 0x800 && p[7] >= 0x800;
}

// The ASCII step of what is left after the last whole block, the same in every build.
constexpr std::ptrdiff_t kAsciiWord = 4;

// Input up to this long goes to the wide steps' masked tail where they run; past it the
// whole blocks take it.
constexpr std::ptrdiff_t kWideTail = 32;

inline bool IsAsciiWord(const ky_wchar* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0xFF80FF80FF80FF80ull) == 0;
}

inline void NarrowAsciiWord(const ky_wchar* p, unsigned char* o) {
    for (int i = 0; i < kAsciiWord; ++i)
        o[i] = static_cast<unsigned char>(p[i]);
}

#if defined(VARNEL_SSE2_STEPS)
constexpr std::ptrdiff_t kAsciiBlock = 16;

// Narrows the block at `p` into `o` (bytes past the ASCII ones are scratch inside the room) and
// returns how many of its units, from the first, are ASCII. The first must be.
inline int EncodeAscii(const ky_wchar* p, unsigned char* o) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(low, high));
    const __m128i outside = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    // One mask bit per byte of the units; two bits a unit.
    const unsigned ascii = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(low, outside), zero)) |
        (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(high, outside), zero)) << 16));
    return ascii == 0xFFFFFFFFu ? 16 : __builtin_ctz(~ascii) / 2;
}
#else
constexpr std::ptrdiff_t kAsciiBlock = 4;

inline int EncodeAscii(const ky_wchar* p, unsigned char* o) {
    int count = 0;
    while (count < kAsciiBlock && p[count] < 0x80) {
        o[count] = static_cast<unsigned char>(p[count]);
        ++count;
    }
    return count;
}
#endif

// What is left after the blocks, all of a short string: over copies of the positions, which
// stay in registers where the block steps' own would go through memory.
void EncodeShortRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                    unsigned char* outEnd, bool supplementary) {
    const ky_wchar* p = in;
    unsigned char* o = out;
    while (p != inEnd && outEnd - o >= kStepRoom) {
        if (IsPlainThreeByteUnit(*p, supplementary)) {
            // Kana and ideographs come in runs: each step of a run up to `runEnd` leaves the
            // room every step is sure to have.
            const std::ptrdiff_t runSteps = (outEnd - o - kStepRoom) / 3 + 1;
            const ky_wchar* const runEnd = p + std::min(inEnd - p, runSteps);
            do {
                Encode3(*p++, o);
                o += 3;
            } while (p != runEnd && IsPlainThreeByteUnit(*p, supplementary));
            continue;
        }
        // Short strings live here: ASCII by words while a word and its room are left.
        if (inEnd - p >= kAsciiWord && outEnd - o >= kStepRoom + kAsciiWord - 1 && IsAsciiWord(p)) {
            NarrowAsciiWord(p, o);
            p += kAsciiWord;
            o += kAsciiWord;
            continue;
        }
        const uint32_t unit = *p;
        if (supplementary && detail::IsHighSurrogate(unit)) {
            if (inEnd - p < 2 || !detail::IsLowSurrogate(p[1])) break;
            EncodePair(unit, p[1], o);
            p += 2;
            o += 4;
            continue;
        }
        o += EncodeUnit(unit, o);
        ++p;
    }
    in = p;
    out = o;
}

}  // namespace

UTF8Encoder::UTF8Encoder(bool supplementary)
    : supplementary_(supplementary), wide_(detail::Utf8WideBlocksAvailable()) {}

int32_t UTF8Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t budget) {
    // A short string with nothing pending is usually taken whole by the masked steps.
    if (wide_ && pendingHigh_ == 0 && budget == EncodeBudget::kUnlimited && in != inEnd &&
        inEnd - in <= kWideTail) {
        detail::EncodeWideTail(in, inEnd, out, outEnd, kStepRoom, supplementary_);
        if (in == inEnd) return kInputExhausted;
    }
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        if (pendingHigh_ == 0 && budget == EncodeBudget::kUnlimited) {
            EncodeRun(in, inEnd, out, outEnd);
            if (in == inEnd || outEnd - out < kStepRoom) continue;
        }

        uint32_t value = *in;
        if (pendingHigh_ != 0) {
            if (!detail::IsLowSurrogate(value)) {
                // Unpaired: the high surrogate goes out alone, and this unit waits for the
                // next step.
                if (!budget_.Spend(budget, 3)) return kBudgetExhausted;
                Write(pendingHigh_, 3, out);
                pendingHigh_ = 0;
                continue;
            }
            value = detail::CombineSurrogates(pendingHigh_, value);
            if (!budget_.Spend(budget, 4)) return kBudgetExhausted;
            ++in;
            pendingHigh_ = 0;
            Write(value, 4, out);
            continue;
        }
        if (supplementary_ && detail::IsHighSurrogate(value)) {
            // Taken only while its three bytes would still fit: if the text ends here, Finish
            // writes them without a budget to ask.
            int32_t probe = budget;
            if (!budget_.Spend(probe, 3)) return kBudgetExhausted;
            pendingHigh_ = static_cast<ky_wchar>(value);
            ++in;
            continue;
        }
        const int32_t length = LengthOf(value);
        if (!budget_.Spend(budget, length)) return kBudgetExhausted;
        ++in;
        Write(value, length, out);
    }
}

// The same bytes as the step-by-step path; a high surrogate is taken only together with the
// low surrogate after it, so nothing is left pending here. The pointers and the flag are
// copied to locals: the byte stores could otherwise alias them and force reloads.
void UTF8Encoder::EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd) const {
    const bool supplementary = supplementary_;
    const ky_wchar* p = in;
    unsigned char* o = out;
    const bool wide = wide_;
    if (wide && inEnd - p <= kWideTail) {
        // Short strings: their one or two steps are masked to the input, which costs less
        // than walking it a unit at a time.
        detail::EncodeWideTail(p, inEnd, o, outEnd, kStepRoom, supplementary);
    } else if (inEnd - p >= kAsciiBlock && outEnd - o >= kAsciiBlock + kStepRoom) {
        // While a block of units is left, and room for it and for one more step of any kind,
        // no step needs a bounds test.
        const ky_wchar* const lastIn = inEnd - kAsciiBlock;
        const unsigned char* const lastOut = outEnd - (kAsciiBlock + kStepRoom);
        while (p <= lastIn && o <= lastOut) {
            if (wide) {
                detail::EncodeWideBlocks(p, inEnd, o, outEnd - kStepRoom, supplementary);
                if (p > lastIn || o > lastOut) break;
            }
            const uint32_t unit = *p;
            if (unit >= 0x800) {
                if (supplementary && detail::IsHighSurrogate(unit)) {
                    if (!detail::IsLowSurrogate(p[1])) break;
                    EncodePair(unit, p[1], o);
                    p += 2;
                    o += 4;
                    continue;
                }
                Encode3(unit, o);
                o += 3;
                ++p;
                // Ideographs and kana come in runs: stay here while the run lasts, eight
                // units a step where the processor allows.
                if (MayStartThreeByteBlock(p)) {
                    detail::EncodeThreeByteBlocks(p, inEnd, o, outEnd - kStepRoom, supplementary);
                    if (p > lastIn || o > lastOut) break;
                }
                while (p < lastIn && o + 3 <= lastOut &&
                       IsPlainThreeByteUnit(p[0], supplementary) &&
                       IsPlainThreeByteUnit(p[1], supplementary)) {
                    Encode3(p[0], o);
                    Encode3(p[1], o + 3);
                    o += 6;
                    p += 2;
                }
                continue;
            }
            if (unit < 0x80) {
                const int count = EncodeAscii(p, o);
                p += count;
                o += count;
                continue;
            }
            o += EncodeUnit(unit, o);
            ++p;
        }
    }
    EncodeShortRun(p, inEnd, o, outEnd, supplementary);
    in = p;
    out = o;
}

// As for the decoder: an encoder that no stream owns, whose run is const.
CleanEncodeLane UTF8Encoder::CleanLane() const {
    static const UTF8Encoder kWithSupplementary(true);
    static const UTF8Encoder kWithout(false);
    return {&EncodeClean, supplementary_ ? &kWithSupplementary : &kWithout};
}

std::size_t UTF8Encoder::EncodeClean(const void* atRest, const ky_wchar* in, std::size_t inSize,
                                     unsigned char* out, std::size_t outCapacity) {
    const ky_wchar* const inEnd = in + inSize;
    unsigned char* at = out;
    if (in != inEnd && outCapacity >= static_cast<std::size_t>(kStepRoom))
        static_cast<const UTF8Encoder*>(atRest)->EncodeRun(in, inEnd, at, out + outCapacity);
    return in == inEnd ? static_cast<std::size_t>(at - out) : CleanEncodeLane::kGaveUp;
}

int32_t UTF8Encoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    if (pendingHigh_ == 0) return kFinished;
    if (budget_.Exhausted()) {
        pendingHigh_ = 0;
        return kFinished;
    }
    if (outEnd - out < 3) return kOutputFull;
    Write(pendingHigh_, 3, out);
    pendingHigh_ = 0;
    return kFinished;
}

void UTF8Encoder::Reset() {
    budget_.Reset();
    pendingHigh_ = 0;
}

}  // namespace varnel

#include <varnel/encodings/utf8_decoder.h>

#include <algorithm>
#include <cstring>

#include "encodings/vector_steps.h"
#include "encodings/widen_bytes.h"

#include <varnel/conversion/behavior.h>

#include "conversion/built_in_behavior.h"
#include "encodings/surrogates.h"
#include "encodings/utf8_byte_classes.h"
#include "encodings/utf8_three_byte_blocks.h"
#include "encodings/utf8_wide_blocks.h"

namespace varnel {
namespace {

// One well-formed sequence of its shortest form and in range, when it is whole in the range
// starting at `p` with `available` bytes; its length, or 0 when it needs the step-by-step path.
// Two units of room must be left. With `strict`, an encoded surrogate needs the step-by-step
// path too, which refuses it.
inline int DecodeSequence(const unsigned char* p, std::ptrdiff_t available, bool supplementary,
                          bool strict, ky_wchar* o) {
    const unsigned byte = p[0];
    if (byte >= 0xE0 && byte < 0xF0) {
        if (available < 3 || !detail::IsUTF8Continuation(p[1]) || !detail::IsUTF8Continuation(p[2]))
            return 0;
        const uint32_t value = ((byte & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        if (value < 0x800 || (strict && detail::IsSurrogate(value))) return 0;
        o[0] = static_cast<ky_wchar>(value);
        return 3;
    }
    if (byte >= 0xC2 && byte < 0xE0) {
        if (available < 2 || !detail::IsUTF8Continuation(p[1])) return 0;
        o[0] = static_cast<ky_wchar>(((byte & 0x1F) << 6) | (p[1] & 0x3Fu));
        return 2;
    }
    if (byte >= 0xF0 && byte < 0xF5 && supplementary) {
        if (available < 4 || !detail::IsUTF8Continuation(p[1]) ||
            !detail::IsUTF8Continuation(p[2]) || !detail::IsUTF8Continuation(p[3]))
            return 0;
        const uint32_t value =
            ((byte & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        if (value < 0x10000 || value > 0x10FFFF) return 0;
        o[0] = detail::HighSurrogateOf(value);
        o[1] = detail::LowSurrogateOf(value);
        return 4;
    }
    return 0;
}

// The bytes at `p`, the first in the lowest bits.
inline uint32_t LoadWord(const unsigned char* p) {
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline uint32_t LoadThreeBytes(const unsigned char* p) {
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
}

// The lead's low bits and the top bit of the first continuation's payload, of a three-byte
// sequence: all zero is an overlong form, ED with that bit set an encoded surrogate. Strict
// decoding refuses the surrogates; otherwise no sequence has the value this returns.
inline uint32_t SurrogateTop(bool strict) {
    return strict ? 0x200Du : ~0u;
}

// A two- or three-byte sequence that DecodeSequence would take, tested on its bytes (`word`,
// the first in the lowest bits) at once; its length, or 0 for anything else (ASCII included),
// which goes to DecodeSequence. Two units of room must be left.
inline int DecodeShortSequence(uint32_t word, uint32_t surrogateTop, ky_wchar* o) {
    if ((word & 0xC0C0F0u) == 0x8080E0u) {
        const uint32_t top = word & 0x200Fu;
        if (top == 0 || top == surrogateTop) return 0;
        *o = static_cast<ky_wchar>(((word & 0x0Fu) << 12) | ((word >> 2) & 0x0FC0u) |
                                   ((word >> 16) & 0x3Fu));
        return 3;
    }
    // C0 and C1 are overlong leads: the lead's payload must be 2 or more.
    if ((word & 0xC0E0u) != 0x80C0u || (word & 0x1Eu) == 0) return 0;
    *o = static_cast<ky_wchar>(((word & 0x1Fu) << 6) | ((word >> 8) & 0x3Fu));
    return 2;
}

// Whether the bytes at `p` may be five three-byte sequences, by their leads: the blocks' step
// only pays for its call there. Thirteen bytes at `p` must be readable.
inline bool StartsFiveThreeByteSequences(const unsigned char* p) {
    const unsigned all = p[0] & p[3] & p[6] & p[9] & p[12];
    const unsigned any = p[0] | p[3] | p[6] | p[9] | p[12];
    return (all & 0xE0u) == 0xE0u && (any & 0x10u) == 0;
}

// The ASCII step of what is left after the last whole block, the same in every build.
constexpr std::ptrdiff_t kAsciiWord = 8;

// Input up to this long goes to the wide steps' masked tail where they run.
constexpr std::ptrdiff_t kWideTail = 64;

inline bool IsAsciiWord(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

inline void WidenAsciiWord(const unsigned char* p, ky_wchar* o) {
    for (int i = 0; i < kAsciiWord; ++i)
        o[i] = p[i];
}

#if defined(VARNEL_SSE2_STEPS)
constexpr std::ptrdiff_t kAsciiBlock = 16;

// Widens the block at `p` into `o` (units past the ASCII ones are scratch inside the room) and
// returns how many of its bytes, from the first, are ASCII. The first must be.
inline int DecodeAscii(const unsigned char* p, ky_wchar* o) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    detail::StoreWidened(bytes, o);
    const int high = _mm_movemask_epi8(bytes);
    return high == 0 ? 16 : __builtin_ctz(static_cast<unsigned>(high));
}
#else
constexpr std::ptrdiff_t kAsciiBlock = kAsciiWord;

inline int DecodeAscii(const unsigned char* p, ky_wchar* o) {
    if (IsAsciiWord(p)) {
        WidenAsciiWord(p, o);
        return kAsciiWord;
    }
    int count = 0;
    while (p[count] < 0x80) {
        o[count] = p[count];
        ++count;
    }
    return count;
}
#endif

constexpr int kStrayBlock = 16;

#if defined(VARNEL_SSE2_STEPS)
// How many of the 16 bytes at `p`, from the first, are problems by themselves (continuation
// bytes, and lead bytes the next byte breaks); 0 unless the byte after them is here too and
// the room holds 16 replacements with the two units the step-by-step path wants before the
// last. Writes 16 replacements: those past the count are scratch inside the room.
inline int ReplaceStrayBlock(const unsigned char* p, const unsigned char* inEnd, ky_wchar* o,
                             const ky_wchar* outEnd) {
    if (inEnd - p <= kStrayBlock || outEnd - o <= kStrayBlock) return 0;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    // As signed bytes: continuation bytes are -128 to -65, lead bytes -64 to -1.
    const __m128i continuationTop = _mm_set1_epi8(-64);
    const __m128i continuation = _mm_cmplt_epi8(bytes, continuationTop);
    const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-65)),
                                       _mm_cmplt_epi8(bytes, _mm_setzero_si128()));
    const __m128i broken = _mm_andnot_si128(_mm_cmplt_epi8(next, continuationTop), lead);
    const unsigned problems =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(continuation, broken)));
    const __m128i replacement = _mm_set1_epi16(static_cast<short>(detail::kReplacementCharacter));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), replacement);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), replacement);
    return __builtin_ctz(~problems);
}
#else
// The portable build replaces a byte at a time.
inline int ReplaceStrayBlock(const unsigned char*, const unsigned char*, ky_wchar*,
                             const ky_wchar*) {
    return 0;
}
#endif

// What is left after the blocks, all of a short string: over copies of the positions, which
// stay in registers where the block steps' own would go through memory.
void DecodeShortRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                    ky_wchar* outEnd, bool supplementary, bool strict) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    const uint32_t surrogateTop = SurrogateTop(strict);
    while (p != inEnd && outEnd - o >= 2) {
        // Kana, ideographs and accented letters come in runs: each sequence tested on its
        // bytes at once while four can be read, then the last one of three.
        // Each sequence takes two bytes or more for its unit, so below `runEnd` both four bytes
        // and two units of room are left.
        if (inEnd - p >= 4) {
            const unsigned char* const runEnd = p + std::min(inEnd - p - 3, 2 * (outEnd - o - 1));
            int run;
            while (p < runEnd && (run = DecodeShortSequence(LoadWord(p), surrogateTop, o)) != 0) {
                p += run;
                ++o;
            }
        }
        int run;
        if (inEnd - p == 3 && outEnd - o >= 2 &&
            (run = DecodeShortSequence(LoadThreeBytes(p), surrogateTop, o)) != 0) {
            p += run;
            ++o;
            continue;
        }
        if (p == inEnd || outEnd - o < 2) break;
        if (*p < 0x80) {
            // Short strings live here: an ASCII run by words while a word and its room are
            // left, then by bytes to its end.
            while (inEnd - p >= kAsciiWord && outEnd - o > kAsciiWord && IsAsciiWord(p)) {
                WidenAsciiWord(p, o);
                p += kAsciiWord;
                o += kAsciiWord;
            }
            while (p != inEnd && outEnd - o >= 2 && *p < 0x80)
                *o++ = *p++;
            continue;
        }
        const int length = DecodeSequence(p, inEnd - p, supplementary, strict, o);
        if (length == 0) break;
        p += length;
        o += length == 4 ? 2 : 1;
    }
    in = p;
    out = o;
}

}  // namespace

UTF8Decoder::UTF8Decoder(bool supplementary)
    : supplementary_(supplementary), wide_(detail::Utf8WideBlocksAvailable()) {}

int32_t UTF8Decoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    // A short string with nothing pending is usually taken whole by the masked steps, which
    // refuse every encoded surrogate and so need no setting.
    if (wide_ && remaining_ == 0 && in != inEnd && inEnd - in <= kWideTail) {
        detail::DecodeWideTail(in, inEnd, out, outEnd);
        if (in == inEnd) return kInputExhausted;
    }
    // Read once per call: the behavior may be changed between calls, not during one.
    strict_ = GetBehavior() != nullptr && GetBehavior()->StrictUTF8();
    for (;;) {
        const int32_t result = DecodeToProblem(in, inEnd, out, outEnd);
        const bool problem = result == kIllegalByteSequence || result == kNoCharacterDefined;
        if (!problem || !ReplacesProblems() || out == outEnd) return result;
        NoteReplacedProblem();
        *out++ = detail::kReplacementCharacter;
        ReplaceStrayBytes(in, inEnd, out, outEnd);
    }
}

// Bad input comes in runs: stray continuation bytes, and lead bytes that the next byte breaks,
// are replaced here one after the other, with the room test the step-by-step path makes
// before each byte. Anything else goes back to that path.
void UTF8Decoder::ReplaceStrayBytes(const unsigned char*& in, const unsigned char* inEnd,
                                    ky_wchar*& out, ky_wchar* outEnd) const {
    if (remaining_ != 0) return;
    const unsigned char* p = in;
    ky_wchar* o = out;
    while (p != inEnd && outEnd - o >= 2) {
        // Whole blocks advance by a constant, so the next block's load does not wait for this
        // block's count.
        int count;
        while ((count = ReplaceStrayBlock(p, inEnd, o, outEnd)) == kStrayBlock) {
            p += kStrayBlock;
            o += kStrayBlock;
        }
        p += count;
        o += count;
        if (p == inEnd || outEnd - o < 2) break;
        const uint8_t byteClass = detail::kUTF8Classes[*p];
        if (byteClass == 0) break;
        if (byteClass != detail::kUTF8Continuation) {
            // A lead byte is a problem by itself only when the next byte is here and breaks it.
            if (inEnd - p < 2 || detail::IsUTF8Continuation(p[1])) break;
        }
        ++p;
        *o++ = detail::kReplacementCharacter;
    }
    in = p;
    out = o;
}

int32_t UTF8Decoder::DecodeToProblem(const unsigned char*& in, const unsigned char* inEnd,
                                     ky_wchar*& out, ky_wchar* outEnd) {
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
            sequence_[0] = byte;
            sequenceLength_ = 1;
            continue;
        }

        // The breaking byte stays unread: it starts afresh on the next call.
        if (!detail::IsUTF8Continuation(byte)) {
            ClearSequence();
            return kIllegalByteSequence;
        }
        ++in;
        sequence_[sequenceLength_++] = byte;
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
    if (strict_ && detail::IsSurrogate(value)) return kIllegalByteSequence;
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
    if (wide_ && inEnd - p <= kWideTail) {
        // Short strings: their few steps are masked to the input, which costs less than
        // walking it a sequence at a time; the exact loop takes what they refuse.
        detail::DecodeWideTail(p, inEnd, o, outEnd);
        if (p != inEnd) DecodeShortRun(p, inEnd, o, outEnd, supplementary_, strict_);
        in = p;
        out = o;
        return;
    }
    // Input that starts with a problem (bad input, often a byte a call) goes straight to the
    // step-by-step path; a sequence that is whole and sound is taken, as the loops below would.
    if (*p >= 0x80) {
        const int first = DecodeSequence(p, inEnd - p, supplementary_, strict_, o);
        if (first == 0) return;
        p += first;
        o += first == 4 ? 2 : 1;
    }
    const uint32_t surrogateTop = SurrogateTop(strict_);
    const bool wide = wide_;
    if (inEnd - p >= kAsciiBlock && outEnd - o > kAsciiBlock) {
        // While a block of bytes, and as many units of room and one more, are left, any step
        // fits (an ASCII block, or a sequence of up to four bytes): no bounds tests.
        const unsigned char* const lastIn = inEnd - kAsciiBlock;
        const ky_wchar* const lastOut = outEnd - (kAsciiBlock + 1);
        // The wide steps start once the loop below has taken a block itself, so input with a
        // problem every few bytes (each one a call of its own) does not pay for trying them;
        // after a wide step declines, the bytes of one step go through the loop below first.
        const unsigned char* wideFrom = p + kAsciiBlock;
        while (p <= lastIn && o <= lastOut) {
            if (wide && p >= wideFrom) {
                detail::DecodeWideBlocks(p, inEnd, o, outEnd);
                if (inEnd - p <= kWideTail) {
                    // The last bytes in masked steps, as a short string's.
                    detail::DecodeWideTail(p, inEnd, o, outEnd);
                    break;
                }
                if (p > lastIn || o > lastOut) break;
                wideFrom = p + 32;
            }
            if (*p < 0x80) {
                const int count = DecodeAscii(p, o);
                p += count;
                o += count;
                continue;
            }
            int length = DecodeShortSequence(LoadWord(p), surrogateTop, o);
            if (length == 0) length = DecodeSequence(p, kAsciiBlock, supplementary_, strict_, o);
            if (length == 0) break;
            p += length;
            o += length == 4 ? 2 : 1;
            if (length == 3 && StartsFiveThreeByteSequences(p)) {
                // Kana and ideographs come in runs: five sequences a step where the
                // processor allows.
                detail::DecodeThreeByteBlocks(p, inEnd, o, outEnd, strict_);
                if (p > lastIn || o > lastOut) break;
            }
        }
    }
    DecodeShortRun(p, inEnd, o, outEnd, supplementary_, strict_);
    in = p;
    out = o;
}

int32_t UTF8Decoder::Finish(ky_wchar*&, ky_wchar*) {
    // Reported once: the state is back at rest, so the next Finish answers kFinished, while the
    // bytes stay in sequence_ for the problem record.
    unfinishedLength_ = remaining_ != 0 ? sequenceLength_ : 0;
    ClearSequence();
    return unfinishedLength_ != 0 ? kIllegalByteSequence : kFinished;
}

void UTF8Decoder::UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const {
    begin = unfinishedLength_ != 0 ? sequence_ : nullptr;
    end = unfinishedLength_ != 0 ? sequence_ + unfinishedLength_ : nullptr;
}

void UTF8Decoder::Reset() {
    ClearSequence();
    unfinishedLength_ = 0;
}

// One decoder of each kind that no stream owns: its run is const and reads only what the
// constructor set, so every thread may run it at once. Strict UTF-8 is off in it.
CleanDecodeLane UTF8Decoder::CleanLane() const {
    static const UTF8Decoder kWithSupplementary(true);
    static const UTF8Decoder kWithout(false);
    return {&DecodeClean, supplementary_ ? &kWithSupplementary : &kWithout};
}

std::size_t UTF8Decoder::DecodeClean(const void* atRest, const unsigned char* in,
                                     std::size_t inSize, ky_wchar* out, std::size_t outCapacity) {
    const unsigned char* const inEnd = in + inSize;
    ky_wchar* at = out;
    if (in != inEnd && outCapacity >= 2)
        static_cast<const UTF8Decoder*>(atRest)->DecodeRun(in, inEnd, at, out + outCapacity);
    return in == inEnd ? static_cast<std::size_t>(at - out) : CleanDecodeLane::kGaveUp;
}

void UTF8Decoder::ClearSequence() {
    remaining_ = 0;
    accumulated_ = 0;
    minimum_ = 0;
    sequenceLength_ = 0;
}

}  // namespace varnel

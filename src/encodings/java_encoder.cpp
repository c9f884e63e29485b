#include <varnel/encodings/java_encoder.h>

#include <cstring>

#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

#if defined(VARNEL_X86_DISPATCHED_STEPS)
#define VARNEL_JAVA_ESCAPE_BLOCKS 1
#include <tmmintrin.h>
#endif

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

// Writes `code` in the form the encoder gives it and returns the end of what it wrote.
inline unsigned char* WriteUnit(ky_wchar code, unsigned char* o) {
    if (code > 0x7E) {
        o[0] = '\\';
        o[1] = 'u';
        std::memcpy(o + 2, kHexPairs.pair[code >> 8], 2);
        std::memcpy(o + 4, kHexPairs.pair[code & 0xFF], 2);
        return o + 6;
    }
    if (const unsigned char letter = EscapeLetter(code); letter != 0) {
        o[0] = '\\';
        o[1] = letter;
        return o + 2;
    }
    *o = static_cast<unsigned char>(code);
    return o + 1;
}

// How many bytes WriteUnit writes for `code`.
inline int32_t LengthOf(ky_wchar code) {
    if (code > 0x7E) return 6;
    return EscapeLetter(code) != 0 ? 2 : 1;
}

#if defined(VARNEL_JAVA_ESCAPE_BLOCKS)
constexpr std::ptrdiff_t kEscapeBlock = 8;

// Writes the eight units at `p` as "\\uXXXX" escapes, 48 bytes at `o`, and returns how many of
// them, from the first, are above U+007E and so really take that form; the bytes past theirs
// are scratch inside the room. 48 bytes of room are also what the unit-by-unit step would have
// wanted before the last of them.
__attribute__((target("ssse3"))) int EscapeBlock(const ky_wchar* p, unsigned char* o) {
    const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B',
                                         'C', 'D', 'E', 'F');
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i highestPlain = _mm_set1_epi16(0x7F);
    // Each unit's bytes, most significant first.
    const __m128i bigEndian = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    // The four digits of units 0-3 are bytes 0-15 of `first`, of units 4-7 those of `second`;
    // -1 leaves a zero for the "\\u" put in by the constants.
    const __m128i out0 = _mm_setr_epi8(-1, -1, 0, 1, 2, 3, -1, -1, 4, 5, 6, 7, -1, -1, 8, 9);
    const __m128i out1First =
        _mm_setr_epi8(10, 11, -1, -1, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i out1Second =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, -1, -1);
    const __m128i out2 = _mm_setr_epi8(4, 5, 6, 7, -1, -1, 8, 9, 10, 11, -1, -1, 12, 13, 14, 15);
    const __m128i escape0 =
        _mm_setr_epi8('\\', 'u', 0, 0, 0, 0, '\\', 'u', 0, 0, 0, 0, '\\', 'u', 0, 0);
    const __m128i escape1 =
        _mm_setr_epi8(0, 0, '\\', 'u', 0, 0, 0, 0, '\\', 'u', 0, 0, 0, 0, '\\', 'u');
    const __m128i escape2 = _mm_setr_epi8(0, 0, 0, 0, '\\', 'u', 0, 0, 0, 0, '\\', 'u', 0, 0, 0, 0);
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Units from U+007F on leave nothing when taken from 0x7F.
    const __m128i escaped =
        _mm_cmpeq_epi16(_mm_subs_epu16(highestPlain, units), _mm_setzero_si128());
    const auto plain = ~static_cast<unsigned>(_mm_movemask_epi8(escaped));
    const __m128i bytes = _mm_shuffle_epi8(units, bigEndian);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i low = _mm_and_si128(bytes, nibble);
    const __m128i first = _mm_shuffle_epi8(digits, _mm_unpacklo_epi8(high, low));
    const __m128i second = _mm_shuffle_epi8(digits, _mm_unpackhi_epi8(high, low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                     _mm_or_si128(_mm_shuffle_epi8(first, out0), escape0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16),
                     _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(first, out1First),
                                               _mm_shuffle_epi8(second, out1Second)),
                                  escape1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 32),
                     _mm_or_si128(_mm_shuffle_epi8(second, out2), escape2));
    // Two mask bits a unit.
    return __builtin_ctz(plain) / 2;
}
#endif

}  // namespace

void JavaEncoder::EncodeUnlimited(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                                  const unsigned char* outEnd) {
    const ky_wchar* p = in;
    unsigned char* o = out;
#if defined(VARNEL_JAVA_ESCAPE_BLOCKS)
    static const bool blocks = detail::Ssse3Steps();
#endif
    while (p != inEnd && outEnd - o >= kStepRoom) {
#if defined(VARNEL_JAVA_ESCAPE_BLOCKS)
        if (blocks && *p > 0x7E && inEnd - p >= kEscapeBlock && outEnd - o >= 6 * kEscapeBlock) {
            const int escaped = EscapeBlock(p, o);
            p += escaped;
            o += 6 * escaped;
            continue;
        }
#endif
        o = WriteUnit(*p++, o);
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
        const auto code = static_cast<ky_wchar>(parent_.FromUnicode20(*in));
        if (!budget_.Spend(budget, LengthOf(code))) return kBudgetExhausted;
        out = WriteUnit(code, out);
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

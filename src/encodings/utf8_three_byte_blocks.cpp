#include "encodings/utf8_three_byte_blocks.h"

#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

#if defined(VARNEL_X86_DISPATCHED_STEPS)
#define VARNEL_THREE_BYTE_BLOCKS 1
#include <tmmintrin.h>
#endif

namespace varnel {
namespace detail {

#if defined(VARNEL_THREE_BYTE_BLOCKS)
namespace {

constexpr std::ptrdiff_t kUnits = 8;
constexpr std::ptrdiff_t kStored = 32;

__attribute__((target("ssse3"))) void EncodeBlocks(const ky_wchar*& in, const ky_wchar* inEnd,
                                                   unsigned char*& out, const unsigned char* outEnd,
                                                   bool supplementary) {
    // Signed 16-bit compares only: bias both sides by 0x8000 to compare as unsigned.
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i smallest = _mm_set1_epi16(static_cast<short>(0x0800 ^ 0x8000));
    const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xFC00));
    const __m128i highSurrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    const __m128i six = _mm_set1_epi16(0x3F);
    const __m128i leadMark = _mm_set1_epi16(0xE0);
    const __m128i continuationMark = _mm_set1_epi16(0x80);
    // Output byte 3k, 3k + 1, 3k + 2 of unit k: the lead and middle bytes come from `paired`
    // (bytes 2k and 2k + 1), the last byte from `last` (byte 2k); -1 leaves a zero.
    const __m128i pairedFirst = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
    const __m128i lastFirst =
        _mm_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1);
    const __m128i pairedSecond =
        _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i lastSecond =
        _mm_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1);

    const ky_wchar* p = in;
    unsigned char* o = out;
    while (inEnd - p >= kUnits && outEnd - o >= kStored) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i refused = _mm_cmplt_epi16(_mm_xor_si128(units, bias), smallest);
        if (supplementary) {
            refused = _mm_or_si128(
                refused, _mm_cmpeq_epi16(_mm_and_si128(units, surrogateMask), highSurrogate));
        }
        if (_mm_movemask_epi8(refused) != 0) break;
        const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 12), leadMark);
        const __m128i middle =
            _mm_or_si128(_mm_and_si128(_mm_srli_epi16(units, 6), six), continuationMark);
        const __m128i last = _mm_or_si128(_mm_and_si128(units, six), continuationMark);
        const __m128i paired = _mm_or_si128(lead, _mm_slli_epi16(middle, 8));
        const __m128i first =
            _mm_or_si128(_mm_shuffle_epi8(paired, pairedFirst), _mm_shuffle_epi8(last, lastFirst));
        const __m128i second = _mm_or_si128(_mm_shuffle_epi8(paired, pairedSecond),
                                            _mm_shuffle_epi8(last, lastSecond));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), second);
        p += kUnits;
        o += 3 * kUnits;
    }
    in = p;
    out = o;
}

// Byte i of a block of five sequences: the bits that must match, and what they must be (a
// lead E0-EF, then two continuation bytes); the sixteenth byte is not part of the block.
alignas(16) constexpr unsigned char kSequenceMask[16] = {
    0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0x00};
alignas(16) constexpr unsigned char kSequenceBits[16] = {
    0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0x00};
constexpr std::ptrdiff_t kSequences = 5;
constexpr std::ptrdiff_t kLoaded = 16;
constexpr std::ptrdiff_t kUnitsStored = 8;

__attribute__((target("ssse3"))) void DecodeBlocks(const unsigned char*& in,
                                                   const unsigned char* inEnd, ky_wchar*& out,
                                                   const ky_wchar* outEnd, bool strict) {
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(kSequenceMask));
    const __m128i bits = _mm_load_si128(reinterpret_cast<const __m128i*>(kSequenceBits));
    // Lane k of the units: the two continuation bytes of sequence k (last one low), and its
    // lead byte.
    const __m128i continuations =
        _mm_setr_epi8(2, 1, 5, 4, 8, 7, 11, 10, 14, 13, -1, -1, -1, -1, -1, -1);
    const __m128i leads = _mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, 12, -1, -1, -1, -1, -1, -1, -1);
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i smallest = _mm_set1_epi16(static_cast<short>(0x0800 ^ 0x8000));
    const __m128i lowSix = _mm_set1_epi16(0x003F);
    const __m128i highSix = _mm_set1_epi16(0x3F00);
    const __m128i leadBits = _mm_set1_epi16(0x000F);
    const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));

    const unsigned char* p = in;
    ky_wchar* o = out;
    while (inEnd - p >= kLoaded && outEnd - o >= kUnitsStored) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i shape = _mm_cmpeq_epi8(_mm_and_si128(bytes, mask), bits);
        if (_mm_movemask_epi8(shape) != 0xFFFF) break;
        const __m128i tail = _mm_shuffle_epi8(bytes, continuations);
        const __m128i lead = _mm_shuffle_epi8(bytes, leads);
        const __m128i units =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(lead, leadBits), 12),
                                      _mm_srli_epi16(_mm_and_si128(tail, highSix), 2)),
                         _mm_and_si128(tail, lowSix));
        // An overlong form (below U+0800) goes to the byte-by-byte path, which refuses it.
        const __m128i overlong = _mm_cmplt_epi16(_mm_xor_si128(units, bias), smallest);
        if ((_mm_movemask_epi8(overlong) & 0x03FF) != 0) break;
        if (strict) {
            const __m128i encoded = _mm_cmpeq_epi16(_mm_and_si128(units, surrogateBits), surrogate);
            if ((_mm_movemask_epi8(encoded) & 0x03FF) != 0) break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), units);
        p += 3 * kSequences;
        o += kSequences;
    }
    in = p;
    out = o;
}

// Set when the library is loaded. An encoder that runs before that, from another static
// initialiser, finds it still false and takes the unit-by-unit path: slower, never wrong.
const bool gHasSsse3 = Ssse3Steps();

}  // namespace

void EncodeThreeByteBlocks(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                           const unsigned char* outEnd, bool supplementary) {
    if (gHasSsse3) EncodeBlocks(in, inEnd, out, outEnd, supplementary);
}

void DecodeThreeByteBlocks(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                           const ky_wchar* outEnd, bool strict) {
    if (gHasSsse3) DecodeBlocks(in, inEnd, out, outEnd, strict);
}

#else

// Without the vector step the unit-by-unit loops of the coders do all the work.
void EncodeThreeByteBlocks(const ky_wchar*&, const ky_wchar*, unsigned char*&, const unsigned char*,
                           bool) {}

void DecodeThreeByteBlocks(const unsigned char*&, const unsigned char*, ky_wchar*&, const ky_wchar*,
                           bool) {}

#endif

}  // namespace detail
}  // namespace varnel

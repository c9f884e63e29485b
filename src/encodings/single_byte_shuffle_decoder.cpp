#include "encodings/single_byte_shuffle_decoder.h"

#include "encodings/single_byte_table_set.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARNEL_SHUFFLE_DECODER 1
#endif

namespace varnel {
namespace detail {

void ShuffleDecodeTable::Load(const ky_wchar* direct) {
    for (uint8_t& high : sharedHigh_)
        high = 0;
    for (int row = 0; row < kRows; ++row) {
        bool mixed = false;
        for (int column = 0; column < 16; ++column) {
            const ky_wchar unit = direct[0x80 + row * 16 + column];
            low_[row][column] = static_cast<uint8_t>(unit);
            high_[row][column] = static_cast<uint8_t>(unit >> 8);
            mixed |= high_[row][column] != high_[row][0];
        }
        mixed_[row] = mixed;
        if (!mixed) sharedHigh_[8 + row] = high_[row][0];
    }
}

#if defined(VARNEL_SHUFFLE_DECODER)

bool ShuffleDecodeTable::Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

namespace {

__attribute__((target("avx2"))) __m256i Row(const uint8_t* row) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}

}  // namespace

// Each byte's row is its high nibble. Subtracting 16 times the row leaves the bytes of that
// row at 0 to 15 and every other byte at 16 or more; a saturating add of 0x70 then sets the
// top bit of all but the row's bytes, which the shuffle turns into zeros. So each row adds
// its units' bytes to exactly its own lanes, and every lane gets exactly one row's (the
// bytes below 0x80 their own). A row whose units share their high byte gets it from one
// shuffle by high nibble for all such rows.
__attribute__((target("avx2"))) void ShuffleDecodeTable::DecodeBlocks(const unsigned char*& in,
                                                                      const unsigned char* stop,
                                                                      ky_wchar*& out) const {
    constexpr std::ptrdiff_t kStep = 32;
    const unsigned char* p = in;
    ky_wchar* o = out;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rowStep = _mm256_set1_epi8(0x10);
    const __m256i outside = _mm256_set1_epi8(0x70);
    const __m256i firstRow = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i none = _mm256_set1_epi16(static_cast<short>(kNoCharacter));
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    for (; stop - p >= kStep; p += kStep, o += kStep) {
        // Quadwords 0, 2, 1, 3: the unpacks below then leave the units in order.
        const __m256i bytes =
            _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), 0xD8);
        if (_mm256_movemask_epi8(bytes) == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_unpacklo_epi8(bytes, zero));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 16),
                                _mm256_unpackhi_epi8(bytes, zero));
            continue;
        }
        __m256i low = _mm256_andnot_si256(_mm256_cmpgt_epi8(zero, bytes), bytes);
        const __m256i nibbles = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowNibble);
        __m256i high = _mm256_shuffle_epi8(Row(sharedHigh_), nibbles);
        __m256i index = _mm256_sub_epi8(bytes, firstRow);
        for (int row = 0; row < kRows; ++row) {
            const __m256i lanes = _mm256_adds_epu8(index, outside);
            low = _mm256_or_si256(low, _mm256_shuffle_epi8(Row(low_[row]), lanes));
            if (mixed_[row])
                high = _mm256_or_si256(high, _mm256_shuffle_epi8(Row(high_[row]), lanes));
            index = _mm256_sub_epi8(index, rowStep);
        }
        const __m256i first = _mm256_unpacklo_epi8(low, high);
        const __m256i second = _mm256_unpackhi_epi8(low, high);
        const __m256i missing =
            _mm256_or_si256(_mm256_cmpeq_epi16(first, none), _mm256_cmpeq_epi16(second, none));
        if (_mm256_movemask_epi8(missing) != 0) break;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 16), second);
    }
    in = p;
    out = o;
}

#else

bool ShuffleDecodeTable::Available() {
    return false;
}

void ShuffleDecodeTable::DecodeBlocks(const unsigned char*&, const unsigned char*,
                                      ky_wchar*&) const {}

#endif

}  // namespace detail
}  // namespace varnel

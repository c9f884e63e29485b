#include "encodings/single_byte_shuffle_decoder.h"

#include "encodings/single_byte_table_set.h"

#include "encodings/vector_steps.h"

#if defined(VARNEL_X86_DISPATCHED_STEPS) && defined(__x86_64__)
#include <immintrin.h>
#define VARNEL_SHUFFLE_DECODER 1
#endif

namespace varnel {
namespace detail {

bool ShuffleDecodeTable::Load(const ky_wchar* direct) {
    asciiIdentity_ = true;
    lowRowCount_ = 0;
    holes_ = false;
    for (int column = 0; column < 16; ++column) {
        holesBelow_[column] = 0;
        holesAbove_[column] = 0;
    }
    for (int row = 0; row < kRows; ++row) {
        bool identity = true;
        bool mixed = false;
        int shared = -1;
        for (int column = 0; column < 16; ++column) {
            const ky_wchar unit = direct[row * 16 + column];
            low_[row][column] = static_cast<uint8_t>(unit);
            high_[row][column] = static_cast<uint8_t>(unit >> 8);
            identity &= unit == row * 16 + column;
            if (unit == kNoCharacter) {
                uint8_t(&holes)[16] = row < 8 ? holesBelow_ : holesAbove_;
                holes[column] |= static_cast<uint8_t>(1u << (row & 7));
                holes_ = true;
                continue;
            }
            if (shared < 0) shared = unit >> 8;
            mixed |= (unit >> 8) != shared;
        }
        mixed_[row] = mixed;
        sharedHigh_[row] = identity || mixed || shared < 0 ? 0 : static_cast<uint8_t>(shared);
        identity_[row] = identity ? 0xFF : 0;
        if (row >= 8 || identity) continue;
        asciiIdentity_ = false;
        if (lowRowCount_ < kMostLowRows) lowRows_[lowRowCount_] = static_cast<uint8_t>(row);
        ++lowRowCount_;
    }
    allRows_ = lowRowCount_ > kMostLowRows;
    return !allRows_ || ListMixedRows();
}

// The low bytes of all sixteen rows are still faster than loads a byte, but not when many
// rows need their high bytes looked up as well.
bool ShuffleDecodeTable::ListMixedRows() {
    mixedRowCount_ = 0;
    for (int row = 0; row < kRows; ++row) {
        if (!mixed_[row]) continue;
        if (mixedRowCount_ == kMostMixedRows) return false;
        mixedRows_[mixedRowCount_++] = static_cast<uint8_t>(row);
    }
    return true;
}

#if defined(VARNEL_SHUFFLE_DECODER)

bool ShuffleDecodeTable::Available() {
    // Asked when the encodings are built, which may be before the runtime has read the CPU.
    static const bool available = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return available;
}

namespace {

__attribute__((target("avx2"))) __m256i Row(const uint8_t* row) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}

constexpr std::ptrdiff_t kStep = 32;

// Quadwords 0, 2, 1, 3: the unpacks of Store then leave the units in order.
__attribute__((target("avx2"))) __m256i LoadStep(const unsigned char* in) {
    return _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), 0xD8);
}

__attribute__((target("avx2"))) __m256i Nibbles(__m256i bytes) {
    return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

// The lanes of the row that `index` holds at 0 to 15, with the top bit set in all others.
__attribute__((target("avx2"))) __m256i Lanes(__m256i index) {
    return _mm256_adds_epu8(index, _mm256_set1_epi8(0x70));
}

__attribute__((target("avx2"))) void Store(__m256i low, __m256i high, ky_wchar* out) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_unpacklo_epi8(low, high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_unpackhi_epi8(low, high));
}

// Widens the run of ASCII steps at `in`, up to the first step with another byte.
__attribute__((target("avx2"))) void WidenASCII(const unsigned char*& in, const unsigned char* stop,
                                                ky_wchar*& out) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    for (; stop - p >= kStep; p += kStep, o += kStep) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (_mm256_movemask_epi8(bytes) != 0) break;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                            _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 16),
                            _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1)));
    }
    in = p;
    out = o;
}

// A byte of the step has no character: its row's bit in the bitmap of its column. The top
// bit of a byte picks the bitmap of the rows from 8 on.
__attribute__((target("avx2"))) bool HasHole(const uint8_t* below, const uint8_t* above,
                                             __m256i bytes, __m256i nibbles) {
    const __m256i rowBits =
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i columns = _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F));
    const __m256i holes = _mm256_blendv_epi8(_mm256_shuffle_epi8(Row(below), columns),
                                             _mm256_shuffle_epi8(Row(above), columns), bytes);
    const __m256i hits = _mm256_and_si256(holes, _mm256_shuffle_epi8(rowBits, nibbles));
    return _mm256_testz_si256(hits, hits) == 0;
}

// A table's rows as the loop reads them.
struct Rows {
    const uint8_t (*low)[16];
    const uint8_t (*high)[16];
    const bool* mixed;
};

// Adds the units' bytes of `row` to the lanes that `lanes` marks for it.
__attribute__((target("avx2"))) inline void LookUpRow(const Rows& rows, int row, __m256i lanes,
                                                      __m256i& low, __m256i& high) {
    low = _mm256_or_si256(low, _mm256_shuffle_epi8(Row(rows.low[row]), lanes));
    if (rows.mixed[row])
        high = _mm256_or_si256(high, _mm256_shuffle_epi8(Row(rows.high[row]), lanes));
}

// The rows from 8 on, each lane's index brought down by a row at a time.
__attribute__((target("avx2"))) inline void LookUpUpperRows(const Rows& rows, __m256i bytes,
                                                            __m256i& low, __m256i& high) {
    const __m256i rowStep = _mm256_set1_epi8(0x10);
    __m256i index = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0x80)));
    for (int row = 8; row < 16; ++row) {
        LookUpRow(rows, row, Lanes(index), low, high);
        index = _mm256_sub_epi8(index, rowStep);
    }
}

// Each byte's entry of a table of sixteen rows: the byte's column looked up in every row,
// then the row picked by the bits of its high nibble, one bit a round, from bit 4 (the top
// bit of each byte after shifting it left by three) to bit 7. Half the instructions of
// looking up row by row.
__attribute__((target("avx2"))) __m256i PickFromAllRows(const uint8_t (*table)[16], __m256i bytes) {
    const __m256i columns = _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F));
    __m256i picked[16];
    for (int row = 0; row < 16; ++row)
        picked[row] = _mm256_shuffle_epi8(Row(table[row]), columns);
    int count = 16;
    for (int bit = 4; bit < 8; ++bit) {
        const __m256i select = _mm256_slli_epi16(bytes, 7 - bit);
        count /= 2;
        for (int i = 0; i < count; ++i)
            picked[i] = _mm256_blendv_epi8(picked[2 * i], picked[2 * i + 1], select);
    }
    return picked[0];
}

}  // namespace

// The bytes below 0x80 are mostly their own units: a step of them is widened at once when all
// are, and each lane starts with its byte when the byte's row is the identity, else with
// zero. For each of the eight rows above (and a row below that is not the identity; all
// sixteen rows for EBCDIC, whose identity rows then simply look up their own bytes),
// subtracting 16 times the row leaves the bytes of that row at 0 to 15 and every other byte at 16
// or more; a saturating add of 0x70 then sets the top bit of all but the row's bytes, which the
// shuffle turns into zeros. So each row adds its units' bytes to exactly its own lanes. A row whose
// units share their high byte gets it from one shuffle by high nibble for all such rows.
__attribute__((target("avx2"))) void ShuffleDecodeTable::DecodeBlocks(const unsigned char*& in,
                                                                      const unsigned char* stop,
                                                                      ky_wchar*& out) const {
    const unsigned char* p = in;
    ky_wchar* o = out;
    const Rows rows{low_, high_, mixed_};
    const __m256i sharedHigh = Row(sharedHigh_);
    const __m256i identity = Row(identity_);
    for (; stop - p >= kStep; p += kStep, o += kStep) {
        if (asciiIdentity_) {
            WidenASCII(p, stop, o);
            if (stop - p < kStep) break;
        }
        const __m256i bytes = LoadStep(p);
        const __m256i nibbles = Nibbles(bytes);
        if (holes_ && HasHole(holesBelow_, holesAbove_, bytes, nibbles)) break;
        __m256i high = _mm256_shuffle_epi8(sharedHigh, nibbles);
        if (allRows_) {
            for (int i = 0; i < mixedRowCount_; ++i) {
                const int row = mixedRows_[i];
                const __m256i start = _mm256_set1_epi8(static_cast<char>(row << 4));
                high = _mm256_or_si256(
                    high,
                    _mm256_shuffle_epi8(Row(high_[row]), Lanes(_mm256_sub_epi8(bytes, start))));
            }
            Store(PickFromAllRows(low_, bytes), high, o);
            continue;
        }
        __m256i low = _mm256_and_si256(bytes, _mm256_shuffle_epi8(identity, nibbles));
        for (int i = 0; i < lowRowCount_; ++i) {
            const int row = lowRows_[i];
            const __m256i start = _mm256_set1_epi8(static_cast<char>(row << 4));
            LookUpRow(rows, row, Lanes(_mm256_sub_epi8(bytes, start)), low, high);
        }
        LookUpUpperRows(rows, bytes, low, high);
        Store(low, high, o);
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

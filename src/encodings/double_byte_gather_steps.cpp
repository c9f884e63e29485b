/*
 * Processes up to 64 bytes, or 32 units, of double-byte text per step with AVX-512, and supplies
 * do-nothing versions where the build has no dispatched x86 steps. ClassifyBytes and PairPlaces
 * yield 64-bit masks, bit i for byte i, the form in which the decode gathers take their code
 * starts. Those gathers pack first and second bytes into matching lanes, join them into table
 * indexes and look up sixteen at a time. The encode step goes the other way and packs the bytes of
 * 32 codes together. The vector functions do not test the CPU themselves, so
 * DoubleByteGatherAvailable must have returned true before one is called.
 */
#include "encodings/double_byte_gather_steps.h"

#include "encodings/dispatched_intrinsics.h"
#include "encodings/vector_steps.h"
#include "encodings/wide_vector_steps.h"

namespace varnel {
namespace detail {

#if defined(VARNEL_X86_DISPATCHED_STEPS)

bool DoubleByteGatherAvailable() {
    // VL is checked as well because the gathers use masked compares and stores on 256-bit
    // registers. The answer is computed on the first call and kept.
    static const bool available = Avx512Vbmi2Steps() && __builtin_cpu_supports("avx512vl");
    return available;
}

namespace {

// The first `size` of 64 bytes.
uint64_t Within(std::ptrdiff_t size) {
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. A size of 3 gives 0b111
    // and 0 gives an empty mask; a negative size is not allowed.
    return size >= 64 ? ~uint64_t{0} : (uint64_t{1} << size) - 1;
}

// The lanes of a gather of sixteen codes that `left` codes fill.
__mmask16 GatherLanes(uint32_t left) {
    return static_cast<__mmask16>(left >= 16 ? 0xFFFF : (1u << left) - 1);
}

// The pair index, lead * 256 + trail, of the first sixteen codes of packed leads and trails.
__attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2"))) __m512i PairIndex(
    __m512i leads, __m512i trails) {
    return _mm512_or_si512(
        _mm512_slli_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(leads)), 8),
        _mm512_cvtepu8_epi32(_mm512_castsi512_si128(trails)));
}

}  // namespace

__attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2"))) void ClassifyBytes(
    const unsigned char* p, std::ptrdiff_t size, uint64_t& high, uint64_t& shiftJISLeads) {
    // Bytes past `size` are neither read nor able to fault; they become 0, which sets no bit in
    // either mask.
    const __m512i bytes = _mm512_maskz_loadu_epi8(Within(size), p);
    high = _mm512_movepi8_mask(bytes);
    // (byte ^ 0x20) - 0xA1 below 0x3C, as the scalar length rule has it; 0 is not a lead.
    const __m512i offset = _mm512_sub_epi8(_mm512_xor_si512(bytes, _mm512_set1_epi8(0x20)),
                                           _mm512_set1_epi8(static_cast<char>(0xA1)));
    // The XOR makes the two lead ranges adjoin: 0x81 gives 0 and 0x9F gives 0x1E, then 0xE0 gives
    // 0x1F and 0xFC gives 0x3B. Other bytes land higher, as 0xA0 does at 0xDF after wrapping.
    shiftJISLeads = _mm512_cmplt_epu8_mask(offset, _mm512_set1_epi8(0x3C));
}

__attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2"))) uint32_t GatherDecodeCodes(
    const ky_wchar* pairs, const unsigned char* p, std::ptrdiff_t size, uint64_t starts,
    uint64_t twoByte, ky_wchar* out, bool& missing) {
    // The first and second byte of every code, packed to the low lanes in order.
    __m512i leads = _mm512_maskz_compress_epi8(starts, _mm512_maskz_loadu_epi8(Within(size), p));
    // Loading from p + 1 puts the following byte at each start's position, so the same compress
    // keeps both halves of a code in one lane. Only size - 1 bytes are readable from there, so
    // `size` must be at least 1. A start outside `twoByte` gets trail 0.
    __m512i trails = _mm512_maskz_compress_epi8(
        starts, _mm512_maskz_loadu_epi8(twoByte & Within(size - 1), p + 1));
    const auto count = static_cast<uint32_t>(__builtin_popcountll(starts));
    const __m256i none = _mm256_set1_epi16(-1);
    uint32_t misses = 0;
    for (uint32_t done = 0; done < count; done += 16) {
        const __mmask16 lanes = GatherLanes(count - done);
        const __m512i index = PairIndex(leads, trails);
        // Each lane reads two entries; the table has one past the last for the last.
        const __m512i found =
            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, index, pairs, 2);
        // The low half of each lane is the wanted entry; the upper half is its neighbour and is
        // dropped.
        const __m256i units = _mm512_cvtepi32_epi16(found);
        // A miss does not end the loop: 0xFFFF is stored among the units, so the caller has to
        // look at `missing` before using them.
        misses |= _mm256_mask_cmpeq_epi16_mask(lanes, units, none);
        _mm256_mask_storeu_epi16(out + done, lanes, units);
        // Rotates by four 32-bit lanes, which is sixteen bytes, to bring the next sixteen codes to
        // the bottom. At most 64 starts means four rounds, so no code comes round twice.
        leads = _mm512_alignr_epi32(leads, leads, 4);
        trails = _mm512_alignr_epi32(trails, trails, 4);
    }
    missing = misses != 0;
    return count;
}

namespace {

// `table[byte]` for each of 64 bytes: four 64-byte quarters, two picked by the top bit and
// permuted by the low seven.
__attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2"))) __m512i LookUp256(
    const uint8_t* table, __m512i bytes) {
    // The permute ignores the top bit of each index. Byte 0xC5 selects entry 0x45 of both halves,
    // and the blend then takes the upper one, table[0xC5].
    const __m512i low =
        _mm512_permutex2var_epi8(_mm512_loadu_si512(table), bytes, _mm512_loadu_si512(table + 64));
    const __m512i high = _mm512_permutex2var_epi8(_mm512_loadu_si512(table + 128), bytes,
                                                  _mm512_loadu_si512(table + 192));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), low, high);
}

}  // namespace

__attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2"))) uint64_t PairPlaces(
    const uint8_t* lead, const uint8_t* trail, const unsigned char* p) {
    // Neighbouring bits can both be set when a byte is marked in both tables, so the result may
    // hold overlapping pairs.
    return _mm512_test_epi8_mask(LookUp256(lead, _mm512_loadu_si512(p)),
                                 LookUp256(trail, _mm512_loadu_si512(p + 1)));
}

__attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2"))) uint32_t GatherReplacedCodes(
    const uint32_t* pairs, uint32_t replacedBit, const unsigned char* p, uint64_t starts,
    ky_wchar* out, bool& replaced) {
    // These loads are unmasked, so 65 bytes must be readable however few starts are set.
    __m512i leads = _mm512_maskz_compress_epi8(starts, _mm512_loadu_si512(p));
    __m512i trails = _mm512_maskz_compress_epi8(starts, _mm512_loadu_si512(p + 1));
    const auto count = static_cast<uint32_t>(__builtin_popcountll(starts));
    const __m512i bit = _mm512_set1_epi32(static_cast<int>(replacedBit));
    uint32_t marked = 0;
    for (uint32_t done = 0; done < count; done += 16) {
        const __mmask16 lanes = GatherLanes(count - done);
        const __m512i index = PairIndex(leads, trails);
        const __m512i found =
            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, index, pairs, 4);
        marked |= _mm512_mask_test_epi32_mask(lanes, found, bit);
        // Narrowing keeps the low 16 bits, so a flag above them never reaches the output.
        _mm256_mask_storeu_epi16(out + done, lanes, _mm512_cvtepi32_epi16(found));
        leads = _mm512_alignr_epi32(leads, leads, 4);
        trails = _mm512_alignr_epi32(trails, trails, 4);
    }
    replaced = marked != 0;
    return count;
}

__attribute__((target("avx512bw,avx512vl,avx512vbmi,avx512vbmi2"))) void GatherEncodeBlocks(
    const uint16_t* codes, const ky_wchar*& in, const ky_wchar* stop, unsigned char*& out,
    const unsigned char* outStop) {
    constexpr std::ptrdiff_t kStep = 32;
    const __m512i none = _mm512_set1_epi16(-1);
    // The first byte of every code is written; the second where it is not 0 (a one-byte code).
    constexpr uint64_t kFirstBytes = 0x5555555555555555ULL;
    const ky_wchar* p = in;
    unsigned char* o = out;
    // The room test uses the full 64 bytes because the store below writes a whole register, even
    // when the 32 codes need fewer.
    for (; stop - p >= kStep && outStop - o >= 2 * kStep; p += kStep) {
        const __m512i units = _mm512_loadu_si512(p);
        const __m512i low = _mm512_cvtepu16_epi32(_mm512_castsi512_si256(units));
        const __m512i high = _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(units, 1));
        // Each lane reads four bytes at a two-byte entry, so unit 0xFFFF also touches entry 65536,
        // the extra one at the end.
        const __m256i first = _mm512_cvtepi32_epi16(_mm512_i32gather_epi32(low, codes, 2));
        const __m256i second = _mm512_cvtepi32_epi16(_mm512_i32gather_epi32(high, codes, 2));
        const __m512i found = _mm512_inserti64x4(_mm512_castsi256_si512(first), second, 1);
        // Leaves before the store and before either position moves, so the caller resumes at the
        // first unit of this step.
        if (_mm512_cmpeq_epi16_mask(found, none) != 0) break;
        // Code 0x0041 keeps one byte and 0x4130 keeps 0x30 then 0x41. Code 0 still writes its
        // single zero byte, thanks to the fixed mask.
        const __mmask64 keep = _mm512_test_epi8_mask(found, found) | kFirstBytes;
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, found));
        // Advances by the kept bytes only; the zeros stored after them are overwritten by whatever
        // is written next.
        o += __builtin_popcountll(keep);
    }
    in = p;
    out = o;
}

#else

bool DoubleByteGatherAvailable() {
    return false;
}

void ClassifyBytes(const unsigned char*, std::ptrdiff_t, uint64_t& high, uint64_t& shiftJISLeads) {
    high = 0;
    shiftJISLeads = 0;
}

uint32_t GatherDecodeCodes(const ky_wchar*, const unsigned char*, std::ptrdiff_t, uint64_t,
                           uint64_t, ky_wchar*, bool& missing) {
    // Reports a miss with no units written, so the empty result cannot pass for a decoded block.
    missing = true;
    return 0;
}

uint64_t PairPlaces(const uint8_t*, const uint8_t*, const unsigned char*) {
    return 0;
}

uint32_t GatherReplacedCodes(const uint32_t*, uint32_t, const unsigned char*, uint64_t, ky_wchar*,
                             bool& replaced) {
    replaced = false;
    return 0;
}

// Leaves both positions where they were, as the vector version does when it cannot take a step.
void GatherEncodeBlocks(const uint16_t*, const ky_wchar*&, const ky_wchar*, unsigned char*&,
                        const unsigned char*) {}

#endif

}  // namespace detail
}  // namespace varnel

#include <varnel/detect/escape_detectors.h>

#include <varnel/encodings/hz_encoding.h>
#include <varnel/encodings/iso2022_encodings.h>

#include <cstring>
#include <vector>

#include "detect/ascii_runs.h"
#include "encodings/dispatched_intrinsics.h"
#include "encodings/wide_vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace {

// Where the sequences of `length` bytes to look at start: `length` - 1 bytes before the first
// new byte (not before the buffer), so that each is seen once, also when an arrival splits it.
inline const unsigned char* FirstSequenceStart(const unsigned char* bufferStart,
                                               const unsigned char* firstNew,
                                               std::ptrdiff_t length) {
    return firstNew - bufferStart >= length - 1 ? firstNew - (length - 1) : bufferStart;
}

// The sequences from `p` on that fit before `end` and begin with ESC.
template <typename Match>
int32_t CountSequences(const unsigned char* p, const unsigned char* end, std::ptrdiff_t length,
                       Match match) {
    int32_t count = 0;
    while (end - p >= length) {
        const void* escape = std::memchr(p, 0x1B, static_cast<std::size_t>(end - p - length + 1));
        if (escape == nullptr) break;
        p = static_cast<const unsigned char*>(escape);
        if (match(p)) ++count;
        ++p;
    }
    return count;
}

bool IsJPDesignation(const unsigned char* p) {
    return p[0] == 0x1B &&
           ((p[1] == '(' && p[2] == 'J') || (p[1] == '$' && (p[2] == '@' || p[2] == 'B')));
}

// ISO-2022-JP text has an escape every few characters, too often for a search to pay: the
// designations starting at 64 places are tested at once, where the 64 bytes hold an ESC at
// all. Adds those that start from `p` while 66 bytes remain before `end`; returns where it
// stopped.
inline const unsigned char* CountJPDesignationBlocks(const unsigned char* p,
                                                     const unsigned char* end, int32_t& count) {
#if defined(VARNEL_SSE2_STEPS)
    const __m128i zero = _mm_setzero_si128();
    const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const auto designations = [&is](const unsigned char* at, __m128i escape) {
        const __m128i second = detail::Load16(at + 1);
        const __m128i third = detail::Load16(at + 2);
        const __m128i roman = _mm_and_si128(is(second, '('), is(third, 'J'));
        const __m128i kanji =
            _mm_and_si128(is(second, '$'), _mm_or_si128(is(third, '@'), is(third, 'B')));
        return _mm_and_si128(escape, _mm_or_si128(roman, kanji));
    };
    for (; end - p >= 66; p += 64) {
        __m128i escapes[4];
        for (int i = 0; i < 4; ++i)
            escapes[i] = is(detail::Load16(p + 16 * i), 0x1B);
        const __m128i any = _mm_or_si128(_mm_or_si128(escapes[0], escapes[1]),
                                         _mm_or_si128(escapes[2], escapes[3]));
        if (_mm_movemask_epi8(any) == 0) continue;
        // Each lane counts down by its matches, at most 4.
        __m128i lanes = zero;
        for (int i = 0; i < 4; ++i)
            lanes = _mm_add_epi8(lanes, designations(p + 16 * i, escapes[i]));
        const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, lanes), zero);
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#else
    (void)end, (void)count;
#endif
    return p;
}

// The pair bytes of GB mode: a first byte 0x21-0x77 and a second 0x21-0x7E.
constexpr bool IsPairFirst(uint32_t byte) {
    return byte >= 0x21 && byte <= 0x77;
}

constexpr bool IsPairSecond(uint32_t byte) {
    return byte >= 0x21 && byte <= 0x7E;
}

constexpr std::ptrdiff_t kHZBlock = 64;

// What HZBlockStep reads of 64 bytes, one bit a byte.
struct HZBlockMasks {
    uint64_t high = 0;
    uint64_t tilde = 0;
    uint64_t open = 0;    // '{'
    uint64_t close = 0;   // '}'
    uint64_t first = 0;   // may begin a pair
    uint64_t second = 0;  // may end one
};

#if defined(VARNEL_X86_DISPATCHED_STEPS)
// The shifts are counted and the modes found by bit arithmetic, which carry-less
// multiplication and popcnt make a few instructions; every x86-64 processor of the last
// decade has both.
bool HZBlocksAvailable() {
    static const bool available = (__builtin_cpu_init(), __builtin_cpu_supports("pclmul") &&
                                                             __builtin_cpu_supports("popcnt"));
    return available;
}

#define VARNEL_HZ_BLOCK_TARGET __attribute__((target("popcnt,pclmul")))

constexpr uint64_t kEvenBits = 0x5555555555555555ull;
constexpr uint64_t kOddBits = ~kEvenBits;

// Bit i set where bits 0 to i of x hold an odd number of ones.
VARNEL_HZ_BLOCK_TARGET inline uint64_t PrefixXor(uint64_t x) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), _mm_set1_epi8(-1), 0);
    return static_cast<uint64_t>(_mm_cvtsi128_si64(product));
}

VARNEL_HZ_BLOCK_TARGET inline HZBlockMasks ReadHZBlock(const unsigned char* p) {
    HZBlockMasks m;
    const __m128i space = _mm_set1_epi8(0x20);
    for (int i = 0; i < 4; ++i) {
        const __m128i v = detail::Load16(p + 16 * i);
        const int shift = 16 * i;
        const auto bits = [shift](__m128i lanes) {
            return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes))) << shift;
        };
        // Signed compares: the bytes above 0x7F are negative, below every pair byte.
        const __m128i aboveSpace = _mm_cmpgt_epi8(v, space);
        m.high |= bits(v);
        m.tilde |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('~')));
        m.open |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('{')));
        m.close |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('}')));
        m.first |= bits(_mm_and_si128(aboveSpace, _mm_cmplt_epi8(v, _mm_set1_epi8(0x78))));
        m.second |= bits(_mm_and_si128(aboveSpace, _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F))));
    }
    return m;
}

// 64 bytes of plain HZ text taken at once from ASCII mode or from GB mode before a pair: ASCII
// without a tilde but in "~{", runs of pairs each ending before a "~}", and every shift gains 1.
// The shifts are found first and the bytes between them checked to be what the machine would
// read there; anything else (a high byte, "~~", a line continuation, a space in GB mode, an
// empty run) takes the machine. A last tilde is left to the next step: the caller takes `n`, 63
// bytes where the 64th is a tilde, else 64. Returns whether it took them, and sets `row` to the
// machine's state after them.
VARNEL_HZ_BLOCK_TARGET inline bool HZBlockFromMasks(const HZBlockMasks& m, std::ptrdiff_t n,
                                                    bool gb, uint32_t pairRow,
                                                    uint32_t afterFirstRow, uint32_t& row,
                                                    int32_t& gains) {
    if (m.high != 0) return false;
    const uint64_t inBlock = ~0ull >> (kHZBlock - n);
    const uint64_t opens = (m.tilde << 1) & m.open & inBlock;    // the braces of "~{"
    const uint64_t closes = m.tilde & (m.close >> 1) & inBlock;  // the tildes of "~}"
    const uint64_t starts = (opens << 1) & inBlock;
    const uint64_t toggled = PrefixXor(starts | closes);
    // The pair bytes, if every shift is one. Each tilde outside them must begin a shift, which
    // also holds the shifts to taking turns: a second "~{" or "~}" in a row would leave its
    // tilde among the pairs.
    const uint64_t pairs = (gb ? ~toggled : toggled) & inBlock;
    if ((m.tilde & ~pairs & inBlock) != ((opens >> 1) | closes)) return false;
    if ((pairs & ~m.second) != 0) return false;
    // A run of pairs begun at an odd place has its second bytes at even places: adding its
    // first bit carries through the run and clears it.
    const uint64_t runStarts = pairs & ~(pairs << 1);
    const uint64_t oddRuns = pairs & ~(pairs + (runStarts & kOddBits));
    const uint64_t seconds = (oddRuns & kEvenBits) | (pairs & ~oddRuns & kOddBits);
    if ((pairs & ~seconds & ~m.first) != 0) return false;
    // Each run ends after a second byte.
    if (((closes >> 1) & pairs & ~seconds) != 0) return false;
    gains += __builtin_popcountll(opens) + __builtin_popcountll(closes);
    const uint64_t last = 1ull << (n - 1);
    if ((opens & last) != 0)
        row = pairRow;
    else if ((pairs & last) != 0)
        row = (seconds & last) != 0 ? pairRow : afterFirstRow;
    else
        row = 0;
    return true;
}

VARNEL_HZ_BLOCK_TARGET bool HZBlockStep(const unsigned char* p, std::ptrdiff_t n, bool gb,
                                        uint32_t pairRow, uint32_t afterFirstRow, uint32_t& row,
                                        int32_t& gains) {
    return HZBlockFromMasks(ReadHZBlock(p), n, gb, pairRow, afterFirstRow, row, gains);
}

// The same with the masks read by AVX-512 BW, a compare each.
__attribute__((target("avx512bw,popcnt,pclmul"))) bool HZWideBlockStep(
    const unsigned char* p, std::ptrdiff_t n, bool gb, uint32_t pairRow, uint32_t afterFirstRow,
    uint32_t& row, int32_t& gains) {
    const __m512i v = _mm512_loadu_si512(p);
    const __m512i fromFirstPairByte = _mm512_sub_epi8(v, _mm512_set1_epi8(0x21));
    HZBlockMasks m;
    m.high = _mm512_movepi8_mask(v);
    m.tilde = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('~'));
    m.open = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('{'));
    m.close = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('}'));
    m.first = _mm512_cmplt_epu8_mask(fromFirstPairByte, _mm512_set1_epi8(0x77 - 0x21 + 1));
    m.second = _mm512_cmplt_epu8_mask(fromFirstPairByte, _mm512_set1_epi8(0x7E - 0x21 + 1));
    return HZBlockFromMasks(m, n, gb, pairRow, afterFirstRow, row, gains);
}

#else

bool HZBlocksAvailable() {
    return false;
}

bool HZBlockStep(const unsigned char*, std::ptrdiff_t, bool, uint32_t, uint32_t, uint32_t&,
                 int32_t&) {
    return false;
}

bool HZWideBlockStep(const unsigned char*, std::ptrdiff_t, bool, uint32_t, uint32_t, uint32_t&,
                     int32_t&) {
    return false;
}

#endif

// The HZ machine flattened for detection: one entry per state and byte, bits 0-11 the next
// state times 256, bit 16 a byte that costs 1, bit 24 a shift ("~{" or "~}") that gains 1.
class HZDetectionTable {
  public:
    static constexpr uint32_t kRowMask = 0x0FFF;
    static constexpr int kCostShift = 16;
    static constexpr int kGainShift = 24;
    static constexpr uint32_t kCost = 1u << kCostShift;
    static constexpr uint32_t kGain = 1u << kGainShift;

    HZDetectionTable() {
        const HZStateMachine& machine = HZStateMachine::Instance();
        entries_.resize(machine.StateCount() * 256u);
        for (uint16_t state = 0; state < machine.StateCount(); ++state) {
            for (uint32_t byte = 0; byte < 256; ++byte) {
                const ByteStateMachine::Transition& t =
                    machine.Lookup(state, static_cast<unsigned char>(byte));
                uint32_t entry = static_cast<uint32_t>(t.next) * 256;
                if (t.action == kHZIllegal || t.action == kHZGBModeByte) entry |= kCost;
                if (t.action == kHZEnterGB || t.action == kHZLeaveGB) entry |= kGain;
                entries_[state * 256u + byte] = entry;
            }
        }
        // In ASCII mode, whether every byte but the tilde stays there, costing 1 exactly when
        // its high bit is set: then a run up to the next tilde is settled by counting.
        asciiModeCounts_ = entries_.size() <= (kRowMask + 1);
        for (uint32_t byte = 0; byte < 256 && asciiModeCounts_; ++byte) {
            if (byte == '~') continue;
            asciiModeCounts_ = entries_[byte] == (byte >= 0x80 ? kCost : 0);
        }
        FindPairState(machine.StateCount());
    }

    // The GB-mode state before a pair: the state that a pair's first byte leaves for another,
    // which its second byte leaves for the first again, neither costing nor gaining; and which
    // bytes may stand first and second in such a pair.
    void FindPairState(uint16_t states) {
        for (uint32_t a = 1; a < states; ++a) {
            const uint32_t b = (entries_[a * 256 + 0x21] & kRowMask) / 256;
            if (b == a || b == 0 || entries_[b * 256 + 0x21] != a * 256) continue;
            pairRow_ = a * 256;
            afterFirstRow_ = b * 256;
            blocksApply_ = asciiModeCounts_;
            for (uint32_t byte = 0; byte < 256; ++byte) {
                pairFirst_[byte] = entries_[a * 256 + byte] == b * 256;
                pairSecond_[byte] = entries_[b * 256 + byte] == a * 256;
                blocksApply_ = blocksApply_ && pairFirst_[byte] == IsPairFirst(byte) &&
                               pairSecond_[byte] == IsPairSecond(byte);
            }
            return;
        }
    }

    static const HZDetectionTable& Instance() {
        static const HZDetectionTable table;
        return table;
    }

    const uint32_t* Entries() const { return entries_.data(); }
    bool AsciiModeCounts() const { return asciiModeCounts_; }
    uint32_t PairRow() const { return pairRow_; }
    uint32_t AfterFirstRow() const { return afterFirstRow_; }
    // Whether the machine's pairs are those HZBlockStep takes.
    bool BlocksApply() const { return blocksApply_; }

    // From the state before a pair: past every whole pair of GB bytes, which change nothing.
    // Each test reads two bytes and waits on no table load, so the pairs go by quickly.
    const unsigned char* SkipPairs(const unsigned char* p, const unsigned char* end) const {
        while (end - p >= 2 && (pairFirst_[p[0]] & pairSecond_[p[1]]))
            p += 2;
        return p;
    }

  private:
    std::vector<uint32_t> entries_;
    bool asciiModeCounts_ = false;
    // No state has this row until one is found.
    uint32_t pairRow_ = ~0u;
    uint32_t afterFirstRow_ = ~0u;
    bool blocksApply_ = false;
    bool pairFirst_[256] = {};
    bool pairSecond_[256] = {};
};

}  // namespace

void ISO2022JPDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    const unsigned char* p = FirstSequenceStart(bufferStart, firstNew, 3);
    int32_t designations = detail::CountJPDesignationsWide(p, end);
    p = CountJPDesignationBlocks(p, end, designations);
    score += designations + CountSequences(p, end, 3, IsJPDesignation);
    score -= detail::CountHighBytes(firstNew, end);
}

void ISO2022KRDetector::ExamineBytes(const unsigned char* bufferStart,
                                     const unsigned char* firstNew, const unsigned char* end) {
    score +=
        CountSequences(FirstSequenceStart(bufferStart, firstNew, 4), end, 4,
                       [](const unsigned char* p) { return std::memcmp(p + 1, "$)C", 3) == 0; });
    score -= detail::CountHighBytes(firstNew, end);
}

void HZDetector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                              const unsigned char* end) {
    const HZDetectionTable& table = HZDetectionTable::Instance();
    const uint32_t* entries = table.Entries();
    uint32_t row = static_cast<uint32_t>(state_) * 256;
    int32_t costs = 0;
    int32_t gains = 0;
    // Where a block step is tried again after one that did not apply.
    const unsigned char* retry = table.BlocksApply() && HZBlocksAvailable() ? firstNew : end;
    const bool wide = detail::Avx512BwSteps();
    for (const unsigned char* p = firstNew; p < end;) {
        if ((row == 0 || row == table.PairRow()) && p >= retry) {
            if (end - p < kHZBlock) {
                retry = end;
            } else {
                // The length is read apart from the block, so that where the next block
                // starts does not wait on this one's checks.
                const std::ptrdiff_t n = p[kHZBlock - 1] == '~' ? kHZBlock - 1 : kHZBlock;
                const bool gb = row != 0;
                const bool taken = wide ? HZWideBlockStep(p, n, gb, table.PairRow(),
                                                          table.AfterFirstRow(), row, gains)
                                        : HZBlockStep(p, n, gb, table.PairRow(),
                                                      table.AfterFirstRow(), row, gains);
                if (taken) {
                    p += n;
                    continue;
                }
                retry = p + kHZBlock;
            }
        }
        if (row == 0 && table.AsciiModeCounts()) {
            // Short ASCII runs between GB runs (HZ text) end at a tilde soon; where high bytes
            // come (other encodings' text), the run up to the next tilde is counted whole.
            p = detail::SkipAsciiExcept(p, end, '~');
            if (p == end) break;
            if (*p >= 0x80) {
                const void* tilde = std::memchr(p, '~', static_cast<std::size_t>(end - p));
                const unsigned char* stop =
                    tilde != nullptr ? static_cast<const unsigned char*>(tilde) : end;
                costs += detail::CountHighBytes(p, stop);
                p = stop;
                if (p == end) break;
            }
        }
        if (row == table.PairRow()) {
            p = table.SkipPairs(p, end);
            if (p == end) break;
        }
        const uint32_t entry = entries[row | *p++];
        costs += static_cast<int32_t>((entry >> HZDetectionTable::kCostShift) & 0xFF);
        gains += static_cast<int32_t>(entry >> HZDetectionTable::kGainShift);
        row = entry & HZDetectionTable::kRowMask;
    }
    score += gains - costs;
    state_ = static_cast<uint16_t>(row / 256);
}

ExternalEncodingDetector* ISO2022JPEncoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) ISO2022JPDetector(*this);
}

ExternalEncodingDetector* ISO2022KREncoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) ISO2022KRDetector(*this);
}

ExternalEncodingDetector* HZGB2312Encoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    return new (allocator) HZDetector(*this);
}

}  // namespace varnel

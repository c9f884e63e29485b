// The decoder and encoder of the double-byte encodings, as templates over the encoding class
// so that its hooks are called directly (the classes are final) rather than through the
// virtual slots.
//
// Real CJK text is runs of two-byte codes with ASCII islands, so both coders first run a flat
// loop: one load per code of one or two bytes (a table indexed by the byte and the one after
// it), one load per unit when encoding, without a branch on the code's length: mixed text
// switches between one- and two-byte codes all the time, which no branch predicts. Those flat
// tables are derived once per encoding from the grammar and the hooks, so they cannot disagree with
// them. Where every trail byte has the high bit set too (the EUC forms), the decoder first finds
// where every code of 64 bytes starts from the bytes' high bits alone, so that no step waits for
// the length of the code before it. Anything the flat tables have no answer for (a three- or
// four-byte sequence, a problem, a split pair, the behavior's forced set, a budget) goes through
// the exact loop, which steps the grammar one byte at a time; the flat loop takes over again as
// soon as the grammar is back in its initial state.
//
// The exact loop is the table decoder's own (StepTableByte over TableDecoderBase's state), so a
// sequence the end cuts off is reported by Finish with its bytes, and a byte that breaks a
// sequence is left in the input and decoded afresh, as in every table decoder.
#pragma once

#include <varnel/encoding/conversion_result.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/byte_grammar.h>
#include <varnel/encodings/detail/forced_direct_set.h>
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/encodings/table_decoder.h>
#include <varnel/foundation/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "encodings/double_byte_gather_steps.h"
#include "encodings/table_coding_loops.h"
#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace detail {

// How the flat decode loop tells the length of a code from its first byte, by arithmetic
// rather than a load so that the chain from one code to the next stays short: below 0x80 one
// byte, else two (the EUC forms and Big5); two for the lead bytes 0x81-0x9F and 0xE0-0xFC,
// else one (Shift_JIS and code page 932); always two (bare JIS X 0208); or from a table.
enum class FlatLength : uint8_t { kHighBitLeads, kShiftJISLeads, kAlwaysTwo, kTable };

template <FlatLength kRule>
inline uint32_t FlatLengthOf(uint32_t byte, const uint8_t* table) {
    if (kRule == FlatLength::kHighBitLeads) return 1 + (byte >> 7);
    if (kRule == FlatLength::kShiftJISLeads)
        return 1 + (static_cast<uint8_t>((byte ^ 0x20) - 0xA1) < 0x3C ? 1 : 0);
    if (kRule == FlatLength::kAlwaysTwo) return 2;
    return table[byte];
}

// The flat decode table of one encoding, indexed by a byte and the byte after it. For a byte
// that is a one-byte code with a character, every entry of its row holds that character and
// `length` is 1; for a lead byte whose sequences are two bytes long, the entry of each trail
// byte holds the character of that pair (or kNoFlatAnswer) and `length` is 2. Every other row
// is kNoFlatAnswer (`length` 0): those bytes take the exact loop.
struct DoubleByteDecodeTables {
    static constexpr ky_wchar kNoFlatAnswer = 0xFFFF;

    // 65536 entries and one past the last, so that a four-byte read of the last stays inside.
    std::vector<ky_wchar> pairs;
    uint8_t length[256];
    FlatLength rule;
    // Every byte below 0x80 is a one-byte code of the character of the same value.
    bool asciiIdentity;
    // Under kHighBitLeads, every pair with an answer has a trail byte of 0x80 or above (the EUC
    // forms, not Big5): the high bits of the bytes alone then tell where each code starts.
    bool highTrails;
};

// The flat encode table, indexed by the unit: 64K entries (128 KiB), so a unit costs one load
// where a table of pages costs two dependent ones. An entry holds the one or two bytes of the
// unit's code in the order they are written (the first in the low 8 bits); a one-byte code has
// 0 as its second byte, and no two-byte code has a trail byte of 0. Units with a longer code or
// none are kNoFlatCode. One entry past the last keeps a four-byte read of the last one inside.
struct DoubleByteEncodeTables {
    static constexpr uint16_t kNoFlatCode = 0xFFFF;

    std::vector<uint16_t> codes;
    // A bit per unit without any code (kNoFlatCode is also a longer code), so that a
    // substitute can be written for it without the exact loop.
    std::vector<uint64_t> noCode;

    uint32_t CodeOf(ky_wchar unit) const { return codes[unit]; }
};

// The first rule that gives every byte with an answer its length.
inline FlatLength PickFlatLength(const uint8_t* length) {
    for (FlatLength rule :
         {FlatLength::kHighBitLeads, FlatLength::kShiftJISLeads, FlatLength::kAlwaysTwo}) {
        bool fits = true;
        for (uint32_t b = 0; b < 256 && fits; ++b) {
            const uint32_t want = length[b];
            if (want == 0) continue;
            const uint32_t got = rule == FlatLength::kHighBitLeads
                                     ? FlatLengthOf<FlatLength::kHighBitLeads>(b, length)
                                 : rule == FlatLength::kShiftJISLeads
                                     ? FlatLengthOf<FlatLength::kShiftJISLeads>(b, length)
                                     : FlatLengthOf<FlatLength::kAlwaysTwo>(b, length);
            fits = got == want;
        }
        if (fits) return rule;
    }
    return FlatLength::kTable;
}

template <typename Encoding>
DoubleByteDecodeTables BuildDecodeTables(const Encoding& encoding) {
    const ByteGrammar& grammar = encoding.Grammar();
    DoubleByteDecodeTables t;
    t.pairs.assign(65536 + 1, DoubleByteDecodeTables::kNoFlatAnswer);
    for (uint32_t b = 0; b < 256; ++b) {
        t.length[b] = 0;
        ky_wchar* row = &t.pairs[b * 256];
        ByteGrammarState state;
        uint32_t code = 0;
        const int32_t kind = grammar.Step(state, static_cast<unsigned char>(b), code);
        ky_wchar unit = 0;
        if (kind == ByteGrammar::kFinal) {
            if (!encoding.Encoding::CodeToUnicode(code, unit) ||
                unit == DoubleByteDecodeTables::kNoFlatAnswer)
                continue;
            std::fill(row, row + 256, unit);
            t.length[b] = 1;
            continue;
        }
        if (kind != ByteGrammar::kLead) continue;
        bool longer = false;
        for (uint32_t trail = 0; trail < 256; ++trail) {
            ByteGrammarState next = state;
            const int32_t step = grammar.Step(next, static_cast<unsigned char>(trail), code);
            if (step == ByteGrammar::kLead) longer = true;
            if (step == ByteGrammar::kFinal && encoding.Encoding::CodeToUnicode(code, unit))
                row[trail] = unit;
        }
        if (longer) {
            std::fill(row, row + 256, DoubleByteDecodeTables::kNoFlatAnswer);
            continue;
        }
        t.length[b] = 2;
    }
    t.rule = PickFlatLength(t.length);
    t.asciiIdentity = true;
    for (uint32_t b = 0; b < 0x80; ++b)
        if (t.length[b] != 1 || t.pairs[b * 256] != b) t.asciiIdentity = false;
    t.highTrails = t.rule == FlatLength::kHighBitLeads;
    for (uint32_t b = 0; b < 256 && t.highTrails; ++b) {
        if (t.length[b] != 2) continue;
        for (uint32_t trail = 0; trail < 0x80; ++trail)
            if (t.pairs[b * 256 + trail] != DoubleByteDecodeTables::kNoFlatAnswer)
                t.highTrails = false;
    }
    return t;
}

template <typename Encoding>
std::unique_ptr<DoubleByteEncodeTables> BuildEncodeTables(const Encoding& encoding) {
    auto t = std::make_unique<DoubleByteEncodeTables>();
    t->codes.assign(65536 + 1, DoubleByteEncodeTables::kNoFlatCode);
    t->noCode.assign(65536 / 64, 0);
    for (uint32_t unit = 0; unit < 65536; ++unit) {
        uint32_t number = 0;
        if (!encoding.Encoding::UnicodeToCode(static_cast<ky_wchar>(unit), number)) {
            t->noCode[unit >> 6] |= uint64_t{1} << (unit & 63);
            continue;
        }
        if (number > 0xFFFF || (number > 0xFF && (number & 0xFF) == 0)) continue;
        t->codes[unit] =
            static_cast<uint16_t>(number > 0xFF ? (number >> 8) | (number & 0xFF) << 8 : number);
    }
    return t;
}

// Built on first use, once per encoding class (the encodings are single objects).
template <typename Encoding>
const DoubleByteDecodeTables& DecodeTablesOf(const Encoding& encoding) {
    static const DoubleByteDecodeTables tables = BuildDecodeTables(encoding);
    return tables;
}

// What decoding a byte pair from the initial state gives when every problem is answered with
// U+FFFD: the unit in the low 16 bits, how many bytes it takes in bits 16 and 17 (a lead that
// the next byte breaks takes one, and the next byte is read afresh), and kReplaced when the
// unit is a replacement. 0 for a lead of a longer sequence, which the exact loop takes.
struct ReplacingDecodeTable {
    static constexpr uint32_t kReplaced = 1u << 18;

    std::vector<uint32_t> pairs;
    // Every lead takes the same set of trail bytes, and none leads a longer sequence: then a
    // code is two bytes long exactly when `lead` of its first byte and `trail` of the next are
    // both 1. Worked out from two small tables, the next code's place does not wait on the
    // load from the large one.
    bool separable;
    uint8_t lead[256];
    uint8_t trail[256];
};

template <typename Encoding>
ReplacingDecodeTable BuildReplacingDecodeTable(const Encoding& encoding) {
    constexpr uint32_t kReplacement = 0xFFFD | ReplacingDecodeTable::kReplaced;
    const ByteGrammar& grammar = encoding.Grammar();
    ReplacingDecodeTable t;
    t.pairs.assign(65536, 0);
    t.separable = true;
    bool trailsKnown = false;
    std::fill(t.trail, t.trail + 256, 0);
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t* row = &t.pairs[b * 256];
        ByteGrammarState state;
        uint32_t code = 0;
        const int32_t kind = grammar.Step(state, static_cast<unsigned char>(b), code);
        ky_wchar unit = 0;
        t.lead[b] = kind == ByteGrammar::kLead ? 1 : 0;
        if (kind != ByteGrammar::kLead) {
            const bool mapped =
                kind == ByteGrammar::kFinal && encoding.Encoding::CodeToUnicode(code, unit);
            std::fill(row, row + 256, (mapped ? unit : kReplacement) | 1u << 16);
            continue;
        }
        for (uint32_t trail = 0; trail < 256; ++trail) {
            ByteGrammarState next = state;
            const int32_t step = grammar.Step(next, static_cast<unsigned char>(trail), code);
            const uint8_t completes = step == ByteGrammar::kFinal ? 1 : 0;
            if (trailsKnown && t.trail[trail] != completes) t.separable = false;
            t.trail[trail] = completes;
            if (step == ByteGrammar::kLead) {
                t.separable = false;
                continue;
            }
            if (step != ByteGrammar::kFinal) {
                row[trail] = kReplacement | 1u << 16;
                continue;
            }
            const bool mapped = encoding.Encoding::CodeToUnicode(code, unit);
            row[trail] = (mapped ? unit : kReplacement) | 2u << 16;
        }
        trailsKnown = true;
    }
    return t;
}

// Built on the first problem a decoder of the encoding answers itself.
template <typename Encoding>
const ReplacingDecodeTable& ReplacingDecodeTableOf(const Encoding& encoding) {
    static const ReplacingDecodeTable table = BuildReplacingDecodeTable(encoding);
    return table;
}

// Codes a pair lookup each, problems answered with U+FFFD, up to `codes` of them or where the
// table has no answer, with fewer than two bytes or no room left. True when one of them was
// a replacement.
template <bool kSeparable>
bool ReplaceThroughPairs(const ReplacingDecodeTable& t, std::ptrdiff_t codes,
                         const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                         ky_wchar* outEnd) {
    const uint32_t* const pairs = t.pairs.data();
    const uint8_t* const lead = t.lead;
    const uint8_t* const trail = t.trail;
    const unsigned char* p = in;
    ky_wchar* o = out;
    uint32_t replaced = 0;
    // Each step takes at most two bytes and writes one unit: this many need no bounds test.
    const std::ptrdiff_t steps =
        std::min(codes, std::min<std::ptrdiff_t>((inEnd - p) / 2, outEnd - o));
    ky_wchar* const stepsEnd = o + steps;
    while (o != stepsEnd) {
        const uint32_t entry = pairs[p[0] << 8 | p[1]];
        if (!kSeparable && entry == 0) break;
        *o++ = static_cast<ky_wchar>(entry);
        p += kSeparable ? 1 + (lead[p[0]] & trail[p[1]]) : entry >> 16 & 3;
        replaced |= entry;
    }
    in = p;
    out = o;
    return (replaced & ReplacingDecodeTable::kReplaced) != 0;
}

// 64 bytes of a separable grammar (65 readable, room for 64 units): which places start a
// two-byte code, were each a code start, is found for the whole block first, so stepping from
// one code to the next is a shift and an add instead of a wait on loads. A lead in the last
// place is taken with its trail. True when one of the codes was a replacement.
inline bool ReplaceBlock(const ReplacingDecodeTable& t, const unsigned char*& in, ky_wchar*& out) {
    const unsigned char* const p = in;
    uint64_t twoByte = 0;
    for (uint32_t i = 0; i < 64; ++i)
        twoByte |= uint64_t{static_cast<uint8_t>(t.lead[p[i]] & t.trail[p[i + 1]])} << i;
    const uint32_t* const pairs = t.pairs.data();
    ky_wchar* o = out;
    uint32_t replaced = 0;
    uint32_t i = 0;
    while (i < 64) {
        const uint32_t entry = pairs[p[i] << 8 | p[i + 1]];
        *o++ = static_cast<ky_wchar>(entry);
        replaced |= entry;
        i += 1 + static_cast<uint32_t>(twoByte >> i & 1);
    }
    in = p + i;
    out = o;
    return (replaced & ReplacingDecodeTable::kReplaced) != 0;
}

template <typename Encoding>
const DoubleByteEncodeTables& EncodeTablesOf(const Encoding& encoding) {
    static const std::unique_ptr<DoubleByteEncodeTables> tables = BuildEncodeTables(encoding);
    return *tables;
}

// The eight bytes at `p` as a number whose low 8 bits are the first byte.
inline uint64_t LoadBytes8(const unsigned char* p) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// Widens the bytes at `in` to units up to the first byte that ends the run, or the end of
// either range. `stopsIn(word)` flags with its high bit each byte of an eight-byte word that
// ends the run (the lowest flag must be exact), and `stops(byte)` says the same of one byte.
// Each eight are widened whole and the run ended at the first flag among them, so the end of a
// run costs no step per byte.
template <typename StopsIn, typename Stops>
inline void WidenRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                     ky_wchar* outEnd, StopsIn stopsIn, Stops stops) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    while (inEnd - p >= 8 && outEnd - o >= 8) {
        const uint64_t flags = stopsIn(LoadBytes8(p));
        for (int i = 0; i < 8; ++i)
            o[i] = p[i];
        if (flags != 0) {
            const auto n = static_cast<uint32_t>(__builtin_ctzll(flags)) >> 3;
            in = p + n;
            out = o + n;
            return;
        }
        p += 8;
        o += 8;
    }
    while (p != inEnd && o != outEnd && !stops(*p))
        *o++ = *p++;
    in = p;
    out = o;
}

// Four codes from the eight bytes at `bytes` (the longest four codes take eight bytes): each
// code's length comes from the bytes already in a register, so no step waits for a load of the
// one before. Returns the bytes taken; `stopped` when the table has no answer for a code, which
// is left in the input.
template <FlatLength kRule>
inline std::ptrdiff_t DecodeFourCodes(const ky_wchar* pairs, const uint8_t* length, uint64_t bytes,
                                      ky_wchar*& o, bool& stopped) {
    std::ptrdiff_t taken = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t lead = static_cast<uint32_t>(bytes & 0xFF);
        const ky_wchar unit = pairs[lead << 8 | static_cast<uint32_t>(bytes >> 8 & 0xFF)];
        if (unit == DoubleByteDecodeTables::kNoFlatAnswer) {
            stopped = true;
            return taken;
        }
        *o++ = unit;
        const uint32_t n = FlatLengthOf<kRule>(lead, length);
        taken += n;
        bytes >>= 8 * n;
    }
    return taken;
}

// Eight bytes at `p` (room for eight units at `o`). Where every byte with the high bit set
// leads a two-byte code, eight such bytes are four codes whose places are known without
// looking at them, and eight bytes without it are eight one-byte codes (copied when the
// encoding maps them to themselves); other blocks take the codes one after the other.
template <FlatLength kRule>
inline std::ptrdiff_t DecodeFlatBlock(const DoubleByteDecodeTables& t, const unsigned char* p,
                                      ky_wchar*& o, bool& stopped) {
    const ky_wchar* const pairs = t.pairs.data();
    const uint64_t bytes = LoadBytes8(p);
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    if (kRule == FlatLength::kHighBitLeads || kRule == FlatLength::kAlwaysTwo) {
        const uint64_t high = bytes & kHighBits;
        if (kRule == FlatLength::kAlwaysTwo || high == kHighBits) {
            for (int i = 0; i < 4; ++i) {
                const ky_wchar unit = pairs[p[2 * i] << 8 | p[2 * i + 1]];
                if (unit == DoubleByteDecodeTables::kNoFlatAnswer) {
                    stopped = true;
                    return 2 * i;
                }
                *o++ = unit;
            }
            return 8;
        }
        if (high == 0 && t.asciiIdentity) {
            for (int i = 0; i < 8; ++i)
                o[i] = p[i];
            o += 8;
            return 8;
        }
        if (high == 0) {
            for (int i = 0; i < 8; ++i) {
                const ky_wchar unit = pairs[p[i] << 8];
                if (unit == DoubleByteDecodeTables::kNoFlatAnswer) {
                    stopped = true;
                    return i;
                }
                *o++ = unit;
            }
            return 8;
        }
    }
    return DecodeFourCodes<kRule>(pairs, t.length, bytes, o, stopped);
}

// The high bit of each of the eight bytes, bit i for byte i.
inline uint64_t HighBitsOf8(uint64_t bytes) {
    return ((bytes & 0x8080808080808080ULL) >> 7) * 0x0102040810204080ULL >> 56;
}

// Where the codes of 64 bytes start, when a byte with the high bit set leads a two-byte code
// whose trail has it too: each byte without the high bit is a code alone, and a run of high
// bytes alternates lead and trail from its first byte. `trailFirst` says the first byte is the
// trail of a lead in the last place of the bytes before. Found for all 64 at once, so the next
// block's place never waits on this one's bytes: adding a run's first bit to the run carries
// through it, which picks out the runs that start in an even place.
struct CodeStarts {
    uint64_t starts;
    // The starts of two-byte codes. The vector step looks a one-byte code up with a trail of
    // 0, which its row holds too, so that the bytes after ASCII and kana do not spread its
    // gathers over rows of the table that the cache then has to hold (the scalar loop loses
    // more to the masking than it gains).
    uint64_t twoByte;
    bool trailLast;
};

// The leads among `runs`, whose runs alternate lead and trail from their first byte.
inline uint64_t LeadsOfRuns(uint64_t runs) {
    constexpr uint64_t kEven = 0x5555555555555555ULL;
    const uint64_t firsts = runs & ~(runs << 1);
    const uint64_t evenRuns = runs & ~(runs + (firsts & kEven));
    return (evenRuns & kEven) | (runs & ~evenRuns & ~kEven);
}

inline CodeStarts CodeStartsOf(uint64_t high, bool trailFirst) {
    const uint64_t leads = LeadsOfRuns(high & ~static_cast<uint64_t>(trailFirst));
    return {(~high | leads) & ~static_cast<uint64_t>(trailFirst), leads, (leads >> 63) != 0};
}

// The same for Shift_JIS, whose trail bytes may look like anything: from `leads`, the bytes in
// the lead range. A run of those alternates lead and trail from its first byte as above, and
// the byte after a lead is its trail whatever it is.
inline CodeStarts ShiftJISCodeStartsOf(uint64_t leadRange, bool trailFirst) {
    const uint64_t leads = LeadsOfRuns(leadRange & ~static_cast<uint64_t>(trailFirst));
    return {~(leads << 1 | static_cast<uint64_t>(trailFirst)), leads, (leads >> 63) != 0};
}

// ReplaceBlock through the vector steps: where two-byte codes start is the alternate places of
// each run of places where a lead is followed by a trail, from the run's first, found for the
// block at once; the codes are then gathered.
inline bool ReplaceBlockGathered(const ReplacingDecodeTable& t, const unsigned char*& in,
                                 ky_wchar*& out) {
    const uint64_t leads = LeadsOfRuns(PairPlaces(t.lead, t.trail, in));
    bool replaced = false;
    out += GatherReplacedCodes(t.pairs.data(), ReplacingDecodeTable::kReplaced, in, ~(leads << 1),
                               out, replaced);
    in += 64 + (leads >> 63);
    return replaced;
}

// The bytes of the 64 at `p` in the Shift_JIS lead range, bit i for byte i.
#if defined(VARNEL_SSE2_STEPS)
inline uint64_t ShiftJISLeadRangeOf64(const unsigned char* p) {
    // FlatLengthOf's test in 16 lanes: (byte ^ 0x20) - 0xA1 below 0x3C, compared as signed
    // bytes after flipping their top bits.
    const __m128i flip = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(static_cast<char>(0xA1));
    const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i bound = _mm_set1_epi8(static_cast<char>(0x3C ^ 0x80));
    uint64_t leads = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i offset = _mm_xor_si128(_mm_sub_epi8(_mm_xor_si128(bytes, flip), first), top);
        const auto lanes = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(offset, bound)));
        leads |= uint64_t{lanes} << (16 * i);
    }
    return leads;
}
#else
inline uint64_t ShiftJISLeadRangeOf64(const unsigned char* p) {
    uint64_t leads = 0;
    for (int i = 0; i < 64; ++i)
        leads |= uint64_t{FlatLengthOf<FlatLength::kShiftJISLeads>(p[i], nullptr) == 2} << i;
    return leads;
}
#endif

// The units of the codes at `starts` of the 64 bytes at `p`, one load each: true when one of
// them is kNoFlatAnswer.
inline bool LookUpBlock(const ky_wchar* pairs, const unsigned char* p, const CodeStarts& codes,
                        ky_wchar*& o) {
    // Bit 16 is set by a unit of kNoFlatAnswer only.
    uint32_t missing = 0;
    for (uint64_t starts = codes.starts; starts != 0; starts &= starts - 1) {
        const unsigned char* const code = p + static_cast<uint32_t>(__builtin_ctzll(starts));
        const ky_wchar unit = pairs[code[0] << 8 | code[1]];
        *o++ = unit;
        missing |= uint32_t{unit} + 1;
    }
    static_assert(DoubleByteDecodeTables::kNoFlatAnswer == 0xFFFF, "bit 16 marks a miss");
    return missing >> 16 != 0;
}

// The same through the vector step, `size` bytes readable at `p`.
inline bool GatherBlock(const ky_wchar* pairs, const unsigned char* p, std::ptrdiff_t size,
                        const CodeStarts& codes, ky_wchar*& o) {
    bool missing = false;
    o += GatherDecodeCodes(pairs, p, size, codes.starts, codes.twoByte, o, missing);
    return missing;
}

// The high bit of each of the 64 bytes at `p`, bit i for byte i.
inline uint64_t HighBitsOf64(const unsigned char* p) {
    uint64_t high = 0;
    for (int i = 0; i < 8; ++i)
        high |= HighBitsOf8(LoadBytes8(p + 8 * i)) << (8 * i);
    return high;
}

template <FlatLength kRule>
inline CodeStarts BlockCodeStarts(const unsigned char* p, uint64_t high, bool trailFirst) {
    return kRule == FlatLength::kShiftJISLeads
               ? ShiftJISCodeStartsOf(ShiftJISLeadRangeOf64(p), trailFirst)
               : CodeStartsOf(high, trailFirst);
}

// The codes at `codes.starts` of the bytes at `p` (`size` readable, 65 for a whole block),
// written at `o`. Where the table has no answer for one, only the codes before it are
// written, and its place is returned; nullptr when all are written.
inline const unsigned char* DecodeBlockCodes(const ky_wchar* pairs, const unsigned char* p,
                                             std::ptrdiff_t size, const CodeStarts& codes,
                                             bool gather, ky_wchar*& o) {
    ky_wchar* const blockOut = o;
    if (!(gather ? GatherBlock(pairs, p, size, codes, o) : LookUpBlock(pairs, p, codes, o)))
        return nullptr;
    o = blockOut;
    for (uint64_t starts = codes.starts; starts != 0; starts &= starts - 1) {
        const auto at = static_cast<uint32_t>(__builtin_ctzll(starts));
        // A one-byte code's row holds its unit at every trail, and its next byte may be past
        // the end.
        const uint32_t trail = (codes.twoByte >> at & 1) != 0 ? p[at + 1] : 0;
        if (pairs[uint32_t{p[at]} << 8 | trail] == DoubleByteDecodeTables::kNoFlatAnswer)
            return p + at;
        ++o;
    }
    return nullptr;
}

// A last block shorter than this is left to the scalar loops: for a few codes, the latency of
// classifying and gathering is more than a few loads cost.
constexpr std::ptrdiff_t kGatherLeast = 32;

// The last bytes before `inEnd`, fewer than a whole block, as one more block (room for as
// many units as bytes): the codes that start and end in them are decoded, a lead in the last
// place is left for the exact loop to wait on its trail, and a code without an answer stops
// it there, as in DecodeHighTrailRuns. Short strings are often no more than this.
template <FlatLength kRule>
inline void DecodeLastBlock(const ky_wchar* pairs, const unsigned char*& p,
                            const unsigned char* inEnd, ky_wchar*& o, ky_wchar* outEnd) {
    const std::ptrdiff_t n = inEnd - p;
    if (n < kGatherLeast || n > 64 || outEnd - o < n) return;
    uint64_t high = 0;
    uint64_t leads = 0;
    ClassifyBytes(p, n, high, leads);
    CodeStarts codes = kRule == FlatLength::kShiftJISLeads ? ShiftJISCodeStartsOf(leads, false)
                                                           : CodeStartsOf(high, false);
    const uint64_t last = uint64_t{1} << (n - 1);
    const uint64_t cut = codes.twoByte & last;
    codes.starts &= ((last << 1) - 1) & ~cut;
    codes.twoByte &= ~cut;
    const unsigned char* const stop = DecodeBlockCodes(pairs, p, n, codes, true, o);
    p = stop != nullptr ? stop : p + n - (cut != 0 ? 1 : 0);
}

// Runs of 64 bytes while at least 65 are left (a lead in the last place reads one more) and 64
// units of room: every code's start from the high bits, then each code looked up without a
// branch on its length. A block with a code the table has no answer for is taken again up to
// that code, which is left in the input; a lead in the last place is taken with its trail.
// Shift_JIS (kShiftJISLeads) finds the starts from its lead range instead. With the vector
// steps the bytes left after the runs go as one more block.
template <FlatLength kRule>
inline void DecodeHighTrailRuns(const DoubleByteDecodeTables& t, const unsigned char*& in,
                                const unsigned char* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    // Nothing here for a short string: the scalar loops take it at once.
    if (inEnd - in < kGatherLeast) return;
    const ky_wchar* const pairs = t.pairs.data();
    const bool gather = DoubleByteGatherAvailable();
    const unsigned char* p = in;
    ky_wchar* o = out;
    bool trailFirst = false;
    while (inEnd - p >= 65 && outEnd - o >= 64) {
        const uint64_t high = HighBitsOf64(p);
        if (high == 0 && t.asciiIdentity && !trailFirst) {
            for (int i = 0; i < 64; ++i)
                o[i] = p[i];
            o += 64;
            p += 64;
            continue;
        }
        const CodeStarts codes = BlockCodeStarts<kRule>(p, high, trailFirst);
        if (const unsigned char* stop = DecodeBlockCodes(pairs, p, 65, codes, gather, o)) {
            in = stop;
            out = o;
            return;
        }
        p += 64;
        trailFirst = codes.trailLast;
    }
    // A lead in the last place was decoded with its trail, the first byte here.
    if (trailFirst) ++p;
    if (gather) DecodeLastBlock<kRule>(pairs, p, inEnd, o, outEnd);
    in = p;
    out = o;
}

// The flat decode loop for one length rule; stops where the table has no answer, with
// nothing pending, or when no room or fewer than two bytes are left.
template <FlatLength kRule>
void DecodeFlatBy(const DoubleByteDecodeTables& t, const unsigned char*& in,
                  const unsigned char* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    const ky_wchar* const pairs = t.pairs.data();
    const uint8_t* const length = t.length;
    bool stopped = false;
    // Where the long runs stop at a code without an answer, the loops below stop there too.
    if ((kRule == FlatLength::kHighBitLeads && t.highTrails) || kRule == FlatLength::kShiftJISLeads)
        DecodeHighTrailRuns<kRule>(t, p, inEnd, o, outEnd);
    while (!stopped && inEnd - p >= 8 && outEnd - o >= 8)
        p += DecodeFlatBlock<kRule>(t, p, o, stopped);
    while (!stopped) {
        // Each step takes at most two bytes and writes one unit: this many need no bounds test.
        const std::ptrdiff_t steps = std::min<std::ptrdiff_t>((inEnd - p) / 2, outEnd - o);
        if (steps == 0) break;
        ky_wchar* const stepsEnd = o + steps;
        while (o != stepsEnd) {
            const uint32_t lead = p[0];
            const ky_wchar unit = pairs[lead << 8 | p[1]];
            if (unit == DoubleByteDecodeTables::kNoFlatAnswer) break;
            *o++ = unit;
            p += FlatLengthOf<kRule>(lead, length);
        }
        if (o != stepsEnd) break;
    }
    // A last byte that is a code alone: its row holds the unit at every trail. Strings often
    // end in one (a full stop, a newline), which would otherwise take the exact loop.
    if (!stopped && inEnd - p == 1 && o != outEnd && length[*p] == 1) *o++ = pairs[*p++ << 8];
    in = p;
    out = o;
}

inline void DecodeFlat(const DoubleByteDecodeTables& t, const unsigned char*& in,
                       const unsigned char* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    switch (t.rule) {
        case FlatLength::kHighBitLeads:
            return DecodeFlatBy<FlatLength::kHighBitLeads>(t, in, inEnd, out, outEnd);
        case FlatLength::kShiftJISLeads:
            return DecodeFlatBy<FlatLength::kShiftJISLeads>(t, in, inEnd, out, outEnd);
        case FlatLength::kAlwaysTwo:
            return DecodeFlatBy<FlatLength::kAlwaysTwo>(t, in, inEnd, out, outEnd);
        case FlatLength::kTable:
            return DecodeFlatBy<FlatLength::kTable>(t, in, inEnd, out, outEnd);
    }
}

template <typename Encoding>
class DoubleByteDecoder final : public TableDecoderBase {
  public:
    explicit DoubleByteDecoder(const Encoding& encoding)
        : encoding_(encoding), tables_(DecodeTablesOf(encoding)) {}

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override {
        const Encoding& encoding = encoding_;
        auto map = [&encoding](uint32_t code, ky_wchar& unit) {
            return encoding.Encoding::CodeToUnicode(code, unit);
        };
        const ForcedDirectSet* forced = forced_.For(*this, encoding_.IsBasedOnASCII());
        const ByteGrammar& grammar = encoding_.Grammar();
        // Set after a problem answered here: bad input comes in runs, where nearly every block
        // of the flat loop has a code without an answer, so the run is read through the
        // replacing table instead until a stretch of it has no problem.
        bool badRun = false;
        for (;;) {
            if (forced == nullptr && state_.pendingLength == 0) {
                if (badRun) badRun = ReplaceRun(in, inEnd, out, outEnd);
                if (!badRun) DecodeFlat(tables_, in, inEnd, out, outEnd);
            }
            if (in == inEnd) return kInputExhausted;
            if (out == outEnd) return kOutputFull;
            const int32_t result = StepTableByte(grammar, map, forced, state_, in, out);
            if (result == kStepped) continue;
            if (!ReplaceProblem(result, out, outEnd)) return result;
            badRun = true;
        }
    }

    // The flat loop over the whole text, as Decode starts it.
    CleanDecodeLane CleanLane() const override { return {&DecodeClean, &tables_}; }

  private:
    static std::size_t DecodeClean(const void* tables, const unsigned char* in, std::size_t inSize,
                                   ky_wchar* out, std::size_t outCapacity) {
        const unsigned char* const inEnd = in + inSize;
        ky_wchar* at = out;
        DecodeFlat(*static_cast<const DoubleByteDecodeTables*>(tables), in, inEnd, at,
                   out + outCapacity);
        return in == inEnd ? static_cast<std::size_t>(at - out) : CleanDecodeLane::kGaveUp;
    }

    // Codes through the replacing table a block or a stretch at a time while each has a
    // problem: false when one had none (back to the flat loop), true when it stopped at a code
    // the table has no answer for or at the end of the input or the room.
    bool ReplaceRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                    ky_wchar* outEnd) {
        constexpr std::ptrdiff_t kStretch = 32;
        const ReplacingDecodeTable& table = ReplacingDecodeTableOf(encoding_);
        for (;;) {
            if (table.separable && inEnd - in > 64 && outEnd - out >= 64) {
                const bool replaced = DoubleByteGatherAvailable()
                                          ? ReplaceBlockGathered(table, in, out)
                                          : ReplaceBlock(table, in, out);
                if (!replaced) return false;
                NoteReplacedProblem();
                continue;
            }
            const ky_wchar* const written = out;
            const bool replaced =
                table.separable
                    ? ReplaceThroughPairs<true>(table, kStretch, in, inEnd, out, outEnd)
                    : ReplaceThroughPairs<false>(table, kStretch, in, inEnd, out, outEnd);
            if (replaced) NoteReplacedProblem();
            if (out - written < kStretch) return true;
            if (!replaced) return false;
        }
    }

    const Encoding& encoding_;
    const DoubleByteDecodeTables& tables_;
};

template <typename Encoding>
class DoubleByteEncoder final : public ExternalEncoder {
  public:
    explicit DoubleByteEncoder(const Encoding& encoding)
        : encoding_(encoding), tables_(EncodeTablesOf(encoding)) {
        MarkStateless();
    }

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override {
        const ForcedDirectSet* forced = forced_.For(*this, encoding_.IsBasedOnASCII());
        const Encoding& encoding = encoding_;
        auto map = [&encoding](ky_wchar unit, uint32_t& number) {
            return encoding.Encoding::UnicodeToCode(unit, number);
        };
        auto substitute = [this](unsigned char*& o, unsigned char* e) {
            return WriteSubstitute(o, e);
        };
        if (forced != nullptr || budget != EncodeBudget::kUnlimited)
            return EncodeTableUnits(map, forced, substitute, budget_, budget, in, inEnd, out,
                                    outEnd);
        const int32_t oneByte = OneByteSubstitute();
        for (;;) {
            if (oneByte < 0) {
                EncodeFlatRuns<false>(in, inEnd, out, outEnd, 0);
            } else if (EncodeFlatRuns<true>(in, inEnd, out, outEnd,
                                            static_cast<uint32_t>(oneByte))) {
                NoteSubstituted();
            }
            if (in == inEnd) return kInputExhausted;
            // The unit the flat loop stopped at and a few after it take the exact loop, which
            // may substitute and go on; then the flat loop takes over again.
            const ky_wchar* const stretchEnd = in + std::min(inEnd - in, kExactStretch);
            const int32_t result = EncodeTableUnits(map, forced, substitute, budget_, budget, in,
                                                    stretchEnd, out, outEnd);
            if (result != kInputExhausted || in == inEnd) return result;
        }
    }

    int32_t Finish(unsigned char*&, unsigned char*) override { return kFinished; }
    void Reset() override { budget_.Reset(); }

    // The flat runs over the whole text, on an encoder that no stream owns (the encodings
    // are single objects, so one a class serves): they are const and read only the tables.
    CleanEncodeLane CleanLane() const override {
        static const DoubleByteEncoder atRest(encoding_);
        return {&EncodeClean, &atRest};
    }

  private:
    static constexpr std::ptrdiff_t kExactStretch = 8;

    static std::size_t EncodeClean(const void* atRest, const ky_wchar* in, std::size_t inSize,
                                   unsigned char* out, std::size_t outCapacity) {
        if (outCapacity < static_cast<std::size_t>(kTableEncoderRoom))
            return CleanEncodeLane::kGaveUp;
        const ky_wchar* const inEnd = in + inSize;
        unsigned char* at = out;
        static_cast<const DoubleByteEncoder*>(atRest)->EncodeFlatRuns<false>(in, inEnd, at,
                                                                             out + outCapacity, 0);
        return in == inEnd ? static_cast<std::size_t>(at - out) : CleanEncodeLane::kGaveUp;
    }
    // The units of a step of GatherEncodeBlocks.
    static constexpr std::ptrdiff_t kGatherStep = 32;

    // The flat entry of `unit`; under kSubstitutes the one-byte `substitute` for a unit
    // without any code, which sets `substituted`.
    template <bool kSubstitutes>
    static uint32_t FlatCodeOf(const uint16_t* codes, const uint64_t* noCode, ky_wchar unit,
                               uint32_t substitute, bool& substituted) {
        const uint32_t code = codes[unit];
        if (!kSubstitutes || code != DoubleByteEncodeTables::kNoFlatCode ||
            (noCode[unit >> 6] >> (unit & 63) & 1) == 0)
            return code;
        substituted = true;
        return substitute;
    }

    // EncodeFlat, with the vector step taking every 32 units it can: the scalar loop takes
    // the units between, a stretch at a time, up to where it stops.
    template <bool kSubstitutes>
    bool EncodeFlatRuns(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                        unsigned char* outEnd, uint32_t substitute) const {
        // Fewer units than a vector step (short strings) go to the scalar loop at once.
        if (inEnd - in < kGatherStep || !DoubleByteGatherAvailable())
            return EncodeFlat<kSubstitutes>(in, inEnd, out, outEnd, substitute);
        // Text that is mostly without codes (substituted) would fail nearly every vector step:
        // each stretch with a substitute doubles the next, up to a limit, before the vector
        // step is tried again; a stretch without one starts over.
        constexpr std::ptrdiff_t kLongestStretch = 16 * kGatherStep;
        std::ptrdiff_t stretch = kGatherStep;
        bool substituted = false;
        for (;;) {
            GatherEncodeBlocks(tables_.codes.data(), in, inEnd, out, outEnd - kTableEncoderRoom);
            const ky_wchar* const stretchEnd = in + std::min(inEnd - in, stretch);
            const bool substitutedHere =
                EncodeFlat<kSubstitutes>(in, stretchEnd, out, outEnd, substitute);
            substituted = substituted || substitutedHere;
            if (in != stretchEnd || in == inEnd) return substituted;
            stretch = substitutedHere ? std::min(2 * stretch, kLongestStretch) : kGatherStep;
        }
    }

    // Stops at the first unit whose code is not one or two bytes long (or that has none,
    // unless kSubstitutes writes the stream's one-byte `substitute` for it), or when fewer
    // than four bytes of room are left; the exact loop goes on from there. True when it
    // wrote the substitute.
    template <bool kSubstitutes>
    bool EncodeFlat(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                    unsigned char* outEnd, uint32_t substitute) const {
        const ky_wchar* p = in;
        unsigned char* o = out;
        bool substituted = false;
        // Local copies: the byte stores below could alias the table's fields.
        const uint16_t* const codes = tables_.codes.data();
        const uint64_t* const noCode = tables_.noCode.data();
        // Four units a step, one test for the four: a step writes at most eight bytes, and
        // this many steps leave four bytes of room at the end.
        const std::ptrdiff_t blocks =
            std::min<std::ptrdiff_t>((inEnd - p) / 4, (outEnd - o - kTableEncoderRoom) / 8);
        for (std::ptrdiff_t b = 0; b < blocks; ++b) {
            uint32_t found[4];
            uint32_t missing = 0;
            for (int i = 0; i < 4; ++i) {
                found[i] = FlatCodeOf<kSubstitutes>(codes, noCode, p[i], substitute, substituted);
                missing |= static_cast<uint32_t>(found[i] == DoubleByteEncodeTables::kNoFlatCode);
            }
            if (missing != 0) break;
            for (int i = 0; i < 4; ++i)
                o = WriteFlatCode(o, found[i]);
            p += 4;
        }
        for (;;) {
            // Each step writes two bytes (the second is overwritten when the code has one
            // byte): this many leave four bytes of room at the end and need no bounds test.
            std::ptrdiff_t steps =
                std::min<std::ptrdiff_t>(inEnd - p, (outEnd - o - kTableEncoderRoom) / 2);
            if (steps <= 0) break;
            const ky_wchar* const stepsEnd = p + steps;
            while (p != stepsEnd) {
                const uint32_t bytes =
                    FlatCodeOf<kSubstitutes>(codes, noCode, *p, substitute, substituted);
                if (bytes == DoubleByteEncodeTables::kNoFlatCode) break;
                ++p;
                o = WriteFlatCode(o, bytes);
            }
            if (p != stepsEnd) break;
        }
        in = p;
        out = o;
        return substituted;
    }

    // Writes both bytes of an entry in one store (the second is overwritten next when the
    // code has one byte) and returns the place after the code: 1 for a one-byte code (below
    // 0x100), 2 otherwise, without a branch: mixed text switches between the two all the time.
    static unsigned char* WriteFlatCode(unsigned char* o, uint32_t bytes) {
        const unsigned char pair[2] = {static_cast<unsigned char>(bytes),
                                       static_cast<unsigned char>(bytes >> 8)};
        std::memcpy(o, pair, 2);
        return o + 1 + ((bytes + 0xFF00) >> 16);
    }

    const Encoding& encoding_;
    const DoubleByteEncodeTables& tables_;
    EncodeBudget budget_;
    ForcedDirectSet forced_;
};

}  // namespace detail

// Each encoding's file instantiates these for its class.
template <class Encoding>
ExternalDecoder* DoubleByteEncoding<Encoding>::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteDecoder<Encoding>(static_cast<const Encoding&>(*this));
}

template <class Encoding>
ExternalEncoder* DoubleByteEncoding<Encoding>::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) detail::DoubleByteEncoder<Encoding>(static_cast<const Encoding&>(*this));
}

}  // namespace varnel

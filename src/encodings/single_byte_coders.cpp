#include "encodings/single_byte_coders.h"

#include <algorithm>
#include <cstring>

#include "encodings/single_byte_permute_decoder.h"
#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

#include "encodings/table_coding_loops.h"

namespace varnel {
namespace detail {
namespace {

// The bytes 0 to span - 1 decode to themselves (span 0, 128 or 256).
uint32_t IdentitySpan(const ky_wchar* direct) {
    uint32_t span = 0;
    while (span < 256 && direct[span] == span)
        ++span;
    return span == 256 ? 256 : span >= 128 ? 128 : 0;
}

// The units 0 to span - 1 encode to themselves, except the one whose byte is the sentinel.
uint32_t IdentitySpan(const SingleByteTableSet& tables) {
    const uint8_t sentinel = tables.encode.sentinel;
    uint32_t span = 0;
    while (span < 256 && (tables.EncodeFast(static_cast<ky_wchar>(span)) == span ||
                          (span == sentinel && tables.EncodeFast(sentinel) == sentinel)))
        ++span;
    return span == 256 ? 256 : span >= 128 ? 128 : 0;
}

#if defined(VARNEL_SSE2_STEPS)
constexpr std::ptrdiff_t kWide = 16;

__m128i Load(const unsigned char* in) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
}

// Sixteen bytes that decode to themselves, widened in two stores.
void Widen(__m128i bytes, ky_wchar* out) {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
}

// A table where every byte decodes to itself: whole blocks widened, two at a step.
void WidenBlocks(const unsigned char*& in, const unsigned char* stop, ky_wchar*& out) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    for (; stop - p >= 2 * kWide; p += 2 * kWide, o += 2 * kWide) {
        Widen(Load(p), o);
        Widen(Load(p + kWide), o + kWide);
    }
    if (stop - p >= kWide) {
        Widen(Load(p), o);
        p += kWide;
        o += kWide;
    }
    in = p;
    out = o;
}

// Widens the ASCII bytes at `in`, sixteen or thirty-two of them; 0 (nothing written) when
// the next sixteen are not all ASCII. The first sixteen are tested alone, so that text with
// few ASCII runs pays one test a block.
std::ptrdiff_t WidenASCII(const unsigned char* in, const unsigned char* stop, ky_wchar* out) {
    const __m128i first = Load(in);
    if (_mm_movemask_epi8(first) != 0) return 0;
    Widen(first, out);
    if (stop - in < 2 * kWide) return kWide;
    const __m128i second = Load(in + kWide);
    if (_mm_movemask_epi8(second) != 0) return kWide;
    Widen(second, out + kWide);
    return 2 * kWide;
}

// Four units looked up and gathered in the low half of a register: storing them one by one
// is held up by the CPU's guard against the stores feeding the next table loads, and is half
// as fast. Four bytes of a 32-bit word take the fewest shifts to pull apart.
[[gnu::always_inline]] inline __m128i LookUp4(const ky_wchar* direct, uint32_t bytes) {
    __m128i units = _mm_cvtsi32_si128(direct[bytes & 0xFF]);
    units = _mm_insert_epi16(units, direct[(bytes >> 8) & 0xFF], 1);
    units = _mm_insert_epi16(units, direct[(bytes >> 16) & 0xFF], 2);
    return _mm_insert_epi16(units, direct[bytes >> 24], 3);
}

// Sixteen bytes looked up; false (nothing written) when one of them has no character.
bool LookUpBlock(const ky_wchar* direct, bool holes, const unsigned char* in, ky_wchar* out) {
    uint32_t words[4];
    std::memcpy(words, in, sizeof words);
    const __m128i low = _mm_unpacklo_epi64(LookUp4(direct, words[0]), LookUp4(direct, words[1]));
    const __m128i high = _mm_unpacklo_epi64(LookUp4(direct, words[2]), LookUp4(direct, words[3]));
    if (holes) {
        const __m128i none = _mm_set1_epi16(static_cast<short>(kNoCharacter));
        const __m128i missing =
            _mm_or_si128(_mm_cmpeq_epi16(low, none), _mm_cmpeq_epi16(high, none));
        if (_mm_movemask_epi8(missing) != 0) return false;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), high);
    return true;
}

// Sixteen units inside the identity span, none of them the sentinel's, narrowed in one store.
bool NarrowIdentity(const ky_wchar* in, uint32_t span, uint8_t sentinel, unsigned char* out) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i outside = _mm_set1_epi16(static_cast<short>(span == 128 ? 0xFF80 : 0xFF00));
    const __m128i excluded = _mm_set1_epi16(sentinel);
    const __m128i zero = _mm_setzero_si128();
    const __m128i wide = _mm_and_si128(_mm_or_si128(low, high), outside);
    const __m128i hits =
        _mm_or_si128(_mm_cmpeq_epi16(low, excluded), _mm_cmpeq_epi16(high, excluded));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, zero)) != 0xFFFF || _mm_movemask_epi8(hits) != 0)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
    return true;
}

// Two units' bytes as one 16-bit lane, the first in the low byte.
int Pair(const SingleByteTableSet& tables, const ky_wchar* in) {
    return tables.EncodeFast(in[0]) | tables.EncodeFast(in[1]) << 8;
}

// Sixteen units looked up and gathered in a register; false (nothing written) when one of
// them has no code, unless there is a one-byte `substitute` (else -1), which then takes its
// place and sets `substituted`.
bool EncodeBlock(const SingleByteTableSet& tables, uint8_t sentinel, int32_t substitute,
                 const ky_wchar* in, unsigned char* out, bool& substituted) {
    __m128i bytes = _mm_cvtsi32_si128(Pair(tables, in));
    bytes = _mm_insert_epi16(bytes, Pair(tables, in + 2), 1);
    bytes = _mm_insert_epi16(bytes, Pair(tables, in + 4), 2);
    bytes = _mm_insert_epi16(bytes, Pair(tables, in + 6), 3);
    bytes = _mm_insert_epi16(bytes, Pair(tables, in + 8), 4);
    bytes = _mm_insert_epi16(bytes, Pair(tables, in + 10), 5);
    bytes = _mm_insert_epi16(bytes, Pair(tables, in + 12), 6);
    bytes = _mm_insert_epi16(bytes, Pair(tables, in + 14), 7);
    const __m128i missing = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(sentinel)));
    if (_mm_movemask_epi8(missing) != 0) {
        if (substitute < 0) return false;
        const __m128i replacement = _mm_set1_epi8(static_cast<char>(substitute));
        bytes = _mm_or_si128(_mm_andnot_si128(missing, bytes), _mm_and_si128(missing, replacement));
        substituted = true;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return true;
}

// Whole blocks of sixteen bytes, each widened as it is when inside the identity span and
// looked up otherwise. Stops before a block with a byte without a character, which the
// byte-by-byte loop then reports; nothing of that block has been written.
void DecodeBlocks(const ky_wchar* direct, uint32_t span, bool holes, const unsigned char*& in,
                  const unsigned char* stop, ky_wchar*& out) {
    if (span == 256) {
        WidenBlocks(in, stop, out);
        return;
    }
    const unsigned char* p = in;
    ky_wchar* o = out;
    while (stop - p >= kWide) {
        const std::ptrdiff_t widened = span == 128 ? WidenASCII(p, stop, o) : 0;
        if (widened == 0 && !LookUpBlock(direct, holes, p, o)) break;
        const std::ptrdiff_t step = widened == 0 ? kWide : widened;
        p += step;
        o += step;
    }
    in = p;
    out = o;
}

// The same for encoding, over units that the room and the input allow; a one-byte
// `substitute` (else -1) is written for units without a code. True when it was.
bool EncodeBlocks(const SingleByteTableSet& tables, uint32_t span, int32_t substitute,
                  const ky_wchar*& in, const ky_wchar* stop, unsigned char*& out) {
    const uint8_t sentinel = tables.encode.sentinel;
    const ky_wchar* p = in;
    unsigned char* o = out;
    bool substituted = false;
    while (stop - p >= kWide) {
        if (!(span != 0 && NarrowIdentity(p, span, sentinel, o)) &&
            !EncodeBlock(tables, sentinel, substitute, p, o, substituted))
            break;
        p += kWide;
        o += kWide;
    }
    in = p;
    out = o;
    return substituted;
}

// A block the loops above stopped before is done byte by byte, then they take over again.
constexpr std::ptrdiff_t kSingleStretch = kWide;

#else

constexpr std::ptrdiff_t kBlock = 8;

// `span` is 128 or 256; `bytes` holds a block.
bool AllBelow(const unsigned char* bytes, uint32_t span) {
    if (span == 256) return true;
    uint64_t words[kBlock / 8];
    std::memcpy(words, bytes, sizeof words);
    uint64_t high = 0;
    for (uint64_t word : words)
        high |= word;
    return (high & 0x8080808080808080u) == 0;
}

bool AllBelowAndNot(const ky_wchar* units, uint32_t span, ky_wchar excluded) {
    bool ok = true;
    for (std::ptrdiff_t i = 0; i < kBlock; ++i)
        ok &= units[i] < span && units[i] != excluded;
    return ok;
}

// Whole blocks of eight bytes. A block inside the identity span is widened as it is; any other
// block is looked up and stored before any byte is tested, so the loop has one branch per
// block. A block with a byte without a character is left (its units already stored are written
// again, the same) for the byte-by-byte loop, which reports it.
void DecodeBlocks(const ky_wchar* direct, uint32_t span, bool, const unsigned char*& in,
                  const unsigned char* stop, ky_wchar*& out) {
    while (stop - in >= kBlock) {
        if (span != 0 && AllBelow(in, span)) {
            for (std::ptrdiff_t i = 0; i < kBlock; ++i)
                out[i] = in[i];
        } else {
            bool missing = false;
            for (std::ptrdiff_t i = 0; i < kBlock; ++i) {
                const ky_wchar unit = direct[in[i]];
                out[i] = unit;
                missing |= unit == kNoCharacter;
            }
            if (missing) return;
        }
        in += kBlock;
        out += kBlock;
    }
}

// The same for encoding, over units that the room and the input allow; a one-byte
// `substitute` (else -1) is written for units without a code. True when it was.
bool EncodeBlocks(const SingleByteTableSet& tables, uint32_t span, int32_t substitute,
                  const ky_wchar*& in, const ky_wchar* stop, unsigned char*& out) {
    const uint8_t sentinel = tables.encode.sentinel;
    bool substituted = false;
    while (stop - in >= kBlock) {
        if (span != 0 && AllBelowAndNot(in, span, sentinel)) {
            for (std::ptrdiff_t i = 0; i < kBlock; ++i)
                out[i] = static_cast<unsigned char>(in[i]);
        } else {
            bool missing = false;
            for (std::ptrdiff_t i = 0; i < kBlock; ++i) {
                const uint8_t byte = tables.EncodeFast(in[i]);
                out[i] = byte;
                missing |= byte == sentinel;
            }
            if (missing) {
                if (substitute < 0) return substituted;
                for (std::ptrdiff_t i = 0; i < kBlock; ++i) {
                    if (out[i] == sentinel) out[i] = static_cast<unsigned char>(substitute);
                }
                substituted = true;
            }
        }
        in += kBlock;
        out += kBlock;
    }
    return substituted;
}

constexpr std::ptrdiff_t kSingleStretch = kBlock;

#endif

// Some byte has no character.
bool HasHoles(const ky_wchar* direct) {
    for (int byte = 0; byte < 256; ++byte) {
        if (direct[byte] == kNoCharacter) return true;
    }
    return false;
}

// The kernel of decoding without a forced set, shared by Decode and the clean lane: [in, stop)
// in whole blocks, the widest the CPU has first, with a stretch byte by byte wherever the
// blocks stop. False at a byte without a character, which is consumed and not written.
[[gnu::always_inline]] inline bool DecodeUnforced(const SingleByteCoding& c,
                                                  const unsigned char*& in,
                                                  const unsigned char* stop, ky_wchar*& out) {
    const ky_wchar* direct = c.direct;
    for (;;) {
        if (c.permuted && c.decodeIdentitySpan == 256) {
            WidenWideBlocks(in, stop, out);
        } else if (c.permuted) {
            PermuteDecodeBlocks(direct, c.decodeIdentitySpan == 128, c.holes, in, stop, out);
        } else if (c.shuffled) {
            c.shuffle.DecodeBlocks(in, stop, out);
        }
        DecodeBlocks(direct, c.decodeIdentitySpan, c.holes, in, stop, out);
        // A short string is often done here.
        if (in == stop) return true;
        const unsigned char* const stretch = in + std::min(stop - in, kSingleStretch);
        // Every byte is a whole sequence: no state to keep between bytes.
        while (in != stretch) {
            const ky_wchar unit = direct[*in++];
            if (unit == kNoCharacter) return false;
            *out++ = unit;
        }
        if (in == stop) return true;
    }
}

// The same for encoding with an unlimited budget, over units the room allows at a byte a
// unit; a one-byte `substitute` (else -1) is written for units without a code, and sets
// `substituted`. False at a unit without a code and no such substitute: the unit is consumed
// and nothing is written for it.
[[gnu::always_inline]] inline bool EncodeUnforced(const SingleByteCoding& c, int32_t substitute,
                                                  const ky_wchar*& in, const ky_wchar* stop,
                                                  unsigned char*& out, bool& substituted) {
    const SingleByteTableSet& tables = c.tables;
    const uint32_t span = c.encodeIdentitySpan;
    const uint8_t sentinel = tables.encode.sentinel;
    for (;;) {
        if (span != 0 && c.narrowed) NarrowWideBlocks(in, stop, out, span, sentinel);
        if (EncodeBlocks(tables, span, substitute, in, stop, out)) substituted = true;
        if (in == stop) return true;
        const ky_wchar* const stretch = in + std::min(stop - in, kSingleStretch);
        while (in != stretch) {
            const uint8_t byte = tables.EncodeFast(*in++);
            if (byte == sentinel) {
                if (substitute < 0) return false;
                *out++ = static_cast<unsigned char>(substitute);
                substituted = true;
                continue;
            }
            *out++ = byte;
        }
        if (in == stop) return true;
    }
}

std::size_t DecodeClean(const void* context, const unsigned char* in, std::size_t inSize,
                        ky_wchar* out, std::size_t outCapacity) {
    if (inSize > outCapacity) return CleanDecodeLane::kGaveUp;
    ky_wchar* at = out;
    if (!DecodeUnforced(*static_cast<const SingleByteCoding*>(context), in, in + inSize, at))
        return CleanDecodeLane::kGaveUp;
    return static_cast<std::size_t>(at - out);
}

std::size_t EncodeClean(const void* context, const ky_wchar* in, std::size_t inSize,
                        unsigned char* out, std::size_t outCapacity) {
    // Without a substitute every unit takes one byte, written in its place: a caller's room
    // that fits the text exactly is enough, where Encode keeps room for a longer substitute.
    if (inSize > outCapacity) return CleanEncodeLane::kGaveUp;
    unsigned char* at = out;
    bool substituted = false;
    if (!EncodeUnforced(*static_cast<const SingleByteCoding*>(context), -1, in, in + inSize, at,
                        substituted))
        return CleanEncodeLane::kGaveUp;
    return static_cast<std::size_t>(at - out);
}
}  // namespace

SingleByteCoding::SingleByteCoding(const SingleByteTableSet& tableSet, bool asciiBased)
    : tables(tableSet),
      direct(tableSet.directDecode),
      basedOnASCII(asciiBased),
      decodeIdentitySpan(IdentitySpan(tableSet.directDecode)),
      holes(HasHoles(tableSet.directDecode)),
      permuted(PermuteDecodeAvailable()),
      shuffled(decodeIdentitySpan != 256 && !permuted && ShuffleDecodeTable::Available() &&
               shuffle.Load(direct)),
      encodeIdentitySpan(IdentitySpan(tableSet)),
      narrowed(PermuteDecodeAvailable()) {}

SingleByteDecoder::SingleByteDecoder(const SingleByteCoding& coding) : coding_(coding) {
    MarkStateless();
}

SingleByteDecoder::~SingleByteDecoder() = default;

int32_t SingleByteDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd,
                                  ky_wchar*& out, ky_wchar* outEnd) {
    const SingleByteCoding& c = coding_;
    const ForcedDirectSet* forced = forced_.For(*this, c.basedOnASCII);
    const ky_wchar* direct = c.direct;
    for (;;) {
        const std::ptrdiff_t n = std::min(inEnd - in, outEnd - out);
        if (n <= 0) return in == inEnd ? kInputExhausted : kOutputFull;
        const unsigned char* const stop = in + n;
        if (forced == nullptr) {
            if (DecodeUnforced(c, in, stop, out)) continue;
            if (ReplaceProblem(kNoCharacterDefined, out, outEnd)) continue;
            return kNoCharacterDefined;
        }
        // Every byte is a whole sequence: no state to keep between bytes.
        while (in != stop) {
            const unsigned char byte = *in++;
            if (forced->Has(byte)) {
                *out++ = byte;
                continue;
            }
            const ky_wchar unit = direct[byte];
            if (unit == kNoCharacter) {
                if (ReplaceProblem(kNoCharacterDefined, out, outEnd)) continue;
                return kNoCharacterDefined;
            }
            *out++ = unit;
        }
    }
}

CleanDecodeLane SingleByteDecoder::CleanLane() const {
    return {&DecodeClean, &coding_};
}

int32_t SingleByteDecoder::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

void SingleByteDecoder::Reset() {}

SingleByteEncoder::SingleByteEncoder(const SingleByteCoding& coding) : coding_(coding) {
    MarkStateless();
}

SingleByteEncoder::~SingleByteEncoder() = default;

int32_t SingleByteEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                                  unsigned char* outEnd, int32_t budget) {
    const SingleByteCoding& c = coding_;
    const ForcedDirectSet* forced = forced_.For(*this, c.basedOnASCII);
    const SingleByteTableSet& tables = c.tables;
    const uint8_t sentinel = tables.encode.sentinel;
    if (forced == nullptr && budget == EncodeBudget::kUnlimited) {
        // The common case without per-unit tests beyond the table load. It stops where the
        // general loop would ask for room, so both return at the same places.
        const int32_t substitute = OneByteSubstitute();
        for (;;) {
            if (in == inEnd) return kInputExhausted;
            const std::ptrdiff_t room = outEnd - out - (kTableEncoderRoom - 1);
            if (room <= 0) return kOutputFull;
            const ky_wchar* const stop = in + std::min(inEnd - in, room);
            bool substituted = false;
            const bool through = EncodeUnforced(c, substitute, in, stop, out, substituted);
            if (substituted) NoteSubstituted();
            if (through) continue;
            if (!WriteSubstitute(out, outEnd)) return kCharacterNotInRepertoire;
        }
    }
    auto map = [&tables, sentinel](ky_wchar unit, uint32_t& number) {
        const uint8_t byte = tables.EncodeFast(unit);
        number = byte;
        return byte != sentinel;
    };
    auto substitute = [this](unsigned char*& o, unsigned char* e) { return WriteSubstitute(o, e); };
    return EncodeTableUnits(map, forced, substitute, budget_, budget, in, inEnd, out, outEnd);
}

CleanEncodeLane SingleByteEncoder::CleanLane() const {
    return {&EncodeClean, &coding_};
}

int32_t SingleByteEncoder::Finish(unsigned char*&, unsigned char*) {
    return kFinished;
}

void SingleByteEncoder::Reset() {
    budget_.Reset();
}

}  // namespace detail
}  // namespace varnel

// ISO-2022-KR: ASCII, and KS C 5601 pairs of bytes 0x21-0x7E between shift out and shift in,
// after a header that announces the set.
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/encodings/iso2022_encodings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "encodings/double_byte_coders.h"
#include "encodings/vector_steps.h"

#if defined(VARNEL_SSE2_STEPS)
#include <emmintrin.h>
#endif

namespace varnel {
namespace {

constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kHeader[4] = {0x1B, 0x24, 0x29, 0x43};
constexpr ky_wchar kNoCharacter = 0xFFFF;
constexpr uint16_t kNoCode = 0;
constexpr uint32_t kLineUnits = 512;

enum State : uint8_t { kBeforeHeader = 0, kASCII = 1, kKorean = 2 };

bool IsPairByte(unsigned char byte) {
    return byte >= 0x21 && byte <= 0x7E;
}

// The KS C 5601 set of EUC-KR with the high bits cleared: one table each way, derived from
// EUC-KR's own so that the two encodings cannot differ.
struct KSC5601Tables {
    static constexpr uint16_t kNoFlatCode = 0xFFFF;

    ky_wchar decode[94 * 94];
    std::unique_ptr<uint16_t[]> encode;
    // Every unit the encoder writes as it is, without a shift state of its own: a byte for
    // ASCII, the pair for KS C 5601, kNoFlatCode for the shifts, ESC and units without a code.
    std::unique_ptr<uint16_t[]> flat;

    KSC5601Tables() : encode(new uint16_t[0x10000]), flat(new uint16_t[0x10000]) {
        const auto& euc = dynamic_cast<const TableDrivenEncoding&>(ExternalEncoding::EUCKR());
        std::fill(encode.get(), encode.get() + 0x10000, kNoCode);
        for (uint32_t first = 0; first < 94; ++first) {
            for (uint32_t second = 0; second < 94; ++second) {
                const uint32_t number = ((0xA1 + first) << 8) | (0xA1 + second);
                uint32_t code = 0;
                ky_wchar unit = kNoCharacter;
                decode[first * 94 + second] = kNoCharacter;
                if (!euc.Grammar().IndexOfCodeNumber(number, code)) continue;
                if (!euc.CodeToUnicode(code, unit)) continue;
                decode[first * 94 + second] = unit;
                // Of two codes for one character, the one EUC-KR encodes it with.
                uint32_t encoded = 0;
                if (euc.UnicodeToCode(unit, encoded) && encoded == number)
                    encode[unit] = static_cast<uint16_t>(number & 0x7F7F);
            }
        }
        for (uint32_t unit = 0; unit < 0x10000; ++unit) {
            const bool control = unit == kShiftOut || unit == kShiftIn || unit == kEscape;
            flat[unit] = unit <= 0x7F ? (control ? kNoFlatCode : static_cast<uint16_t>(unit))
                                      : (encode[unit] == kNoCode ? kNoFlatCode : encode[unit]);
        }
    }
};

const KSC5601Tables& Tables() {
    static const KSC5601Tables tables;
    return tables;
}

// Bit i of each mask is about byte i of 64: a shift out, a shift in, a byte 0x21-0x7E.
struct BlockMasks {
    uint64_t shiftOut;
    uint64_t shiftIn;
    uint64_t pairBytes;
};

#if defined(VARNEL_SSE2_STEPS)
BlockMasks MasksOf64(const unsigned char* p) {
    BlockMasks m{0, 0, 0};
    const __m128i shiftOut = _mm_set1_epi8(static_cast<char>(kShiftOut));
    const __m128i shiftIn = _mm_set1_epi8(static_cast<char>(kShiftIn));
    // Signed compares: bytes from 0x80 are negative and so below 0x21.
    const __m128i below = _mm_set1_epi8(0x20);
    const __m128i above = _mm_set1_epi8(0x7F);
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = [](__m128i v) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v)));
        };
        m.shiftOut |= bits(_mm_cmpeq_epi8(bytes, shiftOut)) << (16 * i);
        m.shiftIn |= bits(_mm_cmpeq_epi8(bytes, shiftIn)) << (16 * i);
        m.pairBytes |=
            bits(_mm_and_si128(_mm_cmpgt_epi8(bytes, below), _mm_cmplt_epi8(bytes, above)))
            << (16 * i);
    }
    return m;
}
#else
// The high bit of each byte of `bytes` that is zero.
uint64_t ZeroBytes8(uint64_t bytes) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((bytes & kLow7) + kLow7) | bytes | kLow7);
}

BlockMasks MasksOf64(const unsigned char* p) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    BlockMasks m{0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const uint64_t bytes = detail::LoadBytes8(p + 8 * i);
        const uint64_t low = bytes & kLow7;
        // No carry leaves a byte: each sum of a low 7 bits and less than 0x80 stays below 0x100.
        const uint64_t from21 = low + kOnes * 0x5F;
        const uint64_t is7F = low + kOnes;
        const uint64_t pair = from21 & ~is7F & ~bytes;
        const int shift = 8 * i;
        m.shiftOut |= detail::HighBitsOf8(ZeroBytes8(bytes ^ (kOnes * kShiftOut))) << shift;
        m.shiftIn |= detail::HighBitsOf8(ZeroBytes8(bytes ^ (kOnes * kShiftIn))) << shift;
        m.pairBytes |= detail::HighBitsOf8(pair) << shift;
    }
    return m;
}
#endif

// Parity of the bits of `bits` up to and including each place.
uint64_t PrefixParity(uint64_t bits) {
    for (int shift = 1; shift < 64; shift <<= 1)
        bits ^= bits << shift;
    return bits;
}

// Decodes the text after the header 64 bytes a step, while at least 65 are left (a first byte
// in the last place looks at one more) and there are 64 units of room. Of each block the masks
// tell, with no step waiting on the one before, which bytes are in KS C 5601 mode (between a
// shift out and a shift in), and there, since a run of bytes 0x21-0x7E pairs from its first
// byte on, which bytes lead a pair. A block that holds a shift the mode makes text (a shift out
// when already shifted out, a shift in when not), or a pair without a character, is left
// to the byte loop. `korean` is the mode before and after; `trailFirst` says the first byte
// was taken as the trail of the pair before.
void DecodeBlocks(const KSC5601Tables& tables, bool& korean, const unsigned char*& in,
                  const unsigned char* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    bool trailFirst = false;
    while (inEnd - p >= 65 && outEnd - o >= 64) {
        const BlockMasks m = MasksOf64(p);
        const uint64_t shifts = m.shiftOut | m.shiftIn;
        const uint64_t startMode = korean ? ~uint64_t{0} : 0;
        // Shifted out before each byte, if every shift is one.
        const uint64_t shiftedOut = startMode ^ PrefixParity(shifts) ^ shifts;
        if ((m.shiftOut & shiftedOut) != 0 || (m.shiftIn & ~shiftedOut) != 0) break;
        const uint64_t runs = m.pairBytes & shiftedOut;
        const uint64_t first = trailFirst ? 1 : 0;
        const uint64_t leads = detail::CodeStartsOf(runs, trailFirst).starts & runs;
        const bool pairAfter = (p[64] >= 0x21 && p[64] <= 0x7E);
        const uint64_t pairLeads = leads & ((runs >> 1) | (pairAfter ? uint64_t{1} << 63 : 0));
        const uint64_t units = ~shifts & ~(pairLeads << 1) & ~first;
        // Every byte widened, the pairs' characters put in their leads' places, then the
        // units gathered: the loop per unit does nothing but move one.
        ky_wchar wide[64];
        for (int i = 0; i < 64; ++i)
            wide[i] = p[i];
        uint32_t missing = 0;
        for (uint64_t bits = pairLeads; bits != 0; bits &= bits - 1) {
            const uint32_t at = static_cast<uint32_t>(__builtin_ctzll(bits));
            const ky_wchar unit = tables.decode[(p[at] - 0x21u) * 94 + (p[at + 1] - 0x21u)];
            missing |= (uint32_t{unit} + 1) >> 16;
            wide[at] = unit;
        }
        static_assert(kNoCharacter == 0xFFFF, "a missing pair carries into bit 16");
        if (missing != 0) break;
        for (uint64_t bits = units; bits != 0; bits &= bits - 1)
            *o++ = wide[__builtin_ctzll(bits)];
        korean = ((startMode ^ PrefixParity(shifts)) >> 63) != 0;
        trailFirst = (pairLeads >> 63) != 0;
        p += 64;
    }
    // A first byte in the last place was decoded with its trail, the first byte here.
    in = p + (trailFirst ? 1 : 0);
    out = o;
}

class ISO2022KRDecoder final : public ExternalDecoder {
  public:
    ISO2022KRDecoder() : tables_(Tables()) {}
    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override {
        state_ = kBeforeHeader;
        heldLength_ = 0;
        heldIsText_ = false;
    }

  private:
    bool WriteHeld(ky_wchar*& out, ky_wchar* outEnd);

    const KSC5601Tables& tables_;
    State state_ = kBeforeHeader;
    // Before the header: the start of the header seen so far. Shifted out: a first byte of a
    // pair waiting for the byte after it.
    unsigned char held_[4] = {};
    uint32_t heldLength_ = 0;
    // The held start of a header turned out to be text, and is still to be written.
    bool heldIsText_ = false;
};

// The held bytes turned out to be text: each is its own unit, as many as there is room for.
bool ISO2022KRDecoder::WriteHeld(ky_wchar*& out, ky_wchar* outEnd) {
    uint32_t written = 0;
    while (written < heldLength_ && out != outEnd)
        *out++ = held_[written++];
    std::memmove(held_, held_ + written, heldLength_ - written);
    heldLength_ -= written;
    return heldLength_ == 0;
}

int32_t ISO2022KRDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd,
                                 ky_wchar*& out, ky_wchar* outEnd) {
    // Where the byte loop took over from the blocks, it keeps the next 64 bytes.
    const unsigned char* blocksFrom = in;
    while (in != inEnd) {
        if (out == outEnd) return kOutputFull;
        if (state_ != kBeforeHeader && heldLength_ == 0 && !heldIsText_ && in >= blocksFrom) {
            bool korean = state_ == kKorean;
            const unsigned char* const from = in;
            DecodeBlocks(tables_, korean, in, inEnd, out, outEnd);
            state_ = korean ? kKorean : kASCII;
            if (in == from) blocksFrom = in + std::min<std::ptrdiff_t>(inEnd - in, 64);
            continue;
        }
        if (heldIsText_) {
            if (!WriteHeld(out, outEnd)) return kOutputFull;
            heldIsText_ = false;
            continue;
        }
        const unsigned char byte = *in;
        if (state_ == kBeforeHeader) {
            if (heldLength_ != 0 || byte == kEscape) {
                if (byte == kHeader[heldLength_]) {
                    held_[heldLength_++] = byte;
                    ++in;
                    if (heldLength_ == sizeof kHeader) {
                        heldLength_ = 0;
                        state_ = kASCII;
                    }
                    continue;
                }
                heldIsText_ = true;
                continue;
            }
            *out++ = byte;
            ++in;
            continue;
        }
        if (state_ == kASCII && byte != kShiftOut) {
            // A run of text up to the next shift out is itself.
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(inEnd - in),
                                                        static_cast<std::size_t>(outEnd - out));
            std::size_t i = 0;
            while (i < n && in[i] != kShiftOut) {
                out[i] = in[i];
                ++i;
            }
            in += i;
            out += i;
            continue;
        }
        if (state_ == kKorean && heldLength_ == 0 && inEnd - in >= 2 && IsPairByte(byte) &&
            IsPairByte(in[1])) {
            // A run of pairs, one load each.
            while (out != outEnd && inEnd - in >= 2 && IsPairByte(in[0]) && IsPairByte(in[1])) {
                const ky_wchar unit = tables_.decode[(in[0] - 0x21) * 94 + (in[1] - 0x21)];
                in += 2;
                if (unit == kNoCharacter) return kNoCharacterDefined;
                *out++ = unit;
            }
            continue;
        }
        if (state_ == kASCII) {
            ++in;
            if (byte == kShiftOut) {
                state_ = kKorean;
                continue;
            }
            *out++ = byte;
            continue;
        }
        if (heldLength_ != 0) {
            if (!IsPairByte(byte)) {
                // Not a pair after all: the first byte stands for itself.
                WriteHeld(out, outEnd);
                continue;
            }
            ++in;
            heldLength_ = 0;
            const ky_wchar unit = tables_.decode[(held_[0] - 0x21) * 94 + (byte - 0x21)];
            if (unit == kNoCharacter) return kNoCharacterDefined;
            *out++ = unit;
            continue;
        }
        ++in;
        if (byte == kShiftIn) {
            state_ = kASCII;
        } else if (IsPairByte(byte)) {
            held_[0] = byte;
            heldLength_ = 1;
        } else {
            *out++ = byte;
        }
    }
    return kInputExhausted;
}

int32_t ISO2022KRDecoder::Finish(ky_wchar*& out, ky_wchar* outEnd) {
    if (!WriteHeld(out, outEnd)) return kOutputFull;
    heldIsText_ = false;
    return kFinished;
}

class ISO2022KREncoder final : public ExternalEncoder {
  public:
    ISO2022KREncoder() : tables_(Tables()) { line_.reserve(kLineUnits); }
    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    int32_t ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override {
        state_ = kBeforeHeader;
        line_.clear();
        linePosition_ = 0;
        lineReady_ = false;
        flushing_ = false;
    }

  private:
    // The most one unit writes: the header, a shift and a pair.
    static constexpr std::ptrdiff_t kMostPerUnit = 7;

    uint16_t CodeOf(ky_wchar unit) const { return tables_.encode[unit]; }
    bool Unencodable(ky_wchar unit) const {
        if (unit == kShiftOut || unit == kShiftIn || unit == kEscape) return true;
        return unit > 0x7F && CodeOf(unit) == kNoCode;
    }
    void FillLine(const ky_wchar*& in, const ky_wchar* inEnd);
    int32_t EncodeLine(unsigned char*& out, unsigned char* outEnd);
    int32_t EncodeShifted(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                          unsigned char* outEnd);
    void EncodeFlat(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                    unsigned char* outEnd);

    const KSC5601Tables& tables_;
    State state_ = kBeforeHeader;
    // Before the header, the units of the line that decides whether it is needed.
    std::vector<ky_wchar> line_;
    std::size_t linePosition_ = 0;
    bool lineReady_ = false;
    bool flushing_ = false;
};

// Takes units up to a line end, a unit without a code (reported at once, so nothing after
// it waits in the buffer), or a full buffer.
void ISO2022KREncoder::FillLine(const ky_wchar*& in, const ky_wchar* inEnd) {
    while (in != inEnd && line_.size() < kLineUnits) {
        const ky_wchar unit = *in++;
        line_.push_back(unit);
        if (unit == 0x0D || unit == 0x0A || Unencodable(unit)) {
            lineReady_ = true;
            return;
        }
    }
    if (line_.size() == kLineUnits) lineReady_ = true;
}

// Writes the buffered line: the header first when it holds Korean.
int32_t ISO2022KREncoder::EncodeLine(unsigned char*& out, unsigned char* outEnd) {
    if (state_ == kBeforeHeader) {
        for (std::size_t i = linePosition_; i < line_.size(); ++i) {
            const ky_wchar unit = line_[i];
            if (unit <= 0x7F || Unencodable(unit)) continue;
            if (outEnd - out < kMostPerUnit) return kOutputFull;
            std::memcpy(out, kHeader, sizeof kHeader);
            out += sizeof kHeader;
            state_ = kASCII;
            break;
        }
    }
    while (linePosition_ < line_.size()) {
        if (outEnd - out < kMostPerUnit) return kOutputFull;
        const ky_wchar* unit = line_.data() + linePosition_;
        const int32_t result = EncodeShifted(unit, unit + 1, out, outEnd);
        linePosition_ = static_cast<std::size_t>(unit - line_.data());
        if (result != kInputExhausted) return result;
    }
    line_.clear();
    linePosition_ = 0;
    lineReady_ = false;
    return kInputExhausted;
}

// Units after the header decision (before the header, only ASCII reaches here).
int32_t ISO2022KREncoder::EncodeShifted(const ky_wchar*& in, const ky_wchar* inEnd,
                                        unsigned char*& out, unsigned char* outEnd) {
    while (in != inEnd) {
        if (outEnd - out < 3) return kOutputFull;
        const ky_wchar unit = *in;
        if (Unencodable(unit)) {
            // Back in ASCII before the problem, so a substitute is read as itself.
            if (state_ == kKorean) {
                *out++ = kShiftIn;
                state_ = kASCII;
            }
            ++in;
            return kCharacterNotInRepertoire;
        }
        ++in;
        if (unit <= 0x7F) {
            if (state_ == kKorean) {
                *out++ = kShiftIn;
                state_ = kASCII;
            }
            *out++ = static_cast<unsigned char>(unit);
            continue;
        }
        if (state_ == kASCII) {
            *out++ = kShiftOut;
            state_ = kKorean;
        }
        const uint16_t code = CodeOf(unit);
        *out++ = static_cast<unsigned char>(code >> 8);
        *out++ = static_cast<unsigned char>(code & 0xFF);
    }
    return kInputExhausted;
}

// After the header, the units that have a code, with the shifts between them, without a
// branch on which set each unit is in: Korean text changes set at every space, which no branch
// predicts. Each unit writes at most 3 bytes (a shift and a pair); a unit without a code, a
// shift or ESC is left to EncodeShifted.
void ISO2022KREncoder::EncodeFlat(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                                  unsigned char* outEnd) {
    const uint16_t* const flat = tables_.flat.get();
    const ky_wchar* p = in;
    unsigned char* o = out;
    uint32_t korean = state_ == kKorean ? 1 : 0;
    for (;;) {
        const std::ptrdiff_t steps = std::min<std::ptrdiff_t>(inEnd - p, (outEnd - o) / 3);
        if (steps <= 0) break;
        const ky_wchar* const stepsEnd = p + steps;
        while (p != stepsEnd) {
            const uint32_t code = flat[*p];
            if (code == KSC5601Tables::kNoFlatCode) break;
            // Masks rather than conditions, which the compiler would turn into branches.
            const uint32_t pair = (code + 0xFF00) >> 16;
            const uint32_t pairMask = 0u - pair;
            const uint32_t shift = pair ^ korean;
            // The code's bytes in writing order, the first in the low 8 bits.
            const uint32_t swapped = code >> 8 | (code & 0xFF) << 8;
            const uint32_t body = (swapped & pairMask) | (code & ~pairMask);
            const uint32_t shiftByte = (kShiftIn - pair) & (0u - shift);
            const uint32_t bytes = body << (8 * shift) | shiftByte;
            o[0] = static_cast<unsigned char>(bytes);
            o[1] = static_cast<unsigned char>(bytes >> 8);
            o[2] = static_cast<unsigned char>(bytes >> 16);
            o += 1 + pair + shift;
            korean = pair;
            ++p;
        }
        if (p != stepsEnd) break;
    }
    state_ = korean != 0 ? kKorean : kASCII;
    in = p;
    out = o;
}

int32_t ISO2022KREncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                                 unsigned char* outEnd, int32_t) {
    if (in == inEnd) return kInputExhausted;
    for (;;) {
        if (outEnd - out < kMostPerUnit) return kOutputFull;
        if (state_ != kBeforeHeader && line_.empty()) {
            EncodeFlat(in, inEnd, out, outEnd);
            return EncodeShifted(in, inEnd, out, outEnd);
        }
        if (!lineReady_) FillLine(in, inEnd);
        if (!lineReady_) return kInputExhausted;
        const int32_t result = EncodeLine(out, outEnd);
        if (result != kInputExhausted) return result;
        if (in == inEnd) return kInputExhausted;
    }
}

int32_t ISO2022KREncoder::ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) {
    // Units still waiting for their line end come before the inserted output.
    if (!lineReady_ && !line_.empty()) {
        lineReady_ = true;
        flushing_ = true;
    }
    if (flushing_) {
        const int32_t result = EncodeLine(out, outEnd);
        if (result == kOutputFull) return kOutputFull;
        flushing_ = false;
    }
    if (state_ != kKorean) return kFinished;
    if (out == outEnd) return kOutputFull;
    *out++ = kShiftIn;
    state_ = kASCII;
    return kFinished;
}

int32_t ISO2022KREncoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    if (!line_.empty()) {
        lineReady_ = true;
        const int32_t result = EncodeLine(out, outEnd);
        if (result != kInputExhausted) return result;
    }
    if (state_ != kKorean) return kFinished;
    if (out == outEnd) return kOutputFull;
    *out++ = kShiftIn;
    state_ = kASCII;
    return kFinished;
}

}  // namespace

ISO2022KREncoding::ISO2022KREncoding() : CodecEncoding(TextEncodingID::ISO2022KR()) {}

ExternalDecoder* ISO2022KREncoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) ISO2022KRDecoder();
}

ExternalEncoder* ISO2022KREncoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) ISO2022KREncoder();
}

ExternalEncoding& ExternalEncoding::ISO2022KR() {
    static ISO2022KREncoding encoding;
    return encoding;
}

}  // namespace varnel

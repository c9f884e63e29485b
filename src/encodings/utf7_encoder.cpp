#include <varnel/encodings/utf7_encoder.h>

#include "encodings/utf7_tables.h"
#include "encodings/vector_steps.h"

#if defined(VARNEL_X86_DISPATCHED_STEPS)
#define VARNEL_UTF7_DIRECT_BLOCKS 1
#include <tmmintrin.h>
#endif

namespace varnel {
namespace {

// Room the unit-by-unit step wants before each unit. The faster steps below keep to it: they
// only run where every unit they take would have found this much room, so they stop where the
// unit-by-unit loop stops and report kOutputFull at the same place.
constexpr std::ptrdiff_t kStepRoom = 7;

bool IsBase64Character(ky_wchar unit) {
    return unit < 0x80 && detail::UTF7Base64Value(static_cast<unsigned char>(unit)) >= 0;
}

inline bool NeedsEncoding(ky_wchar unit, const bool* mustEncode) {
    return unit >= 0x80 || mustEncode[unit];
}

inline unsigned char Base64Character(uint64_t bits, int shift) {
    return static_cast<unsigned char>(detail::kUTF7Base64Alphabet[(bits >> shift) & 63]);
}

// Copies the units at `in` that are written as themselves, a unit at a time.
void CopyDirectUnits(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                     const unsigned char* outEnd, const bool* mustEncode) {
    while (in != inEnd && outEnd - out >= kStepRoom && !NeedsEncoding(*in, mustEncode))
        *out++ = static_cast<unsigned char>(*in++);
}

#if defined(VARNEL_UTF7_DIRECT_BLOCKS)
constexpr std::ptrdiff_t kDirectBlock = 16;

bool HasSsse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

// Sixteen units a step: each is narrowed to a byte that keeps its low seven bits and has the
// top bit set when the unit is U+0080 or above, and the bytes are classified with two nibble
// lookups (`direct` has bit h of entry l set when byte 0xhl is written directly).
__attribute__((target("ssse3"))) void CopyDirectBlocks(const ky_wchar*& in, const ky_wchar* inEnd,
                                                       unsigned char*& out,
                                                       const unsigned char* outEnd,
                                                       const uint8_t* direct) {
    const __m128i lowNibbleTable = _mm_loadu_si128(reinterpret_cast<const __m128i*>(direct));
    const __m128i highNibbleBit =
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i low7 = _mm_set1_epi16(0x7F);
    const __m128i above7 = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i high = _mm_set1_epi16(0x80);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    const auto narrow = [&](__m128i units) {
        const __m128i wide =
            _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(units, above7), zero), high);
        return _mm_or_si128(_mm_and_si128(units, low7), wide);
    };
    // Each unit wants the step's room before it, so a block runs only where the room outlasts it.
    while (inEnd - in >= kDirectBlock && outEnd - out >= kDirectBlock - 1 + kStepRoom) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        const __m128i bytes = _mm_packus_epi16(narrow(first), narrow(second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        const __m128i rows = _mm_shuffle_epi8(lowNibbleTable, _mm_and_si128(bytes, nibble));
        const __m128i columns =
            _mm_shuffle_epi8(highNibbleBit, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
        const unsigned encoded = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(rows, columns), zero)));
        const int count = encoded == 0 ? 16 : __builtin_ctz(encoded);
        in += count;
        out += count;
        if (count < kDirectBlock) return;
    }
}
#endif

}  // namespace

UTF7Encoder::UTF7Encoder(bool optionalDirect, bool explicitMinus)
    : explicitMinus_(explicitMinus),
      mustEncode_(optionalDirect ? detail::kUTF7Tables.mustEncodeWithOptional.data()
                                 : detail::kUTF7Tables.mustEncode.data()),
      directByLowNibble_(optionalDirect ? detail::kUTF7Tables.directByLowNibbleWithOptional.data()
                                        : detail::kUTF7Tables.directByLowNibble.data()) {}

void UTF7Encoder::FlushBits(unsigned char*& out) {
    while (bitCount_ > 0) {
        *out++ = static_cast<unsigned char>(detail::kUTF7Base64Alphabet[bits_ >> 26]);
        bits_ <<= 6;
        bitCount_ = bitCount_ > 6 ? bitCount_ - 6 : 0;
    }
    bits_ = 0;
}

void UTF7Encoder::CopyDirect(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                             const unsigned char* outEnd) const {
#if defined(VARNEL_UTF7_DIRECT_BLOCKS)
    static const bool blocks = HasSsse3();
    if (blocks) {
        CopyDirectBlocks(in, inEnd, out, outEnd, directByLowNibble_);
        if (in != inEnd && NeedsEncoding(*in, mustEncode_)) return;
    }
#endif
    CopyDirectUnits(in, inEnd, out, outEnd, mustEncode_);
}

void UTF7Encoder::EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            const unsigned char* outEnd) {
    // Pending bits at the top of 64, so three units fit on top of the five that may wait.
    uint64_t bits = static_cast<uint64_t>(bits_) << 32;
    uint32_t count = bitCount_;
    const ky_wchar* p = in;
    // Three units are 48 bits: always eight characters, with as many bits left as before. The
    // unit-by-unit step would have written at most six of them before the third unit.
    while (inEnd - p >= 3 && outEnd - out >= 6 + kStepRoom && NeedsEncoding(p[0], mustEncode_) &&
           NeedsEncoding(p[1], mustEncode_) && NeedsEncoding(p[2], mustEncode_)) {
        const uint64_t units = (static_cast<uint64_t>(p[0]) << 32) |
                               (static_cast<uint64_t>(p[1]) << 16) | static_cast<uint64_t>(p[2]);
        bits |= units << (16 - count);
        for (int i = 0; i < 8; ++i)
            out[i] = Base64Character(bits, 58 - 6 * i);
        bits <<= 48;
        out += 8;
        p += 3;
    }
    while (p != inEnd && outEnd - out >= kStepRoom && NeedsEncoding(*p, mustEncode_)) {
        bits |= static_cast<uint64_t>(*p++) << (48 - count);
        count += 16;
        while (count >= 6) {
            *out++ = Base64Character(bits, 58);
            bits <<= 6;
            count -= 6;
        }
    }
    bits_ = static_cast<uint32_t>(bits >> 32);
    bitCount_ = count;
    in = p;
}

int32_t UTF7Encoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                            unsigned char* outEnd, int32_t /*budget*/) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        // The whole stretch of one mode first; the unit after it (a mode change or a unit the
        // room did not reach) goes through the exact step below.
        if (inRun_)
            EncodeRun(in, inEnd, out, outEnd);
        else
            CopyDirect(in, inEnd, out, outEnd);
        if (in == inEnd) return kInputExhausted;
        if (outEnd - out < kStepRoom) return kOutputFull;
        const ky_wchar unit = *in++;
        if (NeedsEncoding(unit, mustEncode_)) {
            if (!inRun_) {
                *out++ = '+';
                if (unit == u'+') {
                    *out++ = '-';
                    continue;
                }
                inRun_ = true;
            }
            bits_ |= static_cast<uint32_t>(unit) << (16 - bitCount_);
            bitCount_ += 16;
            while (bitCount_ >= 6) {
                *out++ = static_cast<unsigned char>(detail::kUTF7Base64Alphabet[bits_ >> 26]);
                bits_ <<= 6;
                bitCount_ -= 6;
            }
            continue;
        }
        if (inRun_) {
            FlushBits(out);
            if (explicitMinus_ || IsBase64Character(unit) || unit == u'-') *out++ = '-';
            inRun_ = false;
        }
        *out++ = static_cast<unsigned char>(unit);
    }
}

int32_t UTF7Encoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    if (outEnd - out <= 4) return kOutputFull;
    if (inRun_) {
        FlushBits(out);
        if (explicitMinus_) *out++ = '-';
        inRun_ = false;
    }
    return kFinished;
}

int32_t UTF7Encoder::ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) {
    if (outEnd - out <= 4) return kOutputFull;
    if (inRun_) {
        FlushBits(out);
        *out++ = '-';
        inRun_ = false;
    }
    return kFinished;
}

void UTF7Encoder::Reset() {
    bits_ = 0;
    bitCount_ = 0;
    inRun_ = false;
    budget_.Reset();
}

}  // namespace varnel

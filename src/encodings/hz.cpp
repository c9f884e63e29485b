// HZ: GB 2312 pairs with the high bits cleared between "~{" and "~}".
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/encodings/hz_encoding.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "encodings/double_byte_coders.h"

namespace varnel {
namespace {

constexpr unsigned char kTilde = 0x7E;
// The bytes a chunk of pairs is copied into, with the high bits set, for the GB 2312 decoder.
constexpr std::size_t kChunk = 1024;

enum HZState : uint16_t {
    kASCIIMode = 0,
    kAfterTilde = 1,
    kAfterTildeCR = 2,
    kGBMode = 3,
    kAfterFirst = 4,
    kGBAfterTilde = 5,
    kGBAfterTildeCR = 6,
};

bool IsFirstOfPair(unsigned char byte) {
    return byte >= 0x21 && byte <= 0x77;
}

bool IsSecondOfPair(unsigned char byte) {
    return byte >= 0x21 && byte <= 0x7E;
}

const GB2312Encoding& GB2312() {
    return dynamic_cast<const GB2312Encoding&>(ExternalEncoding::GB2312());
}

// True when the GB 2312 coder has a forced-direct set to honour, which only its own loops know
// how to apply: the flat tables below are then left alone.
bool HasForcedSet(const VarnelActor& coder) {
    const VarnelBehavior* behavior = coder.GetBehavior();
    return behavior != nullptr && behavior->ForcedDirectMapping() != nullptr;
}

// Whole GB pairs from `in`, looked up in GB 2312's own flat table, while both bytes of a pair
// are in range and the table has the character; the rest is left to the GB 2312 decoder,
// which reports what the table has no answer for.
void DecodeFlatPairs(const ky_wchar* pairs, const unsigned char*& in, const unsigned char* inEnd,
                     ky_wchar*& out, ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    while (inEnd - p >= 2 && o != outEnd && IsFirstOfPair(p[0]) && IsSecondOfPair(p[1])) {
        const ky_wchar unit = pairs[(p[0] | 0x80u) << 8 | (p[1] | 0x80u)];
        if (unit == detail::DoubleByteDecodeTables::kNoFlatAnswer) break;
        *o++ = unit;
        p += 2;
    }
    in = p;
    out = o;
}

class HZDecoder final : public ExternalDecoder {
  public:
    explicit HZDecoder(VarnelAllocator& allocator)
        : machine_(HZStateMachine::Instance()),
          pairs_(detail::DecodeTablesOf(GB2312()).pairs.data()),
          gb_(GB2312().CreateDecoder(allocator)) {}
    ~HZDecoder() override { delete gb_; }
    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const override {
        begin = unfinished_;
        end = unfinished_ + unfinishedLength_;
    }
    void Reset() override {
        state_ = kASCIIMode;
        unfinishedLength_ = 0;
        ResetGB();
    }

  private:
    // The GB 2312 decoder is only given whole pairs, but it is reset whenever it has been used,
    // so that nothing it keeps can reach the next GB run.
    void ResetGB() {
        if (!gbUsed_) return;
        gb_->Reset();
        gbUsed_ = false;
    }
    bool TakeShift(const unsigned char*& in, const unsigned char* inEnd);
    void DecodeRuns(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                    ky_wchar* outEnd);
    int32_t DecodePairs(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                        ky_wchar* outEnd);

    const HZStateMachine& machine_;
    const ky_wchar* pairs_;
    ExternalDecoder* gb_;
    bool gbUsed_ = true;
    uint16_t state_ = kASCIIMode;
    unsigned char first_ = 0;
    unsigned char unfinished_[2] = {};
    uint32_t unfinishedLength_ = 0;
};

// Whole pairs from `in`, in chunks through the GB 2312 decoder.
int32_t HZDecoder::DecodePairs(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                               ky_wchar* outEnd) {
    unsigned char chunk[kChunk];
    std::size_t length = 0;
    const unsigned char* p = in;
    while (inEnd - p >= 2 && length < kChunk && IsFirstOfPair(p[0]) && IsSecondOfPair(p[1])) {
        chunk[length] = static_cast<unsigned char>(p[0] | 0x80);
        chunk[length + 1] = static_cast<unsigned char>(p[1] | 0x80);
        length += 2;
        p += 2;
    }
    const unsigned char* from = chunk;
    gbUsed_ = true;
    const int32_t result = gb_->Decode(from, chunk + length, out, outEnd);
    in += from - chunk;
    return result;
}

// "~{" in ASCII mode or "~}" in GB mode, the shifts of real text, taken without the machine
// (which would take them in two steps to the same state).
bool HZDecoder::TakeShift(const unsigned char*& in, const unsigned char* inEnd) {
    if (inEnd - in < 2 || in[0] != kTilde) return false;
    if (state_ == kASCIIMode && in[1] == '{') {
        state_ = kGBMode;
        ResetGB();
    } else if (state_ == kGBMode && in[1] == '}') {
        state_ = kASCIIMode;
    } else {
        return false;
    }
    in += 2;
    return true;
}

// ASCII other than the tilde.
void CopyASCII(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
               ky_wchar* outEnd) {
    constexpr uint64_t kTwos = 0x0202020202020202ULL;
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    // A byte below 0x80 is below the tilde when adding 2 leaves its high bit clear (the lowest
    // flag is exact: a carry only runs upwards).
    detail::WidenRun(
        in, inEnd, out, outEnd,
        [](uint64_t bytes) { return (bytes | (bytes + kTwos)) & kHighBits; },
        [](unsigned char byte) { return byte >= kTilde; });
}

// The runs of real text and the shifts between them, on local copies of the positions and
// the mode: ASCII other than the tilde, GB pairs with an answer in the flat table, "~{" and
// "~}". Stops at anything else, which the steps of Decode take.
void HZDecoder::DecodeRuns(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                           ky_wchar* outEnd) {
    if (state_ != kASCIIMode && state_ != kGBMode) return;
    const unsigned char* p = in;
    ky_wchar* o = out;
    bool gb = state_ == kGBMode;
    bool entered = false;
    for (;;) {
        if (gb) {
            DecodeFlatPairs(pairs_, p, inEnd, o, outEnd);
        } else {
            CopyASCII(p, inEnd, o, outEnd);
        }
        if (inEnd - p < 2 || p[0] != kTilde || p[1] != (gb ? '}' : '{')) break;
        gb = !gb;
        entered = entered || gb;
        p += 2;
    }
    state_ = gb ? kGBMode : kASCIIMode;
    // The GB 2312 decoder was not used in between, so one reset stands for each entry.
    if (entered) ResetGB();
    in = p;
    out = o;
}

int32_t HZDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                          ky_wchar* outEnd) {
    const bool flat = !HasForcedSet(*gb_);
    while (in != inEnd) {
        if (flat) {
            DecodeRuns(in, inEnd, out, outEnd);
            if (in == inEnd) break;
        }
        if (TakeShift(in, inEnd)) continue;
        if (state_ == kGBMode && inEnd - in >= 2 && IsFirstOfPair(in[0]) && IsSecondOfPair(in[1])) {
            if (flat) {
                const unsigned char* const from = in;
                DecodeFlatPairs(pairs_, in, inEnd, out, outEnd);
                if (in != from) continue;
            }
            const int32_t result = DecodePairs(in, inEnd, out, outEnd);
            if (result != kInputExhausted) return result;
            continue;
        }
        if (out == outEnd) return kOutputFull;
        if (state_ == kASCIIMode && *in < kTilde) {
            // A run of ASCII other than the tilde is itself, without the machine.
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(inEnd - in),
                                                        static_cast<std::size_t>(outEnd - out));
            std::size_t i = 0;
            while (i < n && in[i] < kTilde) {
                out[i] = in[i];
                ++i;
            }
            in += i;
            out += i;
            continue;
        }
        const unsigned char byte = *in;
        const ByteStateMachine::Transition& transition = machine_.Lookup(state_, byte);
        if (transition.action == kHZIllegal &&
            (state_ == kAfterTilde || state_ == kAfterFirst || state_ == kGBAfterTilde)) {
            // The tilde or first byte before this byte is the problem; the byte itself is
            // read afresh in the mode in force.
            state_ = state_ == kAfterTilde ? kASCIIMode : kGBMode;
            return kIllegalByteSequence;
        }
        ++in;
        state_ = transition.next;
        switch (transition.action) {
            case kHZIllegal:
                return kIllegalByteSequence;
            case kHZAsciiByte:
            case kHZGBModeByte:
                *out++ = byte;
                break;
            case kHZTilde:
                *out++ = kTilde;
                break;
            case kHZEnterGB:
                ResetGB();
                break;
            case kHZFirstOfPair:
                first_ = byte;
                break;
            case kHZSecondOfPair: {
                const unsigned char pair[2] = {static_cast<unsigned char>(first_ | 0x80),
                                               static_cast<unsigned char>(byte | 0x80)};
                const unsigned char* p = pair;
                gbUsed_ = true;
                const int32_t result = gb_->Decode(p, pair + 2, out, outEnd);
                if (result == kOutputFull) {
                    // Nothing was taken: read the second byte again with the first held.
                    --in;
                    state_ = kAfterFirst;
                }
                if (result != kInputExhausted) return result;
                break;
            }
            default:
                break;
        }
    }
    return kInputExhausted;
}

int32_t HZDecoder::Finish(ky_wchar*&, ky_wchar*) {
    // A first byte of a pair, or a tilde, that the end of the input cut off.
    if (state_ == kAfterFirst) {
        unfinished_[0] = first_;
        unfinishedLength_ = 1;
        state_ = kGBMode;
        return kIllegalByteSequence;
    }
    if (state_ == kAfterTilde || state_ == kGBAfterTilde) {
        unfinished_[0] = kTilde;
        unfinishedLength_ = 1;
        state_ = state_ == kAfterTilde ? kASCIIMode : kGBMode;
        return kIllegalByteSequence;
    }
    return kFinished;
}

// What HZ writes for each unit where it needs no exception: the unit's byte for ASCII other
// than the tilde, GB 2312's two bytes with the high bits cleared (the first in the low 8 bits),
// or kNoFlatCode for the tilde and units GB 2312 has no two-byte code for. Derived once from
// GB 2312's flat table, so the two cannot differ.
constexpr uint16_t kNoFlatCode = 0xFFFF;

const uint16_t* FlatCodes() {
    static const std::unique_ptr<uint16_t[]> codes = [] {
        std::unique_ptr<uint16_t[]> table(new uint16_t[0x10000]);
        const detail::DoubleByteEncodeTables& gb = detail::EncodeTablesOf(GB2312());
        for (uint32_t unit = 0; unit < 0x10000; ++unit) {
            const uint32_t code = gb.CodeOf(static_cast<ky_wchar>(unit));
            const bool pair = code != detail::DoubleByteEncodeTables::kNoFlatCode && code > 0xFF;
            table[unit] = unit <= 0x7F
                              ? (unit == kTilde ? kNoFlatCode : static_cast<uint16_t>(unit))
                              : (pair ? static_cast<uint16_t>(code & 0x7F7F) : kNoFlatCode);
        }
        return table;
    }();
    return codes.get();
}

class HZEncoder final : public ExternalEncoder {
  public:
    explicit HZEncoder(VarnelAllocator& allocator)
        : codes_(FlatCodes()), gb_(GB2312().CreateEncoder(allocator)) {}
    ~HZEncoder() override { delete gb_; }
    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override {
        return ReturnToInitialState(out, outEnd);
    }
    int32_t ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override {
        gbMode_ = false;
        exhausted_ = false;
        gb_->Reset();
    }

  private:
    // Room kept back at the end of the output for the "~}" that closes GB mode.
    static constexpr std::ptrdiff_t kClosing = 2;

    bool Spend(int32_t& budget, int32_t bytes, int32_t reserve);
    void EncodeFlat(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                    unsigned char* outEnd);
    int32_t EnterGB(const ky_wchar*& in, unsigned char*& out, unsigned char* outEnd,
                    int32_t& budget);
    int32_t EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                      unsigned char* outEnd, int32_t& budget);

    const uint16_t* codes_;
    ExternalEncoder* gb_;
    bool gbMode_ = false;
    bool exhausted_ = false;
};

// Units with a flat code, with "~{" or "~}" wherever the mode changes, without a branch on
// the mode: Chinese text changes it at every ASCII punctuation mark or space, which no branch
// predicts. Each unit writes at most 4 bytes (a shift and a pair); the tilde and units
// without a flat code are left to the steps of Encode.
void HZEncoder::EncodeFlat(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                           unsigned char* outEnd) {
    const uint16_t* const flat = codes_;
    const ky_wchar* p = in;
    unsigned char* o = out;
    uint32_t gb = gbMode_ ? 1 : 0;
    for (;;) {
        const std::ptrdiff_t steps = std::min<std::ptrdiff_t>(inEnd - p, (outEnd - o) / 4);
        if (steps <= 0) break;
        const ky_wchar* const stepsEnd = p + steps;
        while (p != stepsEnd) {
            const uint32_t code = flat[*p];
            if (code == kNoFlatCode) break;
            // Masks rather than conditions, which the compiler would turn into branches.
            const uint32_t pair = (code + 0xFF00) >> 16;
            const uint32_t shift = pair ^ gb;
            // "~{" entering GB mode, "~}" leaving it, the tilde in the low 8 bits.
            const uint32_t shiftBytes = (kTilde | ('}' - 2 * pair) << 8) & (0u - shift);
            const uint32_t bytes = code << (16 * shift) | shiftBytes;
            o[0] = static_cast<unsigned char>(bytes);
            o[1] = static_cast<unsigned char>(bytes >> 8);
            o[2] = static_cast<unsigned char>(bytes >> 16);
            o[3] = static_cast<unsigned char>(bytes >> 24);
            o += 1 + pair + 2 * shift;
            gb = pair;
            ++p;
        }
        if (p != stepsEnd) break;
    }
    gbMode_ = gb != 0;
    in = p;
    out = o;
}

bool HZEncoder::Spend(int32_t& budget, int32_t bytes, int32_t reserve) {
    if (budget == EncodeBudget::kUnlimited) return true;
    if (exhausted_ || budget < bytes + reserve) {
        exhausted_ = true;
        return false;
    }
    budget -= bytes;
    return true;
}

int32_t HZEncoder::ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) {
    if (!gbMode_) return kFinished;
    if (outEnd - out < kClosing) return kOutputFull;
    *out++ = kTilde;
    *out++ = '}';
    gbMode_ = false;
    return kFinished;
}

// "~{" and the unit at `in`, or nothing when GB 2312 has no code for the unit.
int32_t HZEncoder::EnterGB(const ky_wchar*& in, unsigned char*& out, unsigned char* outEnd,
                           int32_t& budget) {
    unsigned char pair[8];
    unsigned char* written = pair;
    const ky_wchar* probe = in;
    const int32_t result =
        gb_->Encode(probe, in + 1, written, pair + sizeof pair, EncodeBudget::kUnlimited);
    if (result == kCharacterNotInRepertoire) {
        ++in;
        return result;
    }
    if (result != kInputExhausted) return result;
    const std::ptrdiff_t length = written - pair;
    if (outEnd - out < 2 + length + kClosing) return kOutputFull;
    if (!Spend(budget, static_cast<int32_t>(2 + length), kClosing)) return kBudgetExhausted;
    *out++ = kTilde;
    *out++ = '{';
    for (std::ptrdiff_t i = 0; i < length; ++i)
        *out++ = static_cast<unsigned char>(pair[i] & 0x7F);
    gbMode_ = true;
    ++in;
    return kInputExhausted;
}

// A run of units above U+007F in GB mode, through the GB 2312 encoder at once.
int32_t HZEncoder::EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                             unsigned char* outEnd, int32_t& budget) {
    const ky_wchar* runEnd = in;
    while (runEnd != inEnd && *runEnd > 0x7F)
        ++runEnd;
    int32_t runBudget = budget;
    if (budget != EncodeBudget::kUnlimited) {
        if (exhausted_ || budget < kClosing) {
            exhausted_ = true;
            return kBudgetExhausted;
        }
        runBudget = budget - static_cast<int32_t>(kClosing);
    }
    unsigned char* const from = out;
    const int32_t result = gb_->Encode(in, runEnd, out, outEnd - kClosing, runBudget);
    for (unsigned char* p = from; p != out; ++p)
        *p &= 0x7F;
    if (budget != EncodeBudget::kUnlimited) budget -= static_cast<int32_t>(out - from);
    if (result == kBudgetExhausted) exhausted_ = true;
    if (result != kCharacterNotInRepertoire) return result;
    // Back to ASCII before the problem, so a substitute is read as itself; room was kept, in
    // the output and in the budget.
    unsigned char* const closing = out;
    ReturnToInitialState(out, outEnd);
    if (budget != EncodeBudget::kUnlimited) budget -= static_cast<int32_t>(out - closing);
    return result;
}

int32_t HZEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                          unsigned char* outEnd, int32_t budget) {
    // The flat table stands for the GB 2312 encoder only where nothing else decides a code.
    const bool flat = budget == EncodeBudget::kUnlimited && !HasForcedSet(*gb_);
    while (in != inEnd) {
        if (flat) {
            EncodeFlat(in, inEnd, out, outEnd);
            if (in == inEnd) break;
        }
        // The most an ASCII unit writes: "~}" and "~~".
        if (outEnd - out < 4) return kOutputFull;
        // Once exhausted, nothing more is written, not even the "~}" before a refusal.
        if (exhausted_ && budget != EncodeBudget::kUnlimited) return kBudgetExhausted;
        const ky_wchar unit = *in;
        if (!gbMode_ && unit < kTilde && budget == EncodeBudget::kUnlimited) {
            // A run of ASCII other than the tilde is written as itself.
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(inEnd - in),
                                                        static_cast<std::size_t>(outEnd - out - 3));
            std::size_t i = 0;
            while (i < n && in[i] < kTilde) {
                out[i] = static_cast<unsigned char>(in[i]);
                ++i;
            }
            in += i;
            out += i;
            continue;
        }
        if (unit > 0x7F) {
            const int32_t result = gbMode_ ? EncodeRun(in, inEnd, out, outEnd, budget)
                                           : EnterGB(in, out, outEnd, budget);
            if (result != kInputExhausted) return result;
            continue;
        }
        const int32_t length = (gbMode_ ? 2 : 0) + (unit == kTilde ? 2 : 1);
        if (!Spend(budget, length, 0)) return kBudgetExhausted;
        ++in;
        if (gbMode_) {
            *out++ = kTilde;
            *out++ = '}';
            gbMode_ = false;
        }
        if (unit == kTilde) *out++ = kTilde;
        *out++ = static_cast<unsigned char>(unit);
    }
    return kInputExhausted;
}

}  // namespace

const HZStateMachine& HZStateMachine::Instance() {
    static const HZStateMachine machine;
    return machine;
}

HZStateMachine::HZStateMachine() : ByteStateMachine(7, Transition{kHZIllegal, kASCIIMode}) {
    // ASCII mode.
    SetTransitionRange(kASCIIMode, 0x00, 0x7F, kHZAsciiByte, kASCIIMode);
    SetTransition(kASCIIMode, 0x7E, kHZNoOutput, kAfterTilde);
    // After a tilde.
    SetTransition(kAfterTilde, 0x7E, kHZTilde, kASCIIMode);
    SetTransition(kAfterTilde, '{', kHZEnterGB, kGBMode);
    SetTransition(kAfterTilde, 0x0A, kHZNoOutput, kASCIIMode);
    SetTransition(kAfterTilde, 0x0D, kHZNoOutput, kAfterTildeCR);
    // After a tilde and CR.
    SetTransitionRange(kAfterTildeCR, 0x00, 0x7F, kHZAsciiByte, kASCIIMode);
    SetTransition(kAfterTildeCR, 0x0A, kHZNoOutput, kASCIIMode);
    // GB mode before a pair.
    SetAllTransitions(kGBMode, kHZIllegal, kGBMode);
    SetTransitionRange(kGBMode, 0x00, 0x20, kHZGBModeByte, kGBMode);
    SetTransitionRange(kGBMode, 0x21, 0x77, kHZFirstOfPair, kAfterFirst);
    SetTransition(kGBMode, 0x7E, kHZNoOutput, kGBAfterTilde);
    // After the first byte of a pair.
    SetAllTransitions(kAfterFirst, kHZIllegal, kGBMode);
    SetTransitionRange(kAfterFirst, 0x21, 0x7E, kHZSecondOfPair, kGBMode);
    // After a tilde in GB mode.
    SetAllTransitions(kGBAfterTilde, kHZIllegal, kGBMode);
    SetTransition(kGBAfterTilde, 0x7E, kHZTilde, kGBMode);
    SetTransition(kGBAfterTilde, '}', kHZLeaveGB, kASCIIMode);
    SetTransition(kGBAfterTilde, 0x0A, kHZNoOutput, kGBMode);
    SetTransition(kGBAfterTilde, 0x0D, kHZNoOutput, kGBAfterTildeCR);
    // After a tilde and CR in GB mode.
    SetAllTransitions(kGBAfterTildeCR, kHZIllegal, kGBMode);
    SetTransitionRange(kGBAfterTildeCR, 0x00, 0x7F, kHZGBModeByte, kGBMode);
    SetTransitionRange(kGBAfterTildeCR, 0x21, 0x77, kHZFirstOfPair, kAfterFirst);
    SetTransition(kGBAfterTildeCR, 0x0A, kHZNoOutput, kGBMode);
}

HZGB2312Encoding::HZGB2312Encoding() : CodecEncoding(TextEncodingID::HZGB2312()) {}

ExternalDecoder* HZGB2312Encoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new (allocator) HZDecoder(allocator);
}

ExternalEncoder* HZGB2312Encoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new (allocator) HZEncoder(allocator);
}

ExternalEncoding& ExternalEncoding::HZGB2312() {
    static HZGB2312Encoding encoding;
    return encoding;
}

}  // namespace varnel

/*
 * Converts text both ways in a toy byte encoding, resuming from one buffer to the next. Decode and
 * Encode run until the input, the output or the encoder's budget is used up or a problem turns up,
 * moving the caller's pointers past what they consumed and wrote. The shift state, and the
 * decoder's pending lead byte, stay in the object for the next call, until Finish or Reset clears
 * them. ToyCodec creates the coders and records them in a log that they write to again when
 * destroyed, so the log must outlive them.
 */
#include "toy_codec.h"

namespace varnel {
namespace testing {
namespace {

constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;
constexpr unsigned char kLead = 0x81;
constexpr unsigned char kUnmapped = 0xFF;

const char* const kToyNames[] = {"Toy", nullptr};

}  // namespace

ToyDecoder::~ToyDecoder() {
    if (log_ != nullptr) log_->destroyed.push_back('D');
}

ToyEncoder::~ToyEncoder() {
    if (log_ != nullptr) log_->destroyed.push_back('E');
}

int32_t ToyDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                           ky_wchar* outEnd) {
    while (in != inEnd) {
        if (out == outEnd) return kOutputFull;
        const unsigned char byte = *in++;
        // The byte after a lead is taken before shift codes are looked for, so 81 0E gives U+020E
        // and leaves the shift state alone.
        if (lead_) {
            lead_ = false;
            *out++ = static_cast<ky_wchar>(0x200 + byte);
            continue;
        }
        if (byte == kShiftOut || byte == kShiftIn) {
            shifted_ = byte == kShiftOut;
            continue;
        }
        if (shifted_) {
            // The byte is already consumed, so the next call resumes after it, still shifted.
            if (byte < 0x20 || byte > 0x7F) return kIllegalByteSequence;
            *out++ = static_cast<ky_wchar>(0x100 + byte);
            continue;
        }
        if (byte < 0x80) {
            *out++ = byte;
        } else if (byte == kLead) {
            lead_ = true;
        } else if (byte == kUnmapped) {
            return kNoCharacterDefined;
        } else {
            return kIllegalByteSequence;
        }
    }
    return kInputExhausted;
}

int32_t ToyDecoder::Finish(ky_wchar*&, ky_wchar*) {
    shifted_ = false;
    if (!lead_) return kFinished;
    // Cleared before reporting, so a second Finish returns kFinished.
    lead_ = false;
    return kIllegalByteSequence;
}

void ToyDecoder::Reset() {
    shifted_ = false;
    lead_ = false;
}

int32_t ToyEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                           unsigned char* outEnd, int32_t budget) {
    while (in != inEnd) {
        // Asks for four bytes before looking at the unit, though the longest output is three:
        // U+0241 met while shifted becomes 0F 81 41.
        if (outEnd - out < 4) return kOutputFull;
        const ky_wchar unit = *in;
        unsigned char bytes[3];
        int32_t count = 0;
        // A working copy: if the budget refuses the bytes, the unit stays unread and shifted_
        // unchanged, so a retry builds the same bytes again.
        bool shifted = shifted_;
        if (unit < 0x80 && unit != kShiftOut && unit != kShiftIn) {
            if (shifted) bytes[count++] = kShiftIn;
            shifted = false;
            bytes[count++] = static_cast<unsigned char>(unit);
        } else if (unit >= 0x120 && unit <= 0x17F) {
            if (!shifted) bytes[count++] = kShiftOut;
            shifted = true;
            bytes[count++] = static_cast<unsigned char>(unit - 0x100);
        } else if (unit >= 0x200 && unit <= 0x2FF) {
            if (shifted) bytes[count++] = kShiftIn;
            shifted = false;
            bytes[count++] = kLead;
            bytes[count++] = static_cast<unsigned char>(unit - 0x200);
        } else {
            ++in;
            return kCharacterNotInRepertoire;
        }
        if (!budget_.Spend(budget, count)) return kBudgetExhausted;
        ++in;
        shifted_ = shifted;
        for (int32_t i = 0; i < count; ++i)
            *out++ = bytes[i];
    }
    return kInputExhausted;
}

int32_t ToyEncoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    return ReturnToInitialState(out, outEnd);
}

int32_t ToyEncoder::ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) {
    if (!shifted_) return kFinished;
    // With no room shifted_ stays set, so a repeated call can still write the 0F.
    if (out == outEnd) return kOutputFull;
    *out++ = kShiftIn;
    shifted_ = false;
    return kFinished;
}

void ToyEncoder::Reset() {
    shifted_ = false;
    budget_.Reset();
}

ToyCodec::ToyCodec(TextEncodingID id, ToyCodecLog* sharedLog)
    : CodecEncoding(id, kToyNames, nullptr, 0), log_(sharedLog != nullptr ? sharedLog : &ownLog_) {}

ExternalDecoder* ToyCodec::CreateDecoder(VarnelAllocator& allocator) const {
    ExternalDecoder* decoder = new (allocator) ToyDecoder(log_);
    log_->decoders.push_back(decoder);
    return decoder;
}

ExternalEncoder* ToyCodec::CreateEncoder(VarnelAllocator& allocator) const {
    ExternalEncoder* encoder = new (allocator) ToyEncoder(log_);
    log_->encoders.push_back(encoder);
    return encoder;
}

}  // namespace testing
}  // namespace varnel

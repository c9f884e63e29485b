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
    ky_wchar decode[94 * 94];
    std::unique_ptr<uint16_t[]> encode;

    KSC5601Tables() : encode(new uint16_t[0x10000]) {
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
    }
};

const KSC5601Tables& Tables() {
    static const KSC5601Tables tables;
    return tables;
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
    while (in != inEnd) {
        if (out == outEnd) return kOutputFull;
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

int32_t ISO2022KREncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                                 unsigned char* outEnd, int32_t) {
    if (in == inEnd) return kInputExhausted;
    for (;;) {
        if (outEnd - out < kMostPerUnit) return kOutputFull;
        if (state_ != kBeforeHeader && line_.empty()) return EncodeShifted(in, inEnd, out, outEnd);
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

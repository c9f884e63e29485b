// The byte stage of the UTF-8 encodings: UTF-8 bytes to the 16-bit units of the parent
// internal encoding.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_decoder.h>

namespace varnel {

// Decodes one sequence at a time; a sequence may be split across calls at any byte.
//
// Results beyond the protocol's 1 and 2:
// - kIllegalByteSequence: a continuation byte without a lead; a lead byte not followed by
//   enough continuation bytes; an overlong form (C0 80, E0 80 AF...). A byte that breaks an
//   unfinished sequence is not consumed with it: the problem covers the unfinished sequence
//   only, and the next call decodes that byte afresh. So a quotation mark or an angle bracket
//   that follows a stray lead byte is never swallowed.
// - kNoCharacterDefined: a value above U+10FFFF (the five- and six-byte forms allow up to
//   0x7FFFFFFF), or above U+FFFF when supplementary values are off.
// Encoded surrogates (ED A0 80 is U+D800) are taken as the units they name, so that the
// encoder's three-byte form of an unpaired surrogate reads back as that surrogate; when the
// behavior asks for strict UTF-8 (VarnelBehavior::StrictUTF8) each is kIllegalByteSequence
// instead, covering its three bytes.
//
// A sequence cut off by the end of the input is not dropped: Finish answers
// kIllegalByteSequence for it once, and UnfinishedInput names its bytes.
//
// Room: kOutputFull is returned before each byte when fewer than two units of room are left,
// even for an ASCII byte.
class UTF8Decoder final : public ExternalDecoder {
  public:
    // `supplementary`: values above U+FFFF become surrogate pairs (the variants of Unicode
    // 2.0); without it they have no character (the variants of Unicode 1.1).
    explicit UTF8Decoder(bool supplementary);

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const override;
    void Reset() override;
    // Well-formed text whole, over the run of whole sequences below, on a decoder at rest.
    CleanDecodeLane CleanLane() const override;

    bool Supplementary() const { return supplementary_; }

  private:
    static std::size_t DecodeClean(const void* atRest, const unsigned char* in, std::size_t inSize,
                                   ky_wchar* out, std::size_t outCapacity);
    // Decode up to the first problem, which it returns.
    int32_t DecodeToProblem(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd);
    // With nothing pending, replaces the bytes that are problems by themselves with U+FFFD.
    void ReplaceStrayBytes(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                           ky_wchar* outEnd) const;
    // Decodes whole well-formed sequences while nothing is pending, and stops at the first
    // byte that needs the step-by-step path (a split, a malformed or out-of-range sequence).
    void DecodeRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) const;
    // Writes the completed value, or returns the problem it is.
    int32_t Complete(ky_wchar*& out);
    void ClearSequence();

    bool supplementary_;
    // Whether the processor runs the 512-bit steps, asked once.
    bool wide_;
    // The behavior's strict UTF-8 setting, as read at the start of the current call.
    bool strict_ = false;
    // Continuation bytes still expected; 0 when no sequence is pending.
    uint32_t remaining_ = 0;
    uint32_t accumulated_ = 0;
    // The smallest value a sequence of the pending length may carry; below it is overlong.
    uint32_t minimum_ = 0;
    // The bytes of the pending sequence so far (a lead and at most five continuation bytes):
    // they may have come in earlier ranges, gone by the time the input ends.
    unsigned char sequence_[6] = {};
    uint8_t sequenceLength_ = 0;
    // How many of them the last Finish reported as cut off; 0 otherwise.
    uint8_t unfinishedLength_ = 0;
};

}  // namespace varnel

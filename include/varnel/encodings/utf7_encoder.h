// The byte stage of the UTF-7 encodings: 16-bit units of the parent internal encoding to
// UTF-7 bytes.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_encoder.h>

namespace varnel {

// Units U+0080 and above, and the 7-bit units outside the directly written set, go into
// base64 runs opened with "+"; a plus sign outside a run is written "+-". Every unit has a
// form, so Encode never reports a problem, and it takes no part in the byte budget.
//
// Room: kOutputFull before each unit when fewer than seven bytes are left; Finish and
// ReturnToInitialState want five.
class UTF7Encoder final : public ExternalEncoder {
  public:
    // `optionalDirect`: RFC 2152's optional direct characters (Set O) are written directly;
    // `explicitMinus`: every run is closed with "-".
    UTF7Encoder(bool optionalDirect, bool explicitMinus);

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    // Closes an open run with "-", so that inserted bytes are read as direct characters.
    int32_t ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

  private:
    // Writes the pending bits padded with zeros to whole base64 characters.
    void FlushBits(unsigned char*& out);
    // Encodes whole blocks of 16 units while the room is ample for all of them; `classify`
    // marks the units of a block that must be base64-encoded.
    void EncodeBlocks(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                      const unsigned char* outEnd);
    template <class Classifier>
    void EncodeBlocksWith(const Classifier& classify, const ky_wchar*& in, const ky_wchar* inEnd,
                          unsigned char*& out, const unsigned char* outEnd);
    // Inside a run: encodes the units that need it, three (eight characters) a step; stops
    // before the first unit written directly, at the end of the input, or where the room runs
    // short.
    void EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   const unsigned char* outEnd);

    bool explicitMinus_;
    // Indexed by the units below U+0080: true where the unit must go into a run.
    const bool* mustEncode_;
    bool optionalDirect_;
    uint32_t bits_ = 0;
    uint32_t bitCount_ = 0;
    bool inRun_ = false;
    EncodeBudget budget_;
};

}  // namespace varnel

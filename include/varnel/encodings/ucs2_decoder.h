// The byte stage of the UCS-2 encodings: pairs of bytes to 16-bit units, in either byte order.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_decoder.h>

namespace varnel {

// The first two bytes after construction or Reset may be a byte-order mark (FE FF or FF FE):
// it is consumed without output and sets the byte order for the rest of the text. Without one
// the encoding's own order holds. Every pair is a unit; the only illegal input is a byte left
// over at the end (an odd length), which Finish answers with kIllegalByteSequence once, naming
// it through UnfinishedInput.
//
// Room: kOutputFull is returned before each byte when no room is left.
class UCS2Decoder final : public ExternalDecoder {
  public:
    explicit UCS2Decoder(bool bigEndian);

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const override;
    void Reset() override;

    // The order a text without a mark is read in.
    bool DefaultBigEndian() const { return defaultBigEndian_; }
    // The order in force now (after any mark).
    bool BigEndian() const { return bigEndian_; }

  private:
    ky_wchar Unit(unsigned char first, unsigned char second) const;
    // Decodes whole pairs once the mark check is over and no byte is pending.
    void DecodeRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) const;

    bool defaultBigEndian_;
    bool bigEndian_;
    bool hasPending_ = false;
    unsigned char pending_ = 0;
    bool checkMark_ = true;
    // The last Finish reported pending_ as cut off.
    bool unfinished_ = false;
};

}  // namespace varnel

// The byte stage of the UCS-2 encodings: pairs of bytes into 16-bit units.
//
// A byte-order mark (FE FF or FF FE) in the first two bytes is consumed and sets the order; a
// decoder without one uses the encoding's default order. Every pair is a unit, so there is no
// problem to report; an odd byte left at the end is dropped by Finish.
#pragma once

#include <varnel/encoding/external_decoder.h>

namespace varnel {

class UCS2Decoder final : public ExternalDecoder {
  public:
    explicit UCS2Decoder(bool bigEndian);
    ~UCS2Decoder() override;

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    // Drops a pending byte, returns to the default order and looks for a mark again.
    void Reset() override;

  private:
    bool defaultBigEndian_;
    bool bigEndian_;
    bool hasPending_ = false;
    unsigned char pending_ = 0;
    bool checkMark_ = true;
};

}  // namespace varnel

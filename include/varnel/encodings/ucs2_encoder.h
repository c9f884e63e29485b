// The byte stage of the UCS-2 encodings: each 16-bit unit as two bytes in the encoding's order.
// Every unit is written as it is (surrogates included), so there is no problem to report. It
// asks for two bytes of room before each unit.
#pragma once

#include <varnel/encoding/external_encoder.h>

namespace varnel {

class UCS2Encoder final : public ExternalEncoder {
  public:
    explicit UCS2Encoder(bool bigEndian);
    ~UCS2Encoder() override;

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

  private:
    bool bigEndian_;
    EncodeBudget budget_;
};

}  // namespace varnel

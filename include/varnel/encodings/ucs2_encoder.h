// The byte stage of the UCS-2 encodings: 16-bit units to pairs of bytes, in either byte order.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_encoder.h>

namespace varnel {

// Every unit is written as it is, surrogates included, so no problem is ever reported. The
// encoder writes no byte-order mark of its own: the byte-order-mark variants add U+FEFF in
// their 16-bit stage.
//
// Room: kOutputFull is returned before each unit when fewer than 2 bytes of room are left.
// Budget: 2 bytes per unit; a unit that does not fit is not consumed.
class UCS2Encoder final : public ExternalEncoder {
  public:
    explicit UCS2Encoder(bool bigEndian);

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

    bool BigEndian() const { return bigEndian_; }

  private:
    void Write(ky_wchar unit, unsigned char*& out) const;
    // Whole units while the budget is unlimited.
    void EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd) const;

    EncodeBudget budget_;
    bool bigEndian_;
};

}  // namespace varnel

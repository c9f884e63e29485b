// The byte stage of the UTF-8 encodings: every 16-bit unit has a UTF-8 form, so there is no
// problem to report.
//
// With the supplementary flag a high surrogate followed by a low one is written as the
// four-byte form of their code point. Any other surrogate (and every surrogate without the
// flag) is written as its own three-byte sequence, an unpaired high surrogate included, before
// the unit after it, and when it is pending at the end (by Finish): no unit is ever dropped.
// It asks for six bytes of room before each unit. A unit that the budget does not cover is
// left in the input.
#pragma once

#include <varnel/encoding/external_encoder.h>

namespace varnel {

class UTF8Encoder final : public ExternalEncoder {
  public:
    explicit UTF8Encoder(bool supplementary);
    ~UTF8Encoder() override;

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

  private:
    bool supplementary_;
    // The high surrogate waiting for its partner, 0 for none.
    ky_wchar pendingHigh_ = 0;
    EncodeBudget budget_;
};

}  // namespace varnel

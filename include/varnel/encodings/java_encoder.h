// Unicode 2.0 to Java escapes.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel {

// Each unit is mapped to the parent's code point k: backspace, tab and form feed are written
// "\b", "\t", "\f"; k above 0x7E "\uXXXX" with upper-case digits; any other k, the backslash
// and the line ends included, as the byte k. Never reports a problem; follows the byte budget.
//
// Room: kOutputFull before each unit when fewer than six bytes are left.
class JavaEncoder final : public ExternalEncoder {
  public:
    explicit JavaEncoder(const InternalEncoding& parent)
        : parent_(parent), identity_(&parent == &InternalEncoding::Unicode20()) {}

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

  private:
    // Writes units until the input or the room runs out, with no budget.
    void EncodeUnlimited(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                         const unsigned char* outEnd);

    const InternalEncoding& parent_;
    // The parent's values are Unicode 2.0 already.
    bool identity_;
    EncodeBudget budget_;
};

}  // namespace varnel

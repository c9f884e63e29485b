// The byte stage of the UTF-8 encodings: 16-bit units of the parent internal encoding to
// UTF-8 bytes.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_encoder.h>

namespace varnel {

// Every 16-bit unit has a UTF-8 form, so no problem is ever reported. With supplementary
// values on (the variants of Unicode 2.0) a high surrogate followed by a low one is written as
// the four-byte form of the code point they make. Every other surrogate, paired or not when
// supplementary values are off, is written as its own three-byte sequence: an unpaired high
// surrogate is written as soon as the unit after it shows it is unpaired (that unit is then
// encoded normally), or by Finish when the input ends after it. Nothing is ever dropped.
//
// Room: kOutputFull is returned before each unit when fewer than 6 bytes of room are left.
// Budget: a character that does not fit is not consumed (the stream stops there anyway). A high
// surrogate is taken only while its three bytes would fit, so that Finish, which has no budget,
// never writes more than the last budget allowed.
class UTF8Encoder final : public ExternalEncoder {
  public:
    explicit UTF8Encoder(bool supplementary);

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    // Writes a high surrogate still pending, unless the budget has run out (the text was cut
    // before it).
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;
    // Text whole, over the run below, on an encoder at rest.
    CleanEncodeLane CleanLane() const override;

    bool Supplementary() const { return supplementary_; }

  private:
    static std::size_t EncodeClean(const void* atRest, const ky_wchar* in, std::size_t inSize,
                                   unsigned char* out, std::size_t outCapacity);
    // Encodes while nothing is pending and the budget is unlimited; stops at a high surrogate
    // whose partner is not in this range, or when room runs short.
    void EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd) const;

    EncodeBudget budget_;
    bool supplementary_;
    // Whether the processor runs the 512-bit steps, asked once.
    bool wide_;
    // A high surrogate waiting for its low partner; 0 for none.
    ky_wchar pendingHigh_ = 0;
};

}  // namespace varnel

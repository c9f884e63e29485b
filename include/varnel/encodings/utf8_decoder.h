// The byte stage of the UTF-8 encodings.
//
// Results: kIllegalByteSequence for a continuation byte without a lead (consumed), for a lead
// byte not followed by enough continuation bytes (the unfinished bytes are consumed, the byte
// that broke them is not: the next call decodes it afresh), and for an overlong form (the whole
// sequence consumed: C0 80 is not U+0000 and C0 AF is not '/'). kNoCharacterDefined for a value
// above 0x10FFFF, or above 0xFFFF without the supplementary flag (the Unicode 1.1 variants).
// Encoded surrogates are taken as they come. Leads 0xF8-0xFF start five- and six-byte forms.
// It asks for two units of room before each byte; a sequence cut off by the end is dropped.
#pragma once

#include <varnel/encoding/external_decoder.h>

namespace varnel {

class UTF8Decoder final : public ExternalDecoder {
  public:
    // `supplementary`: values above 0xFFFF become surrogate pairs.
    explicit UTF8Decoder(bool supplementary);
    ~UTF8Decoder() override;

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;

  private:
    bool supplementary_;
    // Continuation bytes still expected, and how many the sequence has in all.
    uint32_t remaining_ = 0;
    uint32_t length_ = 0;
    uint32_t accumulated_ = 0;
};

}  // namespace varnel

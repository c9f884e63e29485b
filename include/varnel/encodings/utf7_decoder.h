// The byte stage of the UTF-7 encodings: UTF-7 bytes to the 16-bit units of the parent
// internal encoding.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_decoder.h>

namespace varnel {

// Every 7-bit byte other than "+" stands for itself, controls, "\" and "~" included; "+" opens
// a base64 run, which the first byte outside the base64 alphabet closes ("-" is absorbed, any
// other byte is then read in direct mode). "+-" is a plus sign.
//
// kIllegalByteSequence:
// - a byte above 0x7F (consumed);
// - a run that produced no unit ("+A-", "++-", "+" then a non-base64 byte), or whose leftover
//   bits are not all zero. The problem covers the run and a closing "-"; any other byte that
//   closed it is not consumed and is decoded afresh in direct mode, so "+<" reports the run
//   and still yields "<".
// A run left open at the end of the input is judged by Finish the same way.
//
// Room: kOutputFull before each byte when fewer than four units are left.
class UTF7Decoder final : public ExternalDecoder {
  public:
    UTF7Decoder() = default;

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;

  private:
    // Leaves base64 mode; false when the run ends malformed (the state is then reset).
    bool CloseRun();
    // Takes 16 direct bytes or up to four base64 characters a step, with the mode changes
    // between them, while the input and the room last for a whole step; stops before a problem.
    void DecodeBlocks(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                      const ky_wchar* outEnd);
    // Takes the base64 characters at `in`, several at a time where they allow; stops before the
    // first other byte, at the end of the input, or where the room runs short.
    void DecodeBase64(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                      const ky_wchar* outEnd);

    bool inBase64_ = false;
    // The run so far is only the "+".
    bool justShifted_ = false;
    bool unitProduced_ = false;
    // Pending bits sit at the top.
    uint32_t bits_ = 0;
    uint32_t bitCount_ = 0;
};

}  // namespace varnel

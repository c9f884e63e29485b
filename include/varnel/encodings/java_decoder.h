// Java escapes to Unicode 2.0.
#pragma once

#include <cstdint>

#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel {

// "\b", "\f", "\n", "\r", "\t" give their controls and "\uXXXX" (hexadecimal digits in either
// case) the parent's code point XXXX as Unicode 2.0; a backslash before any other byte is
// dropped, so "\\" is one backslash. An escape cut short by a byte that is no hexadecimal digit
// gives the value so far, then that byte. Every other byte is the unit of its own value. An
// escape may be split across calls anywhere.
//
// Never reports a problem. Finish writes an unfinished "\uX..." as its value so far, and a
// trailing "\" or "\u" as those bytes, so no input is lost.
//
// Room: kOutputFull before each byte when fewer than two units are left.
class JavaDecoder final : public ExternalDecoder {
  public:
    explicit JavaDecoder(const InternalEncoding& parent)
        : parent_(parent), identity_(&parent == &InternalEncoding::Unicode20()) {}

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;

  private:
    enum State : uint8_t {
        kPlain,
        kAfterBackslash,
        kAfterU,
        kOneDigit,
        kTwoDigits,
        kThreeDigits,
    };

    ky_wchar Converted() const;
    // In plain text: takes plain bytes 16 a step, and whole escapes, while the input and the
    // room last; stops before a malformed escape.
    void DecodePlain(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                     const ky_wchar* outEnd);

    const InternalEncoding& parent_;
    // The parent's values are Unicode 2.0 already.
    bool identity_;
    State state_ = kPlain;
    uint16_t value_ = 0;
};

}  // namespace varnel

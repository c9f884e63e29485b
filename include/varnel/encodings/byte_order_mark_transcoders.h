// The two 16-bit stages of the byte-order-mark variants: one writes a leading U+FEFF, the
// other drops one.
#pragma once

#include <cstdint>

#include <varnel/encoding/internal_transcoder.h>

namespace varnel {

// Copies units, writing U+FEFF before the first one. The mark goes out only when there is
// input to follow it, so an empty text gets no mark. Armed again by Reset.
class ByteOrderMarkWriter final : public InternalTranscoder {
  public:
    ByteOrderMarkWriter() = default;

    int32_t Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                    ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;

    bool Armed() const { return armed_; }

  private:
    bool armed_ = true;
};

// Copies units, dropping the first one if it is U+FEFF. Only that one leading mark is ever
// removed; a U+FEFF later in the text is a character. Armed again by Reset.
class ByteOrderMarkReader final : public InternalTranscoder {
  public:
    ByteOrderMarkReader() = default;

    int32_t Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                    ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;

    bool Armed() const { return armed_; }

  private:
    bool armed_ = true;
};

}  // namespace varnel

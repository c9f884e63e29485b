// A small byte encoding that exists only in the tests, built to reach every path of the
// converting streams: one-byte and two-byte codes, an illegal byte, a code without a
// character, a shift state that Finish must close, and a lead byte that Finish reports.
//
// Bytes (initial state):
//   00-7F except 0E, 0F   ASCII
//   0E                    shift out: following bytes 20-7F mean U+0100 + byte
//   0F                    shift in: back to ASCII
//   81 xx                 U+0200 + xx (two-byte code)
//   80, 82-FE             illegal byte sequence
//   FF                    well formed, but no character
// In the shifted state bytes 00-1F other than 0E/0F and 80-FF are illegal.
// A lead byte 81 left at the end is reported by Finish as an illegal sequence.
//
// Units: ASCII (except U+000E, U+000F) as one byte; U+0120-U+017F as shifted bytes; U+0200-
// U+02FF as 81 xx; everything else is not in the repertoire. The encoder writes 0E/0F on
// entering and leaving the shifted state, and 0F from Finish and ReturnToInitialState if still
// shifted.
#pragma once

#include <vector>

#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>

namespace varnel {
namespace testing {

struct ToyCodecLog;

class ToyDecoder final : public ExternalDecoder {
  public:
    explicit ToyDecoder(ToyCodecLog* log = nullptr) : log_(log) {}
    ~ToyDecoder() override;
    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;

  private:
    ToyCodecLog* log_;
    bool shifted_ = false;
    bool lead_ = false;
};

class ToyEncoder final : public ExternalEncoder {
  public:
    explicit ToyEncoder(ToyCodecLog* log = nullptr) : log_(log) {}
    ~ToyEncoder() override;
    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    int32_t ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

  private:
    ToyCodecLog* log_;
    bool shifted_ = false;
    EncodeBudget budget_;
};

// Every object a ToyCodec hands out, in the order they were made, so tests can see where the
// allocator put them; and the order in which they were destroyed ('D' a decoder, 'E' an
// encoder).
struct ToyCodecLog {
    std::vector<const void*> decoders;
    std::vector<const void*> encoders;
    std::vector<char> destroyed;
};

class ToyCodec final : public CodecEncoding {
  public:
    // `id` must be free in the registry in use (tests build the codec in a registry sandbox).
    // With `sharedLog` the codec records into another codec's log instead of its own.
    explicit ToyCodec(TextEncodingID id, ToyCodecLog* sharedLog = nullptr);

    bool IsByteOriented() const override { return true; }
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;

    ToyCodecLog& Log() const { return *log_; }

  private:
    mutable ToyCodecLog ownLog_;
    ToyCodecLog* log_;
};

}  // namespace testing
}  // namespace varnel

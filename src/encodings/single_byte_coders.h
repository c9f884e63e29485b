// The decoder and encoder of the single-byte encodings, on the direct arrays of their tables.
// They behave exactly as TableDecoder and TableEncoder over the encoding's hooks would.
#pragma once

#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/detail/forced_direct_set.h>

#include "encodings/single_byte_shuffle_decoder.h"
#include "encodings/single_byte_table_set.h"

namespace varnel {
namespace detail {

// What the coders derive from an encoding's tables: built once, with the encoding (at attach,
// so never by two threads at once), so that a decoder or encoder is a few words in its
// converter's arena and costs nothing to make.
struct SingleByteCoding {
    SingleByteCoding(const SingleByteTableSet& tables, bool basedOnASCII);
    SingleByteCoding(const SingleByteCoding&) = delete;
    SingleByteCoding& operator=(const SingleByteCoding&) = delete;

    const SingleByteTableSet& tables;
    const ky_wchar* direct;
    bool basedOnASCII;
    // Bytes below it decode to themselves: 0, 128 or 256.
    uint32_t decodeIdentitySpan;
    // Some byte has no character, so blocks are checked for one.
    bool holes;
    // The 512-bit loops (word permutes, or widening for a table of the identity) run first when
    // the CPU has them; the shuffle table is then not built.
    bool permuted;
    ShuffleDecodeTable shuffle;
    // The shuffle loop runs first when the CPU has it and it pays for the table.
    bool shuffled;
    // Units below it encode to themselves, but for the sentinel's: 0, 128 or 256.
    uint32_t encodeIdentitySpan;
    // The identity span is narrowed 32 units a step where the CPU has AVX-512 BW.
    bool narrowed;
};

class SingleByteDecoder final : public ExternalDecoder {
  public:
    explicit SingleByteDecoder(const SingleByteCoding& coding);
    ~SingleByteDecoder() override;

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override;
    CleanDecodeLane CleanLane() const override;

  private:
    const SingleByteCoding& coding_;
    ForcedDirectSet forced_;
};

class SingleByteEncoder final : public ExternalEncoder {
  public:
    explicit SingleByteEncoder(const SingleByteCoding& coding);
    ~SingleByteEncoder() override;

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;
    CleanEncodeLane CleanLane() const override;

  private:
    const SingleByteCoding& coding_;
    EncodeBudget budget_;
    ForcedDirectSet forced_;
};

}  // namespace detail
}  // namespace varnel

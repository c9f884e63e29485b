// The UCS-2 byte encodings: an internal encoding's 16-bit text as pairs of bytes, in the
// machine's order (PlatformByteOrder), high byte first (BigEndian) or low byte first
// (LittleEndian). Made of the byte-order-mark variants they also write the mark; every
// variant reads an optional mark in the first two bytes.
//
//   "UCS-2"          writes FF FE (on this little-endian machine) then the text
//   "big-endian"     writes FE FF then the text, high byte first
//   "little-endian"  writes FF FE then the text, low byte first
//   "BMP"            writes the text high byte first, no mark
#pragma once

#include <varnel/encoding/variation_of.h>
#include <varnel/encodings/variant_encoding.h>

namespace varnel {

class UCS2Encoding final : public VariantEncoding {
  public:
    // The byte order is the variation's: BigEndian high byte first, LittleEndian low byte
    // first, PlatformByteOrder the machine's.
    UCS2Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                 const char* const* names);

    bool IsBigEndian() const { return bigEndian_; }
    // Whether this machine stores 16-bit numbers high byte first.
    static bool PlatformIsBigEndian();

    bool IsByteOriented() const override { return false; }
    // A UCS2Decoder or UCS2Encoder in this encoding's byte order.
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;
    ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const override;

  private:
    bool bigEndian_;
};

// The machine's order: "UCS2", "UCS-2".
using PlatformByteOrderVariation = VariationOf<UCS2Encoding, 6>;
// High byte first: "big-endian", "BigEndian", "68k", "PowerPC", "Mac", "Macintosh".
using BigEndianVariation = VariationOf<UCS2Encoding, 4>;
// Low byte first: "little-endian", "LittleEndian", "x86".
using LittleEndianVariation = VariationOf<UCS2Encoding, 5>;

}  // namespace varnel

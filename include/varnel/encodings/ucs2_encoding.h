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

#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/text_encoding_list.h>

namespace varnel {

class UCS2Decoder;
class UCS2Encoder;

class UCS2Encoding final : public ExternalEncoding {
  public:
    UCS2Encoding(const InternalEncoding& parent, const EncodingVariation& variation,
                 const char* const* names, bool bigEndian);

    const InternalEncoding& Parent() const { return parent_; }
    bool IsBigEndian() const { return bigEndian_; }

    bool IsByteOriented() const override { return false; }
    EncodingReporter* CreateDecodingSource(CharSource& input,
                                           VarnelAllocator& allocator) const override;
    CharSource* CreateEncodingSource(Char16Source& input,
                                     VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const override;
    CharSink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;

    // The byte stage's state objects, placed with `allocator`.
    UCS2Decoder* CreateDecoder(VarnelAllocator& allocator) const;
    UCS2Encoder* CreateEncoder(VarnelAllocator& allocator) const;

  private:
    const InternalEncoding& parent_;
    bool bigEndian_;
};

// The common part of PlatformByteOrder, BigEndian and LittleEndian: each makes a UCS2Encoding
// of every internal encoding, in its own byte order. Owns the variants it makes.
class UCS2Variation : public EncodingVariation {
  public:
    enum class Order { kPlatform, kBig, kLittle };

    ~UCS2Variation() override;

    uint32_t CountVariants() const override { return variants_.Count(); }
    TextEncoding* GetVariant(uint32_t index) const override { return variants_.At(index); }

    // Whether this machine stores 16-bit numbers high byte first.
    static bool PlatformIsBigEndian();

  protected:
    explicit UCS2Variation(Order order);

    using EncodingVariation::GenerateVariantOf;
    void GenerateVariantOf(const InternalEncoding& encoding) override;

  private:
    bool bigEndian_;
    TextEncodingList variants_;
};

// The machine's order: "UCS2", "UCS-2".
class PlatformByteOrderVariation final : public UCS2Variation {
  public:
    PlatformByteOrderVariation() : UCS2Variation(Order::kPlatform) {}
};

// High byte first: "big-endian", "BigEndian", "68k", "PowerPC", "Mac", "Macintosh".
class BigEndianVariation final : public UCS2Variation {
  public:
    BigEndianVariation() : UCS2Variation(Order::kBig) {}
};

// Low byte first: "little-endian", "LittleEndian", "x86".
class LittleEndianVariation final : public UCS2Variation {
  public:
    LittleEndianVariation() : UCS2Variation(Order::kLittle) {}
};

}  // namespace varnel

// ISO-2022-JP (RFC 1468) and ISO-2022-KR (RFC 1557): 7-bit mail encodings that switch between
// ASCII and a double-byte set inside the text.
#pragma once

#include <varnel/encodings/escape_switched_encoding.h>

namespace varnel {

// ASCII (ESC ( B), JIS X 0201 Roman (ESC ( J) and JIS X 0208 (ESC $ @ for the 1978 edition,
// read with the 1983 table, and ESC $ B). The encoder writes JIS X 0208 with ESC $ B.
class ISO2022JPEncoding final : public EscapeSwitchedEncoding {
  public:
    // U+00A5 and U+203E take JIS X 0201 Roman; the backslash, the tilde and DEL take ASCII;
    // every other unit above U+007F takes JIS X 0208; other ASCII units stay in JIS X 0201
    // Roman while it is in force, and take ASCII otherwise.
    uint32_t SegmentFor(ky_wchar unit, uint32_t current) const override;
    const Designation* Designations() const override;
    uint32_t DesignationCount() const override { return 4; }
    ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const override;

  private:
    friend class ExternalEncoding;
    ISO2022JPEncoding();
    ~ISO2022JPEncoding() override = default;
};

// The header ESC $ ) C, once, at the start of the first line that holds Korean; then shift
// out (0x0E) and shift in (0x0F) around each run of KS C 5601 pairs of bytes 0x21-0x7E.
class ISO2022KREncoding final : public CodecEncoding {
  public:
    bool IsByteOriented() const override { return true; }
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;
    ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const override;

  private:
    friend class ExternalEncoding;
    ISO2022KREncoding();
    ~ISO2022KREncoding() override = default;
};

}  // namespace varnel

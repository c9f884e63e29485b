// The double-byte CJK encodings. Each is a table-driven encoding with its own byte grammar
// and generated tables; its one object is reached through its ExternalEncoding accessor
// (ExternalEncoding::Big5() and so on), which builds and registers it on first use.
//
// The decoders and encoders they make run on flat tables derived from the hooks (one load per
// code of one or two bytes, one per unit) and fall back to stepping the grammar byte by byte
// wherever the flat tables have no answer. A sequence cut off by the end
// of the input is reported by the decoder's Finish, and a byte that breaks a sequence is
// decoded afresh.
#pragma once

#include <varnel/encodings/table_driven_encoding.h>

namespace varnel {

// What the nine have in common: the registry row is found from the identifier alone, and the
// decoder and encoder are the double-byte coders instantiated for the final class, so that
// they call its hooks directly instead of through the virtual slots.
template <class Encoding>
class DoubleByteEncoding : public TableDrivenEncoding {
  public:
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;

  protected:
    DoubleByteEncoding(TextEncodingID identifier, ByteGrammarRecord* records)
        : TableDrivenEncoding(identifier, records) {}
    ~DoubleByteEncoding() = default;
};

// Big5 (Taiwan): ASCII, and two-byte codes of lead bytes 0x81-0xFE.
class Big5Encoding final : public DoubleByteEncoding<Big5Encoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    Big5Encoding();
    ~Big5Encoding() = default;
};

// CNS 11643-1986 in EUC form: plane 1 as two bytes, planes 1, 2 and 14 after 0x8E.
class CNS11643_1986_EUCEncoding final : public DoubleByteEncoding<CNS11643_1986_EUCEncoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    CNS11643_1986_EUCEncoding();
    ~CNS11643_1986_EUCEncoding() = default;
};

// CNS 11643-1992 in EUC form: plane 1 as two bytes, planes 1 to 7 after 0x8E.
class CNS11643EUCEncoding final : public DoubleByteEncoding<CNS11643EUCEncoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    CNS11643EUCEncoding();
    ~CNS11643EUCEncoding() = default;
};

// Code page 932: Shift_JIS with the vendor rows 0x87, 0xED-0xEE and 0xFA-0xFC.
class CP932Encoding final : public DoubleByteEncoding<CP932Encoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    CP932Encoding();
    ~CP932Encoding() = default;
};

// EUC-KR: ASCII and KS C 5601-1987 in two-byte EUC form.
class EUCKREncoding final : public DoubleByteEncoding<EUCKREncoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    EUCKREncoding();
    ~EUCKREncoding() = default;
};

// EUC-JP: JIS X 0201 Roman, JIS X 0208, katakana after 0x8E, JIS X 0212 after 0x8F.
class EUCPkdFmtJapaneseEncoding final : public DoubleByteEncoding<EUCPkdFmtJapaneseEncoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    EUCPkdFmtJapaneseEncoding();
    ~EUCPkdFmtJapaneseEncoding() = default;
};

// GB 2312-80 in EUC form, with ASCII.
class GB2312Encoding final : public DoubleByteEncoding<GB2312Encoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    GB2312Encoding();
    ~GB2312Encoding() = default;
};

// Bare JIS X 0208: pairs of bytes 0x21-0x7E and nothing else.
class ISO87JISX0208Encoding final : public DoubleByteEncoding<ISO87JISX0208Encoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    ISO87JISX0208Encoding();
    ~ISO87JISX0208Encoding() = default;
};

// Shift_JIS: JIS X 0201 Roman and katakana, JIS X 0208 in two bytes.
class ShiftJISEncoding final : public DoubleByteEncoding<ShiftJISEncoding> {
  public:
    bool CodeToUnicode(uint32_t code, ky_wchar& result) const override;
    bool UnicodeToCode(ky_wchar character, uint32_t& result) const override;

  private:
    friend class ExternalEncoding;
    ShiftJISEncoding();
    ~ShiftJISEncoding() = default;
};

}  // namespace varnel

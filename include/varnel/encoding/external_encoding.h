// A byte encoding. Its decoding streams deliver, and its encoding streams take, 16-bit units
// of InternalEncoding::Unicode(); the four factories wrap a caller's stream in a converting one.
//
// Adding a base encoding: docs/architecture.md, "Where to add an encoding".
#pragma once

#include <cstdint>

#include <varnel/encoding/text_encoding.h>
#include <varnel/foundation/allocator.h>

namespace varnel {

class CharSink;
class CharSource;
class ExternalDecoder;
class ExternalEncoder;
class Char16Sink;
class Char16Source;
class EncodingReporter;
class ExternalEncodingDetector;

class ExternalEncoding : public TextEncoding {
  public:
    static uint32_t Count();
    static ExternalEncoding* Lookup(uint32_t index);
    // Null when the match is an internal encoding.
    static ExternalEncoding* Lookup(TextEncodingID id);
    static ExternalEncoding* Lookup(const char* name);
    static ExternalEncoding* Lookup(const ky_wchar* name);
    static ExternalEncoding* Lookup(const ky_string& name);
    static ExternalEncoding* Lookup(const ky_wstring& name);
    // Null for code page 0 and when the first match is an internal encoding.
    static ExternalEncoding* LookupCodePage(uint32_t codePage);

    uint32_t TokenSize() const override;
    bool IsValidForInput() const override;
    bool IsValidForOutput() const override;
    // Written by the default behavior for a character the encoding cannot hold.
    virtual unsigned char SubstituteChar() const;
    // Whether bytes 0x00-0x7F mean ASCII; the table-driven coders honour the behavior's
    // forced-direct-mapping set only then.
    virtual bool IsBasedOnASCII() const;
    virtual bool IsByteOriented() const = 0;

    // Factories. The stream returned is new and owned by the caller; it refers to, but does
    // not own, the stream it is given, which must outlive it. It starts with the default
    // behavior in force now. Null means the encoding does not serve that direction.
    virtual EncodingReporter* CreateDecodingSource(CharSource& input,
                                                   VarnelAllocator& allocator) const = 0;
    virtual CharSource* CreateEncodingSource(Char16Source& input,
                                             VarnelAllocator& allocator) const = 0;
    virtual Char16Sink* CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const = 0;
    virtual CharSink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const = 0;

    // When this encoding's decoding source is nothing but one decoder over the bytes, writing
    // Unicode 2.0 itself: a new such decoder in its initial state, placed with `allocator`,
    // so that ConvertBuffer can run it over a caller's buffers without the streams. Null (the
    // default) when the decoding source does more than that. The encoder alike, for the
    // encoding source over Unicode 2.0.
    virtual ExternalDecoder* CreateUnicodeDecoder(VarnelAllocator& allocator) const;
    virtual ExternalEncoder* CreateUnicodeEncoder(VarnelAllocator& allocator) const;

    // A new detector, placed with `allocator`, that scores bytes as this encoding for
    // auto-detection; null when the encoding takes no part in it. Public because the
    // auto-detecting streams ask it of every candidate encoding.
    virtual ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const;

    // The base encodings: `static ExternalEncoding& ASCII();` and so on, one accessor for each
    // external row of <varnel/encoding/encodings.def>, named as the row. Each encoding is built
    // on first use (the library builds them all at attach) and registers itself then.
#define VARNEL_EXTERNAL_ENCODING(accessor, ...) static ExternalEncoding& accessor();
#include <varnel/encoding/encodings.def>

    // The usual variants of the internal encodings. Each makes sure the internal encoding and
    // the variations it needs exist, then returns the variant.
    // Unicode 2.0 (1.1) + ByteOrderMark + PlatformByteOrder: "UCS-2".
    static ExternalEncoding& Unicode20ByteStream();
    static ExternalEncoding& Unicode11ByteStream();
    // Unicode 2.0 (1.1) + BigEndian: "BMP", high byte first without a mark.
    static ExternalEncoding& Unicode20BigEndian();
    static ExternalEncoding& Unicode11BigEndian();
    // Unicode 2.0 (1.1) + UTF8: `static ExternalEncoding& Unicode20UTF8();` and
    // `Unicode11UTF8()`, "UTF-8" the first; the same pair for every variation row of
    // <varnel/encoding/encodings.def> whose variant of Unicode 2.0 takes its names
    // (kOfUnicode20), named after the row.
#define VARNEL_USUAL_VARIANTS_kNoVariant(variation)
#define VARNEL_USUAL_VARIANTS_kOfUnicode20WithMark(variation)
#define VARNEL_USUAL_VARIANTS_kOfUnicode20(variation) \
    static ExternalEncoding& Unicode20##variation();  \
    static ExternalEncoding& Unicode11##variation();
#define VARNEL_VARIATION(accessor, step, namedVariant, ...) \
    VARNEL_USUAL_VARIANTS_##namedVariant(accessor)
#include <varnel/encoding/encodings.def>
#undef VARNEL_USUAL_VARIANTS_kNoVariant
#undef VARNEL_USUAL_VARIANTS_kOfUnicode20WithMark
#undef VARNEL_USUAL_VARIANTS_kOfUnicode20

  protected:
    // Both register the encoding as TextEncoding does, append it to the external list and
    // then apply every existing variation to it.
    ExternalEncoding(TextEncodingID identifier, const char* const* names, const char* mimeName,
                     uint32_t codePage);
    ExternalEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                     const char* const* names, const char* mimeName, uint32_t codePage);
    ExternalEncoding(const ExternalEncoding&) = default;
    ExternalEncoding& operator=(const ExternalEncoding&) = default;
    ~ExternalEncoding() override = default;

  private:
    void Register();
};

}  // namespace varnel

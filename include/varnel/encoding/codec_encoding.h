// The common base of the byte encodings that convert through a decoder and an encoder
// object: it builds all four streams from them with the generic converting streams.
#pragma once

#include <varnel/encoding/external_encoding.h>

namespace varnel {

class ExternalDecoder;
class ExternalEncoder;
struct EncodingNaming;

class CodecEncoding : public ExternalEncoding {
  public:
    // The sources are placed with `allocator`; the sinks come from the global heap, while
    // their decoder or encoder is placed with `allocator`.
    EncodingReporter* CreateDecodingSource(CharSource& input,
                                           VarnelAllocator& allocator) const override;
    CharSource* CreateEncodingSource(Char16Source& input,
                                     VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const override;
    CharSink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;

    // CreateDecoder and CreateEncoder: the streams above are those coders alone. A subclass
    // that builds its sources another way overrides these to return null.
    ExternalDecoder* CreateUnicodeDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateUnicodeEncoder(VarnelAllocator& allocator) const override;

    // A new state object in its initial state, placed with `allocator`.
    virtual ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const = 0;
    virtual ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const = 0;

  protected:
    CodecEncoding(TextEncodingID identifier, const char* const* names, const char* mimeName,
                  uint32_t codePage)
        : ExternalEncoding(identifier, names, mimeName, codePage) {}
    // Registers the encoding under the names, MIME name and code page of the identifier's
    // base encoding, looked up once.
    explicit CodecEncoding(TextEncodingID identifier);
    CodecEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                  const char* const* names, const char* mimeName, uint32_t codePage)
        : ExternalEncoding(parent, variation, names, mimeName, codePage) {}
    CodecEncoding(const CodecEncoding&) = default;
    CodecEncoding& operator=(const CodecEncoding&) = default;
    ~CodecEncoding() override = default;

  private:
    CodecEncoding(TextEncodingID identifier, const EncodingNaming& naming);
};

}  // namespace varnel

// The two internal encodings: Unicode 2.0, the internal form of every conversion, and
// Unicode 1.1, which has the Hangul syllables at U+3400-U+4DFF instead of U+AC00-U+D7A3.
// Reach them through InternalEncoding::Unicode20() (also Unicode()) and Unicode11().
#pragma once

#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/internal_transcoder.h>

namespace varnel {

class Unicode20Encoding final : public InternalEncoding {
  public:
    Unicode20Encoding();

    CharacterScript ScriptOf(uint32_t code) const override;
    // The identity: this is the form everything else is measured against.
    uint32_t ToUnicode20(uint32_t code) const override { return code; }
    uint32_t FromUnicode20(uint32_t code) const override { return code; }
    unsigned char LineBreakBeforeLevel(uint32_t code) const override;
    unsigned char LineBreakAfterLevel(uint32_t code) const override;

    // Nothing to convert: each factory places a plain proxy over the given stream.
    Char16Source* CreateDecodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Source* CreateEncodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Sink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;
};

class Unicode11Encoding final : public InternalEncoding {
  public:
    Unicode11Encoding();

    // Character questions are answered for the code mapped to Unicode 2.0.
    CharacterScript ScriptOf(uint32_t code) const override;
    // Through the Hangul tables; codes above U+FFFF are unchanged.
    uint32_t ToUnicode20(uint32_t code) const override;
    uint32_t FromUnicode20(uint32_t code) const override;
    unsigned char LineBreakBeforeLevel(uint32_t code) const override;
    unsigned char LineBreakAfterLevel(uint32_t code) const override;

    // Transcoding streams with a Unicode11To20Transcoder (decoding) or a
    // Unicode20To11Transcoder (encoding); streams and transcoders are placed with `allocator`.
    Char16Source* CreateDecodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Source* CreateEncodingSource(Char16Source& input,
                                       VarnelAllocator& allocator) const override;
    Char16Sink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;
};

// Unit by unit through the Hangul tables; units without an entry are copied. Nothing is held
// between calls, so Finish owes nothing.
class Unicode11To20Transcoder final : public InternalTranscoder {
  public:
    int32_t Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                    ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override {}
};

// The syllables that Unicode 1.1 lacks become U+FFFD, without a problem report.
class Unicode20To11Transcoder final : public InternalTranscoder {
  public:
    int32_t Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                    ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void Reset() override {}
};

}  // namespace varnel

// A 16-bit encoding (Unicode 2.0, Unicode 1.1 and their byte-order-mark variants). Its own
// streams convert between it and Unicode 2.0.
#pragma once

#include <cstdint>

#include <varnel/encoding/text_encoding.h>
#include <varnel/foundation/allocator.h>

namespace varnel {

class CharacterScript;
class CharacterTest;
class Char16Sink;
class Char16Source;
struct EncodingNaming;

class InternalEncoding : public TextEncoding {
  public:
    static uint32_t Count();
    static InternalEncoding* Lookup(uint32_t index);
    // Null when the match is an external encoding.
    static InternalEncoding* Lookup(TextEncodingID id);
    static InternalEncoding* Lookup(const char* name);
    static InternalEncoding* Lookup(const ky_wchar* name);
    static InternalEncoding* Lookup(const ky_string& name);
    static InternalEncoding* Lookup(const ky_wstring& name);
    // Null for code page 0 and when the first match is an external encoding.
    static InternalEncoding* LookupCodePage(uint32_t codePage);

    uint32_t TokenSize() const override;
    bool IsValidForInput() const override;
    bool IsValidForOutput() const override;
    // U+FFFD.
    ky_wchar SubstituteChar() const { return 0xFFFD; }
    // Whether `test` accepts the code, read as a code of this encoding (mapped to Unicode 2.0
    // first). The second form tests the unit `unit` points to; false for a null pointer.
    bool HasProperty(uint32_t code, const CharacterTest& test) const;
    bool HasProperty(const ky_wchar* unit, const CharacterTest& test) const;
    // Whether a line may be broken between `first` and the `second` that follows it.
    bool MayBreakLineBetween(ky_wchar first, ky_wchar second) const;

    // The script of a code of this encoding.
    virtual CharacterScript ScriptOf(uint32_t code) const = 0;
    // Character questions about a code of this encoding go through ToUnicode20.
    virtual uint32_t ToUnicode20(uint32_t code) const = 0;
    virtual uint32_t FromUnicode20(uint32_t code) const = 0;
    // Line-break level of a character standing second (Before) or first (After) in a pair.
    virtual unsigned char LineBreakBeforeLevel(uint32_t code) const = 0;
    virtual unsigned char LineBreakAfterLevel(uint32_t code) const = 0;

    // Factories, under the contract of ExternalEncoding's. Decoding reads this encoding and
    // delivers Unicode 2.0; encoding reads or takes Unicode 2.0 and delivers this encoding.
    virtual Char16Source* CreateDecodingSource(Char16Source& input,
                                               VarnelAllocator& allocator) const = 0;
    virtual Char16Source* CreateEncodingSource(Char16Source& input,
                                               VarnelAllocator& allocator) const = 0;
    virtual Char16Sink* CreateDecodingSink(Char16Sink& output,
                                           VarnelAllocator& allocator) const = 0;
    virtual Char16Sink* CreateEncodingSink(Char16Sink& output,
                                           VarnelAllocator& allocator) const = 0;

    // `static InternalEncoding& Unicode11();` and `Unicode20()`: one accessor for each internal
    // row of <varnel/encoding/encodings.def>, named as the row.
#define VARNEL_INTERNAL_ENCODING(accessor, ...) static InternalEncoding& accessor();
#include <varnel/encoding/encodings.def>
    // The same object as Unicode20(): the internal side of every byte encoding.
    static InternalEncoding& Unicode();

  protected:
    // Both register the encoding as TextEncoding does, append it to the internal list and
    // then apply every existing variation to it.
    InternalEncoding(TextEncodingID identifier, const char* const* names, const char* mimeName,
                     uint32_t codePage);
    InternalEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                     const char* const* names, const char* mimeName, uint32_t codePage);
    // Registers the encoding under the names, MIME name and code page of the identifier's
    // base encoding, looked up once.
    explicit InternalEncoding(TextEncodingID identifier);
    InternalEncoding(const InternalEncoding&) = default;
    InternalEncoding& operator=(const InternalEncoding&) = default;
    ~InternalEncoding() override = default;

  private:
    InternalEncoding(TextEncodingID identifier, const EncodingNaming& naming);
    void Register();
};

}  // namespace varnel

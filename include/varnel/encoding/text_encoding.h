// The registry entry every encoding is: identifier, names, MIME name, code page, and the
// links between a variant and the encoding and variation it was made from.
//
// Encodings enter the registry as they are constructed and stay there for the life of the
// process; they are found by identifier, index, name or alias (8-bit or 16-bit), or code page.
// Names compare ignoring ASCII letter case and the characters '-', '_' and ' '; a variant may
// also be named "parent:variation", where the parent may itself be such a name. A name with a
// colon is read as such a variant name first and, if no variant answers to it, as a whole
// (several aliases have a colon of their own, "ISO_8859-1:1987").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <varnel/encoding/text_encoding_id.h>
#include <varnel/foundation/types.h>
#include <varnel/strings/ky_string.h>
#include <varnel/strings/ky_wstring.h>

namespace varnel {

class EncodingVariation;
class ExternalEncoding;
class InternalEncoding;

namespace detail {
class RegistrySandbox;
}

class TextEncoding {
  public:
    // Variation ids are 1 to 7; slot 0 is never used.
    static constexpr uint32_t kVariantSlots = 8;

    TextEncodingID GetTextEncodingID() const { return identifier_; }
    TextEncoding* GetParentEncoding() const { return parent_; }
    const EncodingVariation* GetParentVariation() const { return parentVariation_; }
    uint32_t CodePage() const { return codePage_; }
    // Null when the encoding has no MIME name.
    const char* MimeName() const { return mimeName_; }

    bool IsVariantEncoding() const { return parent_ != nullptr; }
    bool IsBaseEncoding() const { return parent_ == nullptr; }
    bool IsInternalEncoding() const { return TokenSize() == 2; }
    bool IsExternalEncoding() const { return TokenSize() == 1; }
    InternalEncoding* AsInternalEncoding();
    const InternalEncoding* AsInternalEncoding() const;
    ExternalEncoding* AsExternalEncoding();
    const ExternalEncoding* AsExternalEncoding() const;
    // True when `tokenSize` is 0 (any kind) or this encoding's token size.
    bool HasTokenSize(uint32_t tokenSize) const;

    // Encodings are compared by identity.
    bool operator==(const TextEncoding& other) const { return this == &other; }
    bool operator!=(const TextEncoding& other) const { return this != &other; }

    // The first name, else the MIME name, else "parent:variation". The composed name and the
    // 16-bit forms are made when the encoding is built, so that reading them from several
    // threads at once is safe.
    const char* Name() const;
    // Name() and MimeName() widened to 16 bits, NUL-terminated; MimeNameInUnicode() is null
    // when there is no MIME name.
    const ky_wchar* NameInUnicode() const { return nameInUnicode_.data(); }
    const ky_wchar* MimeNameInUnicode() const {
        return mimeName_ != nullptr ? mimeNameInUnicode_.data() : nullptr;
    }
    uint32_t CountNicknames() const;
    // Null when `index` is not below CountNicknames().
    const char* GetNickname(uint32_t index) const;

    // Whether [name, end) names this encoding (`end` null: up to the NUL), including the
    // "parent:variation" form.
    bool HasName(const char* name, const char* end = nullptr) const;
    // The same for a NUL-terminated 16-bit name; false for a unit of 0x7F or above and for a
    // name of 1023 units or more.
    bool HasName(const ky_wchar* name) const;
    // The same for the whole of a counted string (a zero unit inside never matches).
    bool HasName(const ky_string& name) const;
    bool HasName(const ky_wstring& name) const;

    // Whether the NUL-terminated `stored` equals [begin, end) ignoring ASCII case, '-', '_'
    // and ' '.
    static bool SameName(const char* stored, const char* begin, const char* end);

    // This encoding with `variations` applied in order, or null if that variant does not exist.
    TextEncoding* LookupVariant(EncodingVariationID variations) const;

    static uint32_t Count();
    // Registration order; null when `index` is not below Count().
    static TextEncoding* Lookup(uint32_t index);
    static TextEncoding* Lookup(TextEncodingID id);
    // `tokenSize` 0 finds either kind, 1 only external and 2 only internal encodings.
    static TextEncoding* Lookup(const char* name, uint32_t tokenSize = 0);
    static TextEncoding* Lookup(const ky_wchar* name, uint32_t tokenSize = 0);
    static TextEncoding* Lookup(const ky_string& name, uint32_t tokenSize = 0);
    static TextEncoding* Lookup(const ky_wstring& name, uint32_t tokenSize = 0);
    // The first encoding registered with that code page; null for 0, which means "none".
    static TextEncoding* LookupCodePage(uint32_t codePage);

    // Bytes per code unit: 1 for every external, 2 for every internal encoding.
    virtual uint32_t TokenSize() const = 0;
    virtual bool IsValidForInput() const;
    virtual bool IsValidForOutput() const;

  protected:
    // Registers a base encoding (its id has no variations). `names` is a null-terminated
    // array of static strings, or null; nothing is copied.
    TextEncoding(TextEncodingID identifier, const char* const* names, const char* mimeName,
                 uint32_t codePage);
    // Registers the variant `parent` + `variation` and links it into the parent.
    TextEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                 const char* const* names, const char* mimeName, uint32_t codePage);

    // Member-wise: neither adds to nor removes from the registry.
    TextEncoding(const TextEncoding&) = default;
    TextEncoding& operator=(const TextEncoding&) = default;
    // Encodings are static objects (variants live until the process ends): never deleted
    // through a base pointer. Virtual only so that leaf classes need no special care.
    virtual ~TextEncoding() = default;

    bool HasSimpleName(const char* name, const char* end) const;
    bool HasVariantName(const char* name, const char* colon, const char* variationName,
                        const char* end) const;
    // The last ':' in [begin, end), or null.
    static const char* LastColon(const char* begin, const char* end);
    // Lookup by name over the range [name, end).
    static TextEncoding* LookupName(const char* name, const char* end, uint32_t tokenSize);

  private:
    friend class detail::RegistrySandbox;

    void MakeNameCaches();

    static TextEncoding* gBaseEncodings[TextEncodingID::kBaseEncodingCount];

    TextEncodingID identifier_;
    TextEncoding* parent_ = nullptr;
    const EncodingVariation* parentVariation_ = nullptr;
    const char* const* names_;
    const char* mimeName_;
    uint32_t codePage_;
    std::string nameCache_;
    std::vector<ky_wchar> nameInUnicode_;
    std::vector<ky_wchar> mimeNameInUnicode_;
    TextEncoding* variants_[kVariantSlots] = {};
};

}  // namespace varnel

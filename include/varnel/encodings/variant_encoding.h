// The base of the byte encodings that a variation makes of an internal encoding and that
// convert in two stages (the UCS-2 byte orders, UTF-8): a byte stage with the variant's own
// decoder or encoder, chained with the parent's 16-bit stage. The four streams are built here,
// all placed with the allocator, the two stages owned by a proxy; a variant supplies only its
// two state objects.
#pragma once

#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel {

class EncodingVariation;
class ExternalDecoder;
class ExternalEncoder;

class VariantEncoding : public ExternalEncoding {
  public:
    const InternalEncoding& Parent() const { return parent_; }

    EncodingReporter* CreateDecodingSource(CharSource& input,
                                           VarnelAllocator& allocator) const final;
    CharSource* CreateEncodingSource(Char16Source& input, VarnelAllocator& allocator) const final;
    Char16Sink* CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const final;
    CharSink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const final;

    // The byte stage's state objects when the parent is Unicode 2.0, whose own stages pass
    // the units through; null for any other parent.
    ExternalDecoder* CreateUnicodeDecoder(VarnelAllocator& allocator) const final;
    ExternalEncoder* CreateUnicodeEncoder(VarnelAllocator& allocator) const final;

    // The byte stage's state objects, new and in their initial state, placed with `allocator`.
    virtual ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const = 0;
    virtual ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const = 0;

  protected:
    // The variant `parent` + `variation`, with no MIME name and no code page.
    VariantEncoding(const InternalEncoding& parent, const EncodingVariation& variation,
                    const char* const* names);
    ~VariantEncoding() override = default;

  private:
    const InternalEncoding& parent_;
};

namespace detail {

// The variant of `parent` that `variations` make, building those variations first if they do
// not exist yet (the accessors of the usual variants may be called while the library attaches).
// Throws ky_logic_error when it is not an external encoding.
ExternalEncoding& ExternalVariantOf(const InternalEncoding& parent, EncodingVariationID variations);

}  // namespace detail
}  // namespace varnel

/*
 * Builds the streams of a byte encoding that is a variation of a 16-bit parent encoding, by
 * chaining two stages: one between bytes and the parent's 16-bit codes, and one made by the parent
 * itself. The stream methods create a coder for the byte stage and hand it to a local function,
 * which joins both stages behind one proxy that the caller receives. The named accessors near the
 * end go through ExternalVariantOf, which has the variations built before it looks one up in the
 * parent.
 */
#include <varnel/encodings/variant_encoding.h>

#include <varnel/conversion/decoding_sink.h>
#include <varnel/conversion/decoding_source.h>
#include <varnel/conversion/encoding_sink.h>
#include <varnel/conversion/encoding_source.h>
#include <varnel/conversion/reporting_proxy_source.h>
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/foundation/exceptions.h>
#include <varnel/streams/proxy_sinks.h>
#include <varnel/streams/proxy_sources.h>

#include <memory>

#include "encoding/attach_encodings.h"

namespace varnel {
namespace {

// Each function takes ownership of the state object it is given, also when it throws.

EncodingReporter* VariantDecodingSource(const ExternalEncoding& variant,
                                        const InternalEncoding& parent, ExternalDecoder* decoder,
                                        CharSource& input, VarnelAllocator& allocator) {
    // The decoder stays in `owned` until the DecodingSource exists, so a failed allocation or
    // constructor still deletes it. After that the stream holds it, and release() prevents a
    // second delete.
    std::unique_ptr<ExternalDecoder> owned(decoder);
    std::unique_ptr<Char16Source> bytes(new (allocator)
                                            DecodingSource(input, variant, owned.get(), parent));
    owned.release();
    // `later` reads from `*bytes` and is declared after it, so if the proxy below cannot be made,
    // unwinding destroys the reader before the stream it refers to.
    std::unique_ptr<Char16Source> later(parent.CreateDecodingSource(*bytes, allocator));
    // Both stages are passed with get() and released only once the proxy is built; releasing them
    // in the argument list would leak them if the allocation threw.
    auto* proxy = new (allocator) ReportingProxySource(variant, later.get(), bytes.get());
    later.release();
    bytes.release();
    return proxy;
}

// Here the parent's stage comes first: a read from the proxy pulls from `bytes`, which pulls
// 16-bit codes from `earlier`, which reads `input`. `owned` guards the encoder while the parent's
// stage is made.
CharSource* VariantEncodingSource(const ExternalEncoding& variant, const InternalEncoding& parent,
                                  ExternalEncoder* encoder, Char16Source& input,
                                  VarnelAllocator& allocator) {
    std::unique_ptr<ExternalEncoder> owned(encoder);
    std::unique_ptr<Char16Source> earlier(parent.CreateEncodingSource(input, allocator));
    std::unique_ptr<CharSource> bytes(new (allocator)
                                          EncodingSource(*earlier, parent, owned.get(), variant));
    owned.release();
    std::unique_ptr<CharProxySource> proxy(new (allocator) CharProxySource());
    // From here until SetProxy takes the released pointer, `bytes` is held by both the proxy and
    // its unique_ptr, so keep anything that can throw out of these lines. The stage that refers to
    // the other goes to DeleteFirst, the one it refers to goes to DeleteSecond.
    proxy->DeleteFirst(bytes.get());
    proxy->DeleteSecond(earlier.release());
    proxy->SetProxy(bytes.release());
    return proxy.release();
}

// Sinks are built from the output backwards, since each needs its target at construction: `bytes`
// writes to `output`, then `front` writes to `bytes`. The caller's text enters at `front`, so that
// is the stage the proxy forwards to.
Char16Sink* VariantEncodingSink(const ExternalEncoding& variant, const InternalEncoding& parent,
                                ExternalEncoder* encoder, CharSink& output,
                                VarnelAllocator& allocator) {
    std::unique_ptr<ExternalEncoder> owned(encoder);
    std::unique_ptr<Char16Sink> bytes(new (allocator)
                                          EncodingSink(output, parent, owned.get(), variant));
    owned.release();
    std::unique_ptr<Char16Sink> front(parent.CreateEncodingSink(*bytes, allocator));
    std::unique_ptr<Char16ProxySink> proxy(new (allocator) Char16ProxySink());
    proxy->DeleteFirst(front.get());
    proxy->DeleteSecond(bytes.release());
    proxy->SetProxy(front.release());
    return proxy.release();
}

// The byte stage is the entry here, so it is built last: bytes go into `bytes`, come out as the
// parent's 16-bit codes into `later`, and reach `output` from there.
CharSink* VariantDecodingSink(const ExternalEncoding& variant, const InternalEncoding& parent,
                              ExternalDecoder* decoder, Char16Sink& output,
                              VarnelAllocator& allocator) {
    std::unique_ptr<ExternalDecoder> owned(decoder);
    std::unique_ptr<Char16Sink> later(parent.CreateDecodingSink(output, allocator));
    std::unique_ptr<CharSink> bytes(new (allocator)
                                        DecodingSink(*later, variant, owned.get(), parent));
    owned.release();
    std::unique_ptr<CharProxySink> proxy(new (allocator) CharProxySink());
    proxy->DeleteFirst(bytes.get());
    proxy->DeleteSecond(later.release());
    proxy->SetProxy(bytes.release());
    return proxy.release();
}

}  // namespace

// `parent_` has to denote the very object passed in, not a copy, because CreateUnicodeDecoder and
// CreateUnicodeEncoder compare its address.
VariantEncoding::VariantEncoding(const InternalEncoding& parent, const EncodingVariation& variation,
                                 const char* const* names)
    : ExternalEncoding(parent, variation, names, nullptr, 0), parent_(parent) {}

EncodingReporter* VariantEncoding::CreateDecodingSource(CharSource& input,
                                                        VarnelAllocator& allocator) const {
    return VariantDecodingSource(*this, parent_, CreateDecoder(allocator), input, allocator);
}

CharSource* VariantEncoding::CreateEncodingSource(Char16Source& input,
                                                  VarnelAllocator& allocator) const {
    return VariantEncodingSource(*this, parent_, CreateEncoder(allocator), input, allocator);
}

Char16Sink* VariantEncoding::CreateEncodingSink(CharSink& output,
                                                VarnelAllocator& allocator) const {
    return VariantEncodingSink(*this, parent_, CreateEncoder(allocator), output, allocator);
}

CharSink* VariantEncoding::CreateDecodingSink(Char16Sink& output,
                                              VarnelAllocator& allocator) const {
    return VariantDecodingSink(*this, parent_, CreateDecoder(allocator), output, allocator);
}

// With Unicode 2.0 as parent the byte stage alone yields the final units, so one decoder does the
// whole conversion. For another parent, such as Unicode 1.1, the parent's stage would be missing,
// so the result is null.
ExternalDecoder* VariantEncoding::CreateUnicodeDecoder(VarnelAllocator& allocator) const {
    if (&parent_ != &InternalEncoding::Unicode20()) return nullptr;
    return CreateDecoder(allocator);
}

ExternalEncoder* VariantEncoding::CreateUnicodeEncoder(VarnelAllocator& allocator) const {
    if (&parent_ != &InternalEncoding::Unicode20()) return nullptr;
    return CreateEncoder(allocator);
}

// Unicode20UTF8(), Unicode11UTF8() and the pair of every other variation whose variant of
// Unicode 2.0 takes its names.
#define VARNEL_USUAL_VARIANTS_kNoVariant(variation)
#define VARNEL_USUAL_VARIANTS_kOfUnicode20WithMark(variation)
// For a variation named UTF8 this defines ExternalEncoding::Unicode20UTF8() and Unicode11UTF8(),
// which differ only in the parent they search. The lookup runs on each call; nothing is cached
// here.
#define VARNEL_USUAL_VARIANTS_kOfUnicode20(variation)                       \
    ExternalEncoding& ExternalEncoding::Unicode20##variation() {            \
        return detail::ExternalVariantOf(InternalEncoding::Unicode20(),     \
                                         EncodingVariationID::variation()); \
    }                                                                       \
    ExternalEncoding& ExternalEncoding::Unicode11##variation() {            \
        return detail::ExternalVariantOf(InternalEncoding::Unicode11(),     \
                                         EncodingVariationID::variation()); \
    }
// The third argument of an entry is pasted onto the prefix to select one of the three macros
// above; the two with empty bodies make their entries define nothing here.
#define VARNEL_VARIATION(accessor, step, namedVariant, ...) \
    VARNEL_USUAL_VARIANTS_##namedVariant(accessor)
#include <varnel/encoding/encodings.def>
#undef VARNEL_USUAL_VARIANTS_kNoVariant
#undef VARNEL_USUAL_VARIANTS_kOfUnicode20WithMark
#undef VARNEL_USUAL_VARIANTS_kOfUnicode20

namespace detail {

ExternalEncoding& ExternalVariantOf(const InternalEncoding& parent,
                                    EncodingVariationID variations) {
    // This must come before the lookup, which could otherwise miss a variation that has not been
    // built yet.
    BuildVariations(variations);
    TextEncoding* variant = parent.LookupVariant(variations);
    // A variation that is not found and one that is not an external encoding both end as null, and
    // so both throw below instead of binding a reference to nothing.
    ExternalEncoding* external = variant != nullptr ? variant->AsExternalEncoding() : nullptr;
    if (external == nullptr) throw ky_logic_error();
    return *external;
}

}  // namespace detail
}  // namespace varnel

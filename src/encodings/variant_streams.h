// The four two-stage streams of a variant byte encoding (UCS-2 byte orders, UTF-8): a byte
// stage with the variant's own decoder or encoder, chained with the parent internal
// encoding's 16-bit stage, all placed with the allocator, the two stages owned by a proxy.
#pragma once

#include <varnel/conversion/decoding_sink.h>
#include <varnel/conversion/decoding_source.h>
#include <varnel/conversion/encoding_sink.h>
#include <varnel/conversion/encoding_source.h>
#include <varnel/conversion/reporting_proxy_source.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/proxy_sinks.h>
#include <varnel/streams/proxy_sources.h>

#include <memory>

namespace varnel {
namespace detail {

// Each function takes ownership of the state object it is given, also when it throws.

inline EncodingReporter* VariantDecodingSource(const ExternalEncoding& variant,
                                               const InternalEncoding& parent,
                                               ExternalDecoder* decoder, CharSource& input,
                                               VarnelAllocator& allocator) {
    // Ownership moves in steps: `owned` deletes the decoder if the DecodingSource cannot be made,
    // and gives it up only once that stream has it.
    std::unique_ptr<ExternalDecoder> owned(decoder);
    std::unique_ptr<Char16Source> bytes(new (allocator)
                                            DecodingSource(input, variant, owned.get(), parent));
    owned.release();
    // The parent's stage takes the 16-bit codes that `bytes` produces. Being declared later, it is
    // destroyed first if the next allocation throws, so it does not outlive its input.
    std::unique_ptr<Char16Source> later(parent.CreateDecodingSource(*bytes, allocator));
    // The proxy gets the stage to read from and the byte stage beneath it; the unique_ptrs let go
    // only after its construction has succeeded.
    auto* proxy = new (allocator) ReportingProxySource(variant, later.get(), bytes.get());
    later.release();
    bytes.release();
    return proxy;
}

inline CharSource* VariantEncodingSource(const ExternalEncoding& variant,
                                         const InternalEncoding& parent, ExternalEncoder* encoder,
                                         Char16Source& input, VarnelAllocator& allocator) {
    std::unique_ptr<ExternalEncoder> owned(encoder);
    // Encoding starts with the parent's stage, because the byte stage needs a source of 16-bit
    // codes to refer to. If this call throws, `owned` still frees the encoder.
    std::unique_ptr<Char16Source> earlier(parent.CreateEncodingSource(input, allocator));
    std::unique_ptr<CharSource> bytes(new (allocator)
                                          EncodingSource(*earlier, parent, owned.get(), variant));
    owned.release();
    std::unique_ptr<CharProxySource> proxy(new (allocator) CharProxySource());
    // The outer stage is registered first and the one it reads from second. `bytes` keeps its
    // unique_ptr until the last call, so nothing that may throw belongs between these lines.
    proxy->DeleteFirst(bytes.get());
    proxy->DeleteSecond(earlier.release());
    proxy->SetProxy(bytes.release());
    return proxy.release();
}

inline Char16Sink* VariantEncodingSink(const ExternalEncoding& variant,
                                       const InternalEncoding& parent, ExternalEncoder* encoder,
                                       CharSink& output, VarnelAllocator& allocator) {
    std::unique_ptr<ExternalEncoder> owned(encoder);
    // The stage nearest the output is built first, as the parent's sink needs it for a target.
    std::unique_ptr<Char16Sink> bytes(new (allocator)
                                          EncodingSink(output, parent, owned.get(), variant));
    owned.release();
    // Text written to the proxy enters `front`, becomes the parent's 16-bit codes, and passes
    // through `bytes` to `output` as bytes.
    std::unique_ptr<Char16Sink> front(parent.CreateEncodingSink(*bytes, allocator));
    std::unique_ptr<Char16ProxySink> proxy(new (allocator) Char16ProxySink());
    proxy->DeleteFirst(front.get());
    proxy->DeleteSecond(bytes.release());
    proxy->SetProxy(front.release());
    return proxy.release();
}

inline CharSink* VariantDecodingSink(const ExternalEncoding& variant,
                                     const InternalEncoding& parent, ExternalDecoder* decoder,
                                     Char16Sink& output, VarnelAllocator& allocator) {
    std::unique_ptr<ExternalDecoder> owned(decoder);
    // For decoding, the parent's sink is the one next to `output`, so it is made before the byte
    // stage that writes into it. Unwinding then destroys `bytes` before `later`.
    std::unique_ptr<Char16Sink> later(parent.CreateDecodingSink(output, allocator));
    std::unique_ptr<CharSink> bytes(new (allocator)
                                        DecodingSink(*later, variant, owned.get(), parent));
    owned.release();
    std::unique_ptr<CharProxySink> proxy(new (allocator) CharProxySink());
    // `bytes` is both the stage that the proxy forwards to and one it must delete, so it is passed
    // twice but released once, in SetProxy.
    proxy->DeleteFirst(bytes.get());
    proxy->DeleteSecond(later.release());
    proxy->SetProxy(bytes.release());
    return proxy.release();
}

}  // namespace detail
}  // namespace varnel

/*
 * Builds the stream stages for a variant whose text carries a byte order mark. Each Create method
 * links a mark stage with the parent encoding's own stage and returns a proxy that owns both. When
 * decoding, the mark is taken off before the parent's stage sees the text; when encoding, it is
 * put on after the parent's stage is done. The caller's input or output is only referred to and is
 * not handed to the proxy.
 */
#include <varnel/encodings/byte_order_mark.h>

#include <varnel/conversion/transcoding_sink.h>
#include <varnel/conversion/transcoding_source.h>
#include <varnel/streams/proxy_sinks.h>
#include <varnel/streams/proxy_sources.h>

#include <memory>

namespace varnel {
namespace {

// Stream objects are deleted through VarnelPlaceable, which returns them to their allocator.
template <typename T>
using Owned = std::unique_ptr<T>;

}  // namespace

// The null and the 0 mean no MIME name and no code page, so LookupCodePage passes this variant
// over. The base class keeps a pointer to the parent, which must therefore outlive the variant.
ByteOrderMarkEncoding::ByteOrderMarkEncoding(const InternalEncoding& parent,
                                             const EncodingVariation& variation,
                                             const char* const* names)
    : InternalEncoding(parent, variation, names, nullptr, 0), parent_(parent) {}

// In each of the four, the mark transcoder comes from the global heap and the stages and the
// proxy from the allocator; the proxy owns both stages, the one it reads or writes first.
Char16Source* ByteOrderMarkEncoding::CreateDecodingSource(Char16Source& input,
                                                          VarnelAllocator& allocator) const {
    Owned<InternalTranscoder> reader(new ByteOrderMarkReader());
    // The encodings name the two sides of the stage: it reads this variant's marked text and
    // delivers text in the parent's form.
    Owned<Char16Source> marks(new (allocator)
                                  TranscodingSource(input, *this, reader.get(), parent_));
    // The stage owns the reader only once its construction has succeeded. Until then the smart
    // pointer keeps it, so that a failed allocation does not leak it.
    reader.release();
    Owned<Char16Source> later(parent_.CreateDecodingSource(*marks, allocator));
    // If this allocation throws, the locals are destroyed in reverse order, so later goes before
    // marks, the stage it reads from.
    Owned<Char16ProxySource> proxy(new (allocator) Char16ProxySource());
    // The stage that refers to the other is given to DeleteFirst. It is passed with get() because
    // its pointer is needed again for SetProxy, where ownership finally leaves the local.
    proxy->DeleteFirst(later.get());
    proxy->DeleteSecond(marks.release());
    proxy->SetProxy(later.release());
    return proxy.release();
}

Char16Source* ByteOrderMarkEncoding::CreateEncodingSource(Char16Source& input,
                                                          VarnelAllocator& allocator) const {
    // The parent's stage comes first here, so that the mark lands in front of text that is already
    // fully encoded.
    Owned<Char16Source> earlier(parent_.CreateEncodingSource(input, allocator));
    Owned<InternalTranscoder> writer(new ByteOrderMarkWriter());
    Owned<Char16Source> marks(new (allocator)
                                  TranscodingSource(*earlier, parent_, writer.get(), *this));
    writer.release();
    Owned<Char16ProxySource> proxy(new (allocator) Char16ProxySource());
    proxy->DeleteFirst(marks.get());
    proxy->DeleteSecond(earlier.release());
    proxy->SetProxy(marks.release());
    return proxy.release();
}

Char16Sink* ByteOrderMarkEncoding::CreateDecodingSink(Char16Sink& output,
                                                      VarnelAllocator& allocator) const {
    // Sinks are built from the far end backwards: the parent's sink must exist before the mark
    // stage that writes to it. The proxy then passes the caller's text to the mark stage first.
    Owned<Char16Sink> later(parent_.CreateDecodingSink(output, allocator));
    Owned<InternalTranscoder> reader(new ByteOrderMarkReader());
    Owned<Char16Sink> marks(new (allocator) TranscodingSink(*later, *this, reader.get(), parent_));
    reader.release();
    Owned<Char16ProxySink> proxy(new (allocator) Char16ProxySink());
    proxy->DeleteFirst(marks.get());
    proxy->DeleteSecond(later.release());
    proxy->SetProxy(marks.release());
    return proxy.release();
}

Char16Sink* ByteOrderMarkEncoding::CreateEncodingSink(Char16Sink& output,
                                                      VarnelAllocator& allocator) const {
    Owned<InternalTranscoder> writer(new ByteOrderMarkWriter());
    Owned<Char16Sink> marks(new (allocator) TranscodingSink(output, parent_, writer.get(), *this));
    writer.release();
    // The caller's text enters here, passes through the parent's encoding and reaches marks, which
    // writes the mark and the text to output.
    Owned<Char16Sink> front(parent_.CreateEncodingSink(*marks, allocator));
    Owned<Char16ProxySink> proxy(new (allocator) Char16ProxySink());
    proxy->DeleteFirst(front.get());
    proxy->DeleteSecond(marks.release());
    proxy->SetProxy(front.release());
    return proxy.release();
}

// Constructed on the first call and shared from then on. Variants keep a pointer to their
// variation, so it has to stay at one address.
const EncodingVariation& EncodingVariation::ByteOrderMark() {
    static ByteOrderMarkVariation variation;
    return variation;
}

}  // namespace varnel

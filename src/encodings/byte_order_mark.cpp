#include <varnel/encodings/byte_order_mark.h>

#include <varnel/chardata/character_script.h>
#include <varnel/conversion/transcoding_sink.h>
#include <varnel/conversion/transcoding_source.h>
#include <varnel/encoding/encoding_names.h>
#include <varnel/streams/proxy_sinks.h>
#include <varnel/streams/proxy_sources.h>

#include <memory>

namespace varnel {
namespace {

// Stream objects are deleted through VarnelPlaceable, which returns them to their allocator.
template <typename T>
using Owned = std::unique_ptr<T>;

}  // namespace

ByteOrderMarkEncoding::ByteOrderMarkEncoding(const InternalEncoding& parent,
                                             const EncodingVariation& variation)
    : InternalEncoding(parent, variation, nullptr, nullptr, 0), parent_(parent) {}

CharacterScript ByteOrderMarkEncoding::ScriptOf(uint32_t code) const {
    return parent_.ScriptOf(code);
}

uint32_t ByteOrderMarkEncoding::ToUnicode20(uint32_t code) const {
    return parent_.ToUnicode20(code);
}

uint32_t ByteOrderMarkEncoding::FromUnicode20(uint32_t code) const {
    return parent_.FromUnicode20(code);
}

unsigned char ByteOrderMarkEncoding::LineBreakBeforeLevel(uint32_t code) const {
    return parent_.LineBreakBeforeLevel(code);
}

unsigned char ByteOrderMarkEncoding::LineBreakAfterLevel(uint32_t code) const {
    return parent_.LineBreakAfterLevel(code);
}

// In each of the four, the mark transcoder comes from the global heap and the stages and the
// proxy from the allocator; the proxy owns both stages, the one it reads or writes first.
Char16Source* ByteOrderMarkEncoding::CreateDecodingSource(Char16Source& input,
                                                          VarnelAllocator& allocator) const {
    Owned<InternalTranscoder> reader(new ByteOrderMarkReader());
    Owned<Char16Source> marks(new (allocator)
                                  TranscodingSource(input, *this, reader.get(), parent_));
    reader.release();
    Owned<Char16Source> later(parent_.CreateDecodingSource(*marks, allocator));
    Owned<Char16ProxySource> proxy(new (allocator) Char16ProxySource());
    proxy->DeleteFirst(later.get());
    proxy->DeleteSecond(marks.release());
    proxy->SetProxy(later.release());
    return proxy.release();
}

Char16Source* ByteOrderMarkEncoding::CreateEncodingSource(Char16Source& input,
                                                          VarnelAllocator& allocator) const {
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
    Owned<Char16Sink> front(parent_.CreateEncodingSink(*marks, allocator));
    Owned<Char16ProxySink> proxy(new (allocator) Char16ProxySink());
    proxy->DeleteFirst(front.get());
    proxy->DeleteSecond(marks.release());
    proxy->SetProxy(front.release());
    return proxy.release();
}

ByteOrderMarkVariation::ByteOrderMarkVariation()
    : EncodingVariation(EncodingVariationID::ByteOrderMark(),
                        VariationNamesOf(EncodingVariationID::ByteOrderMark())) {
    GenerateVariantsForExistingEncodings();
}

ByteOrderMarkVariation::~ByteOrderMarkVariation() {
    for (uint32_t i = 0; i < variants_.Count(); ++i)
        delete static_cast<ByteOrderMarkEncoding*>(variants_.At(i));
}

void ByteOrderMarkVariation::GenerateVariantOf(const InternalEncoding& encoding) {
    if (AlreadyAppliedTo(encoding)) return;
    variants_.Append(new ByteOrderMarkEncoding(encoding, *this));
}

const EncodingVariation& EncodingVariation::ByteOrderMark() {
    static ByteOrderMarkVariation variation;
    return variation;
}

}  // namespace varnel

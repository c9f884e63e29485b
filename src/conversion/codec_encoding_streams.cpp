// The four streams of every encoding that converts through a decoder and an encoder object.
#include <memory>

#include <varnel/conversion/decoding_sink.h>
#include <varnel/conversion/decoding_source.h>
#include <varnel/conversion/encoding_sink.h>
#include <varnel/conversion/encoding_source.h>
#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/internal_encoding.h>

// Each state object is held until the stream that owns it exists, so that a stream that
// cannot be built does not leak it.
namespace varnel {

EncodingReporter* CodecEncoding::CreateDecodingSource(CharSource& input,
                                                      VarnelAllocator& allocator) const {
    std::unique_ptr<ExternalDecoder> decoder(CreateDecoder(allocator));
    auto* stream =
        new (allocator) DecodingSource(input, *this, decoder.get(), InternalEncoding::Unicode());
    decoder.release();
    return stream;
}

CharSource* CodecEncoding::CreateEncodingSource(Char16Source& input,
                                                VarnelAllocator& allocator) const {
    std::unique_ptr<ExternalEncoder> encoder(CreateEncoder(allocator));
    auto* stream =
        new (allocator) EncodingSource(input, InternalEncoding::Unicode(), encoder.get(), *this);
    encoder.release();
    return stream;
}

ExternalDecoder* CodecEncoding::CreateUnicodeDecoder(VarnelAllocator& allocator) const {
    return CreateDecoder(allocator);
}

ExternalEncoder* CodecEncoding::CreateUnicodeEncoder(VarnelAllocator& allocator) const {
    return CreateEncoder(allocator);
}

// The sinks themselves come from the heap; only their state objects use the allocator.
Char16Sink* CodecEncoding::CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const {
    std::unique_ptr<ExternalEncoder> encoder(CreateEncoder(allocator));
    auto* stream = new EncodingSink(output, InternalEncoding::Unicode(), encoder.get(), *this);
    encoder.release();
    return stream;
}

CharSink* CodecEncoding::CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const {
    std::unique_ptr<ExternalDecoder> decoder(CreateDecoder(allocator));
    auto* stream = new DecodingSink(output, *this, decoder.get(), InternalEncoding::Unicode());
    decoder.release();
    return stream;
}

}  // namespace varnel

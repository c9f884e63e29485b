// Temporary: the generic converting streams that CodecEncoding builds its four streams from
// are not in the library yet. These definitions keep it linking until they are; the real ones
// replace this whole file.
#include <varnel/encoding/codec_encoding.h>
#include <varnel/foundation/exceptions.h>

namespace varnel {

EncodingReporter* CodecEncoding::CreateDecodingSource(CharSource&, VarnelAllocator&) const {
    throw ky_logic_error();
}

CharSource* CodecEncoding::CreateEncodingSource(Char16Source&, VarnelAllocator&) const {
    throw ky_logic_error();
}

Char16Sink* CodecEncoding::CreateEncodingSink(CharSink&, VarnelAllocator&) const {
    throw ky_logic_error();
}

CharSink* CodecEncoding::CreateDecodingSink(Char16Sink&, VarnelAllocator&) const {
    throw ky_logic_error();
}

}  // namespace varnel

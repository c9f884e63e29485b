/*
 * Runs a decoder or encoder over a whole input and records all it puts out in one trace, with
 * problem results standing between the output units where they occurred. The overloads that take
 * an encoding first create a coder for it and pass that on to the overloads doing the work. Those
 * feed the input in pieces of chunk units through an output buffer of room units, emptying the
 * buffer after each call, and then call Finish until the coder has nothing left. Varying chunk and
 * room thus shows whether a result depends on where the buffers end.
 */
#include "coder_driver.h"

#include <varnel/encoding/codec_encoding.h>
#include <varnel/encodings/variant_encoding.h>
#include <varnel/foundation/allocator.h>

#include <algorithm>
#include <stdexcept>

namespace varnel {
namespace test {
namespace {

// An empty arena: every request goes to the global heap, and it outlives every coder.
VarnelAllocator& HeapAllocator() {
    static LinearAllocator allocator(nullptr, 0);
    return allocator;
}

// These three results are the normal ways for a call to end. Any other value goes into the trace
// as a problem.
bool IsProblem(int32_t result) {
    return result != kInputExhausted && result != kOutputFull && result != kFinished;
}

}  // namespace

// Tries the two kinds of encoding that can create a decoder and throws for others, so a caller
// never gets a null pointer for an unsupported kind. The returned pointer owns the decoder.
DecoderPtr MakeDecoder(const ExternalEncoding& encoding) {
    if (auto* codec = dynamic_cast<const CodecEncoding*>(&encoding))
        return DecoderPtr(codec->CreateDecoder(HeapAllocator()));
    if (auto* variant = dynamic_cast<const VariantEncoding*>(&encoding))
        return DecoderPtr(variant->CreateDecoder(HeapAllocator()));
    throw std::invalid_argument("encoding without a decoder");
}

EncoderPtr MakeEncoder(const ExternalEncoding& encoding) {
    if (auto* codec = dynamic_cast<const CodecEncoding*>(&encoding))
        return EncoderPtr(codec->CreateEncoder(HeapAllocator()));
    if (auto* variant = dynamic_cast<const VariantEncoding*>(&encoding))
        return EncoderPtr(variant->CreateEncoder(HeapAllocator()));
    throw std::invalid_argument("encoding without an encoder");
}

Trace Decode(ExternalDecoder& decoder, const std::vector<unsigned char>& bytes, std::size_t chunk,
             std::size_t room) {
    Trace trace;
    std::vector<ky_wchar> buffer(room);
    // end is the output pointer as the coder left it, so exactly the units written by the last
    // call are added.
    auto drain = [&](ky_wchar* end) { trace.insert(trace.end(), buffer.data(), end); };
    const unsigned char* in = bytes.data();
    const unsigned char* end = bytes.data() + bytes.size();
    // A chunk of 0 means the whole input at once. The extra 1 keeps the piece size above zero for
    // empty input too.
    if (chunk == 0) chunk = bytes.size() + 1;
    // Guards against a coder that stops making progress.
    std::size_t calls = 0;
    while (in != end) {
        // The last piece may be shorter: 5 bytes in chunks of 2 give pieces of 2, 2 and 1.
        const unsigned char* pieceEnd = in + std::min<std::size_t>(chunk, end - in);
        // One call may stop early, on a full buffer or a problem, so the same piece is offered
        // again from where in now stands.
        while (in != pieceEnd) {
            // For 3 bytes the limit is 16 * 19 = 304 calls, and the next one throws. The count
            // runs on into the Finish loop.
            if (++calls > 16 * (bytes.size() + 16)) throw std::runtime_error("decoder loops");
            ky_wchar* out = buffer.data();
            int32_t result = decoder.Decode(in, pieceEnd, out, buffer.data() + buffer.size());
            drain(out);
            // Comes after the drain, so the problem follows the output that was written before it.
            if (IsProblem(result)) trace.push_back(Problem(result));
        }
    }
    // Runs for empty input too. A full buffer or a problem leads to another Finish call, since
    // more output may be waiting.
    for (;;) {
        if (++calls > 16 * (bytes.size() + 16)) throw std::runtime_error("decoder loops");
        ky_wchar* out = buffer.data();
        int32_t result = decoder.Finish(out, buffer.data() + buffer.size());
        drain(out);
        if (IsProblem(result)) trace.push_back(Problem(result));
        if (result == kFinished || result == kInputExhausted) break;
    }
    return trace;
}

Trace Decode(const ExternalEncoding& encoding, const std::vector<unsigned char>& bytes,
             std::size_t chunk, std::size_t room) {
    // A new decoder for each call, so no state carries over; the overload above continues from
    // whatever state its decoder is in.
    DecoderPtr decoder = MakeDecoder(encoding);
    return Decode(*decoder, bytes, chunk, room);
}

Trace Encode(ExternalEncoder& encoder, const std::vector<ky_wchar>& units, std::size_t chunk,
             std::size_t room) {
    Trace trace;
    std::vector<unsigned char> buffer(room);
    auto drain = [&](unsigned char* end) { trace.insert(trace.end(), buffer.data(), end); };
    const ky_wchar* in = units.data();
    const ky_wchar* end = units.data() + units.size();
    if (chunk == 0) chunk = units.size() + 1;
    std::size_t calls = 0;
    while (in != end) {
        // chunk counts 16-bit units here, not bytes, so a piece can end between the two halves of
        // a surrogate pair.
        const ky_wchar* pieceEnd = in + std::min<std::size_t>(chunk, end - in);
        while (in != pieceEnd) {
            if (++calls > 16 * (units.size() + 16)) throw std::runtime_error("encoder loops");
            unsigned char* out = buffer.data();
            int32_t result = encoder.Encode(in, pieceEnd, out, buffer.data() + buffer.size(),
                                            EncodeBudget::kUnlimited);
            drain(out);
            if (IsProblem(result)) trace.push_back(Problem(result));
        }
    }
    // Output that the encoder still holds after the last unit comes out here, in as many rounds as
    // the buffer size requires.
    for (;;) {
        if (++calls > 16 * (units.size() + 16)) throw std::runtime_error("encoder loops");
        unsigned char* out = buffer.data();
        int32_t result = encoder.Finish(out, buffer.data() + buffer.size());
        drain(out);
        if (IsProblem(result)) trace.push_back(Problem(result));
        if (result == kFinished || result == kInputExhausted) break;
    }
    return trace;
}

Trace Encode(const ExternalEncoding& encoding, const std::vector<ky_wchar>& units,
             std::size_t chunk, std::size_t room) {
    EncoderPtr encoder = MakeEncoder(encoding);
    return Encode(*encoder, units, chunk, room);
}

}  // namespace test
}  // namespace varnel

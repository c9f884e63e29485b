// Drives decoders and encoders directly, the way the converting streams do, and records what
// they produce: every output unit, and a problem marker for every problem result. The same
// input fed whole, split at every byte, or through a tiny output buffer must give the same
// record.
#pragma once

#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/foundation/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {
namespace test {

// Units are recorded as themselves; a problem result r as kProblem - r.
constexpr int64_t kProblem = -1;
using Trace = std::vector<int64_t>;

struct DeleteCoder {
    template <typename T>
    void operator()(T* coder) const {
        delete coder;
    }
};
using DecoderPtr = std::unique_ptr<ExternalDecoder, DeleteCoder>;
using EncoderPtr = std::unique_ptr<ExternalEncoder, DeleteCoder>;

// The encoding's decoder or encoder, from the global heap. `encoding` must be a CodecEncoding
// or one of the variant encodings with their own state objects.
DecoderPtr MakeDecoder(const ExternalEncoding& encoding);
EncoderPtr MakeEncoder(const ExternalEncoding& encoding);

// Feeds `bytes` in pieces of `chunk` bytes (0: all at once) into an output buffer of
// `room` units, then calls Finish.
Trace Decode(ExternalDecoder& decoder, const std::vector<unsigned char>& bytes,
             std::size_t chunk = 0, std::size_t room = 512);
Trace Decode(const ExternalEncoding& encoding, const std::vector<unsigned char>& bytes,
             std::size_t chunk = 0, std::size_t room = 512);
// The same for encoding; `room` is in bytes and the budget is unlimited.
Trace Encode(ExternalEncoder& encoder, const std::vector<ky_wchar>& units, std::size_t chunk = 0,
             std::size_t room = 1024);
Trace Encode(const ExternalEncoding& encoding, const std::vector<ky_wchar>& units,
             std::size_t chunk = 0, std::size_t room = 1024);

// Marker helpers for expected traces.
inline int64_t Problem(int32_t result) {
    return kProblem - result;
}

}  // namespace test
}  // namespace varnel

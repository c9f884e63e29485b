// One call that converts a whole buffer from one encoding into another: the common case of a
// complete string in memory, without building a converter and a source by hand.
//
// The conversion runs through the same converters as the streams (ExternalEncodingConverter,
// InternalEncodingConverter), with every problem handled by the default behavior in force at
// the call: the result only says whether one was met. Each thread keeps a few converters, one
// per pair of encodings it used last, and resets one for the next string instead of building
// it again, so a short string costs little more than its conversion. A handler that converts
// again from inside a conversion gets a converter of its own.
#pragma once

#include <cstddef>

#include <varnel/foundation/types.h>

namespace varnel {

class ExternalEncoding;
class InternalEncoding;

struct BufferConversion {
    // Units written to the output.
    std::size_t written = 0;
    // Units the whole converted text takes; larger than `written` when the output was too
    // small.
    std::size_t needed = 0;
    // A conversion problem was met (and handled by the default behavior: replaced, skipped,
    // or whatever a caller's default behavior does).
    bool problem = false;
    // The whole converted text is in the output. When it is not, `written` ends where a
    // piece of the output that did not fit began, so no character is cut.
    bool Complete() const { return written == needed; }
};

// Bytes of `from` into bytes of `to`. Between equal encodings the bytes are copied as they
// are. Throws InvalidOutputEncoding when `to` cannot encode (an auto-detect encoding), and
// whatever the default behavior throws about a problem.
BufferConversion ConvertBuffer(const ExternalEncoding& from, const ExternalEncoding& to,
                               const unsigned char* in, std::size_t inSize, unsigned char* out,
                               std::size_t outCapacity);
// Bytes of `from` into 16-bit units of `to`.
BufferConversion ConvertBuffer(const ExternalEncoding& from, const InternalEncoding& to,
                               const unsigned char* in, std::size_t inSize, ky_wchar* out,
                               std::size_t outCapacity);
// 16-bit units of `from` into bytes of `to`.
BufferConversion ConvertBuffer(const InternalEncoding& from, const ExternalEncoding& to,
                               const ky_wchar* in, std::size_t inSize, unsigned char* out,
                               std::size_t outCapacity);

}  // namespace varnel

// Bringing an encoder back to its initial state before a handler's inserted output.
#pragma once

#include <varnel/encoding/external_encoder.h>

namespace varnel {
namespace detail {

// Hands `put` each part of what `encoder` writes to return to its initial state; nothing for a
// stateless encoder.
template <class Put>
void ReturnToInitialState(ExternalEncoder& encoder, Put&& put) {
    unsigned char buffer[64];
    for (;;) {
        unsigned char* out = buffer;
        const int32_t result = encoder.ReturnToInitialState(out, buffer + sizeof buffer);
        if (out != buffer) put(buffer, out);
        // An encoder that asks for room and writes nothing would keep us here for ever.
        if (result != kOutputFull || out == buffer) return;
    }
}

}  // namespace detail
}  // namespace varnel

/*
 * Feeds byte ranges and whole sources to PutBuffer, which does the actual writing and sees
 * unsigned bytes whichever overload was called.
 */
#include <varnel/streams/char_sink.h>

#include "streams/zero_terminated.h"

namespace varnel {

void CharSink::Put(const unsigned char* begin, const unsigned char* end) {
    end = detail::RangeEnd(begin, end);
    // A null begin is dropped even when end is not null.
    if (begin == nullptr) return;
    PutBuffer(begin, end);
}

void CharSink::Put(const char* begin, const char* end) {
    Put(reinterpret_cast<const unsigned char*>(begin), reinterpret_cast<const unsigned char*>(end));
}

void CharSink::Put(CharSource& source) {
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        PutBuffer(begin, end);
        // Releases the whole range only after PutBuffer has returned, since the units may live in
        // the source's own buffer.
        source.DoneWith(end);
    }
}

}  // namespace varnel

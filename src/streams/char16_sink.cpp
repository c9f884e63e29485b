/*
 * Feeds ranges and whole sources to PutBuffer, which does the actual writing.
 */
#include <varnel/streams/char16_sink.h>

#include "streams/zero_terminated.h"

namespace varnel {

void Char16Sink::Put(const ky_wchar* begin, const ky_wchar* end) {
    // A null end is resolved here, so PutBuffer gets a real one.
    end = detail::RangeEnd(begin, end);
    if (begin == nullptr) return;
    PutBuffer(begin, end);
}

void Char16Sink::Put(Char16Source& source) {
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        PutBuffer(begin, end);
        // Releases the whole range, so that the next GetBuffer moves on to new units.
        source.DoneWith(end);
    }
}

}  // namespace varnel

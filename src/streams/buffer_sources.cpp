/*
 * Lets an array be read as a source by pointing position and limit straight at it. Nothing is
 * copied, so the array must outlive the source. A null end stands for the first zero unit at or
 * after begin.
 */
#include <varnel/streams/buffer_sources.h>

#include "streams/zero_terminated.h"

namespace varnel {

BufferCharSource::BufferCharSource(const unsigned char* begin, const unsigned char* end) {
    position = begin;
    limit = detail::RangeEnd(begin, end);
}

BufferCharSource::BufferCharSource(const char* begin, const char* end)
    : BufferCharSource(reinterpret_cast<const unsigned char*>(begin),
                       reinterpret_cast<const unsigned char*>(end)) {}

// The base's copy leaves the range empty.
BufferCharSource::BufferCharSource(const BufferCharSource& other)
    : VarnelActor(other), CharSource(other) {}

// Leaves the range to the base's assignment; nothing is set here.
BufferCharSource& BufferCharSource::operator=(const BufferCharSource& other) {
    CharSource::operator=(other);
    return *this;
}

BufferChar16Source::BufferChar16Source(const ky_wchar* begin, const ky_wchar* end) {
    position = begin;
    limit = detail::RangeEnd(begin, end);
}

BufferChar16Source::BufferChar16Source(const BufferChar16Source& other)
    : VarnelActor(), Char16Source() {
    // The copy shares the array and starts at the other's current position, so units already read
    // do not come again. Afterwards the two advance independently.
    position = other.position;
    limit = other.limit;
}

BufferChar16Source& BufferChar16Source::operator=(const BufferChar16Source& other) {
    position = other.position;
    limit = other.limit;
    return *this;
}

}  // namespace varnel

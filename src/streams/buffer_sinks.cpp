/*
 * Writes units into an array the caller provides, for bytes and 16-bit units alike. Both sinks
 * keep a start, a fill point and a stop, and pass each PutBuffer to one shared template that
 * copies, moves the fill point and records truncation. The array must outlive the sink.
 */
#include <varnel/streams/buffer_sinks.h>

#include <cstring>

namespace varnel {
namespace {

// A null buffer or a negative capacity counts as no room: stop then equals start, and the later
// writes are all skipped.
int32_t UsableCapacity(const void* buffer, int32_t capacity) {
    return buffer != nullptr && capacity > 0 ? capacity : 0;
}

// The buffer sink algorithm for either width: once truncated, everything is discarded; a
// range longer than the room fills the buffer exactly and truncates; the unit after the
// content is zero whenever there is room for it.
template <class Unit>
void PutIntoBuffer(const Unit* begin, const Unit* end, Unit*& fill, Unit* stop, bool& truncated) {
    if (truncated) return;
    std::ptrdiff_t count = begin != nullptr && end > begin ? end - begin : 0;
    const std::ptrdiff_t room = stop - fill;
    // With room for 3 units and 5 offered, 3 are copied and the flag is set. The fill point then
    // equals the stop, so no terminator follows.
    if (count > room) {
        count = room;
        truncated = true;
    }
    if (count > 0) {
        // memmove rather than memcpy, because the range may overlap the buffer being filled.
        std::memmove(fill, begin, static_cast<std::size_t>(count) * sizeof(Unit));
        fill += count;
    }
    if (fill < stop) *fill = 0;
}

template <class Unit>
const Unit* TerminatedStart(Unit* start, Unit* fill, Unit* stop) {
    // Puts the terminator back if the caller has written over it. A full buffer comes back without
    // one, so its reader must go by the capacity.
    if (fill < stop) *fill = 0;
    return start;
}

}  // namespace

BufferCharSink::BufferCharSink(unsigned char* buffer, int32_t capacity)
    : start_(buffer), fill_(buffer), stop_(buffer + UsableCapacity(buffer, capacity)) {
    if (fill_ < stop_) *fill_ = 0;
}

BufferCharSink::BufferCharSink(char* buffer, int32_t capacity)
    : BufferCharSink(reinterpret_cast<unsigned char*>(buffer), capacity) {}

int32_t BufferCharSink::RemainingCapacity() const {
    // An exactly full buffer also reports 0, but counts as truncated only once a further nonempty
    // range arrives.
    return truncated_ ? 0 : static_cast<int32_t>(stop_ - fill_);
}

const unsigned char* BufferCharSink::unsigned_c_str() const {
    return TerminatedStart(start_, fill_, stop_);
}

void BufferCharSink::PutBuffer(const unsigned char* begin, const unsigned char* end) {
    PutIntoBuffer(begin, end, fill_, stop_, truncated_);
}

BufferChar16Sink::BufferChar16Sink(ky_wchar* buffer, int32_t capacity)
    : start_(buffer), fill_(buffer), stop_(buffer + UsableCapacity(buffer, capacity)) {
    if (fill_ < stop_) *fill_ = 0;
}

int32_t BufferChar16Sink::RemainingCapacity() const {
    return truncated_ ? 0 : static_cast<int32_t>(stop_ - fill_);
}

const ky_wchar* BufferChar16Sink::c_str() const {
    return TerminatedStart(start_, fill_, stop_);
}

void BufferChar16Sink::PutBuffer(const ky_wchar* begin, const ky_wchar* end) {
    PutIntoBuffer(begin, end, fill_, stop_, truncated_);
}

}  // namespace varnel

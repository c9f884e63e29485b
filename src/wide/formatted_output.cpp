/*
 * Formats wide text by wrapping a caller's buffer or stdout in a sink and running that sink's
 * vprintf, with the variadic functions opening an argument list and forwarding to their va_list
 * counterparts.
 */
#include <varnel/wide/formatted_output.h>

#include <cstdio>

#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/file_sinks.h>

namespace varnel {

int32_t ky_vswprintf(ky_wchar* buffer, uint32_t count, const ky_wchar* format, va_list arguments) {
    if (buffer == nullptr || count == 0) {
        // Not even a terminator can be stored here, and with a count of 0 the count - 1 below
        // would wrap to UINT32_MAX.
        BufferChar16Sink nowhere(nullptr, 0);
        return nowhere.vprintf(format, arguments);
    }
    // One unit is kept back for the terminator, which goes after whatever was stored.
    const uint32_t room = count - 1 < static_cast<uint32_t>(INT32_MAX) ? count - 1 : INT32_MAX;
    // The cap at INT32_MAX keeps this cast from changing the value; a count of 1 gives a room of
    // 0.
    BufferChar16Sink sink(buffer, static_cast<int32_t>(room));
    const int32_t result = sink.vprintf(format, arguments);
    buffer[sink.size()] = 0;
    return result;
}

int32_t ky_swprintf(ky_wchar* buffer, uint32_t count, const ky_wchar* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = ky_vswprintf(buffer, count, format, arguments);
    va_end(arguments);
    return result;
}

int32_t ky_vwprintf(const ky_wchar* format, va_list arguments) {
    FileChar16Sink sink(stdout);
    return sink.vprintf(format, arguments);
}

int32_t ky_wprintf(const ky_wchar* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = ky_vwprintf(format, arguments);
    va_end(arguments);
    return result;
}

}  // namespace varnel

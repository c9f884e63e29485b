// The sinks' printf members: each copies the argument list and runs the formatting engine.
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>

#include "wide/format_engine.h"

namespace varnel {
namespace {

template <class Sink, class FormatUnit>
int32_t FormatList(Sink& sink, const FormatUnit* format, va_list arguments) {
    // Where va_list is an array type, the parameter has decayed to a pointer and its address has
    // the wrong type for the engine. A local copy has the right one, and leaves the caller's list
    // unadvanced.
    va_list copy;
    va_copy(copy, arguments);
    const int32_t count = detail::FormatToSink(sink, format, &copy);
    va_end(copy);
    return count;
}

// Plain char may be signed; read as unsigned, a byte such as 0xE9 is 233 and not -23.
const unsigned char* Bytes(const char* format) {
    return reinterpret_cast<const unsigned char*>(format);
}

}  // namespace

int32_t CharSink::printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t count = FormatList(*this, Bytes(format), arguments);
    va_end(arguments);
    return count;
}

// The caller still owns the list and must end it; only the copy made in FormatList is ended here.
int32_t CharSink::vprintf(const char* format, va_list arguments) {
    return FormatList(*this, Bytes(format), arguments);
}

int32_t Char16Sink::printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t count = FormatList(*this, Bytes(format), arguments);
    va_end(arguments);
    return count;
}

// The format's unit type picks the overload: this one passes 16-bit units straight through, with
// no byte view.
int32_t Char16Sink::printf(const ky_wchar* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t count = FormatList(*this, format, arguments);
    va_end(arguments);
    return count;
}

int32_t Char16Sink::vprintf(const char* format, va_list arguments) {
    return FormatList(*this, Bytes(format), arguments);
}

int32_t Char16Sink::vprintf(const ky_wchar* format, va_list arguments) {
    return FormatList(*this, format, arguments);
}

}  // namespace varnel

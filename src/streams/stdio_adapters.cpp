/*
 * Offers stdio-style reading over a source, in bytes or 16-bit units. The reading calls hand the
 * source and a one-unit pushback slot to shared templates, so both widths follow the same rules.
 * The slot holds -1 while empty and is served before the source.
 */
#include <varnel/streams/stdio_adapters.h>

#include "streams/stdio_reading.h"

namespace varnel {

int32_t StdioSource::fgetc() {
    return detail::StdioGetc<unsigned char>(*source_, pushback_);
}

int32_t StdioSource::ungetc(int32_t value) {
    // A second ungetc before the next read returns -1 and keeps the first unit.
    return detail::StdioUngetc(value, pushback_);
}

unsigned char* StdioSource::fgets(unsigned char* buffer, int32_t n) {
    // The limit includes the terminator: with n of 5, at most 4 units are stored, a line feed
    // among them. An n below 2 returns null and reads nothing.
    return detail::StdioFgets(*source_, pushback_, buffer, n);
}

char* StdioSource::fgets(char* buffer, int32_t n) {
    return reinterpret_cast<char*>(fgets(reinterpret_cast<unsigned char*>(buffer), n));
}

unsigned char* StdioSource::gets(unsigned char* buffer, int32_t n) {
    // The line feed is consumed but not stored, so an empty line gives an empty string, not null.
    // An n of -1 means no limit, and the buffer must then hold the whole line and its terminator.
    return detail::StdioGets(*source_, pushback_, buffer, n);
}

char* StdioSource::gets(char* buffer, int32_t n) {
    return reinterpret_cast<char*>(gets(reinterpret_cast<unsigned char*>(buffer), n));
}

int32_t StdioSource::feof_() {
    // May make the source fetch data, but consumes none of it.
    return detail::StdioEof<unsigned char>(*source_, pushback_);
}

int32_t Stdio16Source::fgetc() {
    return detail::StdioGetc<ky_wchar>(*source_, pushback_);
}

int32_t Stdio16Source::ungetc(int32_t value) {
    return detail::StdioUngetc(value, pushback_);
}

ky_wchar* Stdio16Source::fgets(ky_wchar* buffer, int32_t n) {
    // Here n counts units, not bytes.
    return detail::StdioFgets(*source_, pushback_, buffer, n);
}

ky_wchar* Stdio16Source::gets(ky_wchar* buffer, int32_t n) {
    return detail::StdioGets(*source_, pushback_, buffer, n);
}

int32_t Stdio16Source::feof_() {
    return detail::StdioEof<ky_wchar>(*source_, pushback_);
}

// This platform's stdio passes bytes through unchanged in every mode, so there is nothing
// to switch.
bool PutFileIntoBinaryMode(std::FILE* file) {
    return file != nullptr;
}

}  // namespace varnel

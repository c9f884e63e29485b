// The reading algorithms of the stdio adapters, shared by both widths. Every unit taken from
// the source is released with DoneWith at once, so the source stays usable on its own.
#pragma once

#include <cstdint>

namespace varnel::detail {

constexpr int32_t kStdioEOF = -1;
constexpr int32_t kLineFeed = 0x0A;

template <class Unit, class Source>
int32_t StdioGetc(Source& source, int32_t& pushback) {
    if (pushback != kStdioEOF) {
        const int32_t value = pushback;
        pushback = kStdioEOF;
        return value;
    }
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    if (!source.GetBuffer(begin, end)) return kStdioEOF;
    source.DoneWith(begin + 1);
    return *begin;
}

inline int32_t StdioUngetc(int32_t value, int32_t& pushback) {
    if (pushback != kStdioEOF) return kStdioEOF;
    pushback = value;
    return value;
}

template <class Unit, class Source>
int32_t StdioEof(Source& source, int32_t pushback) {
    if (pushback != kStdioEOF) return 0;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    return source.GetBuffer(begin, end) ? 0 : 1;
}

// Copies units into `out` until a line feed has been copied (keepLineFeed) or consumed
// without being stored, until `room` units are stored, or until the end of the data.
// Returns whether the line ended at a line feed. A negative room means no limit. When the
// room runs out, a line feed that comes next is still consumed if it is not kept, so a line
// that exactly fits does not leave an empty line behind.
template <class Unit, class Source>
bool StdioCopyLine(Source& source, Unit* out, int64_t room, bool keepLineFeed, int64_t& stored) {
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    while (true) {
        // A full buffer that keeps its line feed needs nothing more: do not read ahead.
        if (keepLineFeed && room >= 0 && stored >= room) return false;
        if (!source.GetBuffer(begin, end)) return false;
        const Unit* p = begin;
        for (; p < end; ++p) {
            if (*p == kLineFeed && !keepLineFeed) {
                source.DoneWith(p + 1);
                return true;
            }
            if (room >= 0 && stored >= room) break;
            out[stored++] = *p;
            if (*p == kLineFeed) {
                source.DoneWith(p + 1);
                return true;
            }
        }
        source.DoneWith(p);
        if (p < end) return false;
    }
}

template <class Unit, class Source>
Unit* StdioFgets(Source& source, int32_t& pushback, Unit* buffer, int32_t n) {
    if (buffer == nullptr || n < 2) return nullptr;
    const int64_t room = int64_t{n} - 1;
    int64_t stored = 0;
    if (pushback != kStdioEOF) {
        buffer[stored++] = static_cast<Unit>(pushback);
        pushback = kStdioEOF;
        if (buffer[0] == kLineFeed) {
            buffer[stored] = 0;
            return buffer;
        }
    }
    StdioCopyLine(source, buffer, room, true, stored);
    buffer[stored] = 0;
    return stored > 0 ? buffer : nullptr;
}

template <class Unit, class Source>
Unit* StdioGets(Source& source, int32_t& pushback, Unit* buffer, int32_t n) {
    if (buffer == nullptr || n == 0 || n < -1) return nullptr;
    const int64_t room = n == -1 ? -1 : int64_t{n} - 1;
    int64_t stored = 0;
    if (pushback == kLineFeed) {
        pushback = kStdioEOF;
        buffer[0] = 0;
        return buffer;
    }
    if (pushback != kStdioEOF) {
        // No room even for the pushed-back unit: it stays first in line, and so does
        // everything behind it in the source (a line feed there belongs to its line).
        if (room == 0) {
            buffer[0] = 0;
            return nullptr;
        }
        buffer[stored++] = static_cast<Unit>(pushback);
        pushback = kStdioEOF;
    }
    const bool lineEnded = StdioCopyLine(source, buffer, room, false, stored);
    buffer[stored] = 0;
    return stored > 0 || lineEnded ? buffer : nullptr;
}

}  // namespace varnel::detail

// The refill loop of the transforms that write a varying number of units per unit read.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>

#include <cstddef>

namespace varnel {
namespace detail {

struct RefillEnd {
    ky_wchar* out;  // one past the last unit written
    bool ended;     // the upstream reported the end of its data
};

// Feeds the upstream's units one at a time to `step(unit, out)`, which writes its output at
// `out` and returns the new end, as long as the buffer ending at `end` has `room` units free
// (the most one step writes). Hands back exactly the units taken, so an unread rest stays with
// the upstream for the next refill.
template <typename Step>
RefillEnd RunRefill(Char16Source& source, ky_wchar* out, ky_wchar* end, std::ptrdiff_t room,
                    Step step) {
    while (end - out >= room) {
        const ky_wchar* begin = nullptr;
        const ky_wchar* available = nullptr;
        if (!source.GetBuffer(begin, available)) return {out, true};
        const ky_wchar* p = begin;
        while (p < available && end - out >= room)
            out = step(*p++, out);
        source.DoneWith(p);
    }
    return {out, false};
}

}  // namespace detail
}  // namespace varnel

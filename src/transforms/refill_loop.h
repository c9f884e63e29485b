// The refill loop of the transforms that write a varying number of units per unit read.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>

#include "transforms/unit_scan.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
        // As many steps as surely fit run without a check of the room after each one.
        for (std::ptrdiff_t n; (n = std::min(available - p, (end - out) / room)) > 0;) {
            for (const ky_wchar* stop = p + n; p < stop; ++p)
                out = step(*p, out);
        }
        source.DoneWith(p);
    }
    return {out, false};
}

// RunRefill for transforms that pass most units unchanged. Runs of units outside `ranges`
// are copied as they are found: `start(out)` may first write what it holds back and returns
// the new end, then the run is copied, and `finish(last, out)` gets the run's last unit and
// the end after the copy and returns the end to go on from. Every other unit goes to `step`.
template <std::size_t N, typename Start, typename Finish, typename Step>
RefillEnd RunRefillWithPlainRuns(Char16Source& source, ky_wchar* out, ky_wchar* end,
                                 std::ptrdiff_t room, const UnitRange (&ranges)[N], Start start,
                                 Finish finish, Step step) {
    while (end - out >= room) {
        const ky_wchar* begin = nullptr;
        const ky_wchar* available = nullptr;
        if (!source.GetBuffer(begin, available)) return {out, true};
        const ky_wchar* p = begin;
        while (p < available && end - out >= room) {
            // Units that need looking at often come together, with single spaces or marks
            // between them (words of a script with decompositions): a run is copied only
            // where two plain units follow each other, and when the buffer has room for
            // what `start` writes and both of them.
            if (InAnyRange(*p, ranges) || available - p < 2 || InAnyRange(p[1], ranges) ||
                end - out < 3) {
                out = step(*p++, out);
                continue;
            }
            out = start(out);
            const ky_wchar* stop = p + std::min(available - p, end - out);
            const ky_wchar* special = CopyPlainUnits(p, stop, ranges, out);
            out = finish(special[-1], out + (special - p));
            p = special;
        }
        source.DoneWith(p);
    }
    return {out, false};
}

// Blocks with at most this many special units have each of them stepped in place; denser ones
// go to `step` unit by unit.
constexpr int kSparseBlockUnits = 3;

// Whether more than `n` bits of `marks` are set; clearing the lowest bits one at a time
// needs no population count instruction, which the baseline target lacks.
inline bool MarksMoreThan(uint32_t marks, int n) {
    for (int i = 0; i < n && marks != 0; ++i)
        marks &= marks - 1;
    return marks != 0;
}

// RunRefill in blocks of kUnitBlock units, each first copied whole with its units in `ranges`
// marked. A block without them is done. In a block with a few (the accented letters of a Latin
// script) only those go to `step`, each where the block's copy has it, and the units after
// each are copied again behind what it wrote. A denser block goes to `step` unit by unit,
// which suits scripts where most letters are special. One branch per block, not per unit.
// `step` returns `out + 1` for a unit it passes unchanged and writes at most `room` units.
template <std::size_t N, typename Step>
RefillEnd RunRefillByBlocks(Char16Source& source, ky_wchar* out, ky_wchar* end, std::ptrdiff_t room,
                            const UnitRange (&ranges)[N], Step step) {
    // A block stepped in place writes up to its last special unit, what that and the ones
    // before it add, and a block's copy behind it.
    const std::ptrdiff_t sparseRoom = 2 * kUnitBlock + (kSparseBlockUnits + 1) * room;
    while (end - out >= room) {
        const ky_wchar* begin = nullptr;
        const ky_wchar* available = nullptr;
        if (!source.GetBuffer(begin, available)) return {out, true};
        const ky_wchar* p = begin;
        while (available - p >= kUnitBlock && end - out >= kUnitBlock * room) {
            const uint32_t marks = CopyBlockMarkingSpecialUnits(p, ranges, out);
            // Laid out as the straight path: most blocks of text are plain, and a jump away
            // and back for each of them costs more than the rest of the loop.
            if (__builtin_expect(marks == 0, 1)) {
                p += kUnitBlock;
                out += kUnitBlock;
                continue;
            }
            if ((marks & (marks - 1)) == 0) {
                const int at = __builtin_ctz(marks);
                out = step(p[at], out + at);
                p += at + 1;
                continue;
            }
            // The copy behind a special unit reads up to a block past the one in hand.
            if (MarksMoreThan(marks, kSparseBlockUnits) || end - out < sparseRoom ||
                available - p < 2 * kUnitBlock) {
                for (std::ptrdiff_t i = 0; i < kUnitBlock; ++i)
                    out = step(p[i], out);
                p += kUnitBlock;
                continue;
            }
            std::ptrdiff_t grown = 0;
            for (uint32_t m = marks; m != 0; m &= m - 1) {
                const int i = __builtin_ctz(m);
                ky_wchar* const at = out + i + grown;
                ky_wchar* const after = step(p[i], at);
                grown += after - at - 1;
                std::memcpy(after, p + i + 1, kUnitBlock * sizeof(ky_wchar));
            }
            p += kUnitBlock;
            out += kUnitBlock + grown;
        }
        while (p < available && end - out >= room)
            out = step(*p++, out);
        source.DoneWith(p);
    }
    return {out, false};
}

}  // namespace detail
}  // namespace varnel

/*
 * Exchanges spacing accents and combining marks through two sparse tables. Towards combining
 * marks, an accent after a letter becomes a mark on that letter, while one after a space gets a
 * further space to carry it; the other direction lets the accent replace the space before the
 * mark. In the first class `afterSpace` means that the last unit was a space, already written, and
 * in the second that a space is held back unwritten.
 */
#include <varnel/transforms/mark_transforms.h>

#include <varnel/tables/sparse_table.h>

#include "transforms/normalisation_tables.h"
#include "transforms/refill_loop.h"

namespace varnel {
namespace {

constexpr ky_wchar kSpace = 0x0020;

}  // namespace

bool ToCombiningMarkTransform::FillBuffer() {
    const detail::RefillEnd end = detail::RunRefill(
        source, buffer, buffer + kBufferSize, 2, [this](ky_wchar unit, ky_wchar* out) {
            if (unit == kSpace) {
                *out = unit;
                afterSpace = true;
                return out + 1;
            }
            uint16_t mark = 0;
            if (SparseTableLookup(detail::gCombiningMarks, detail::gCombiningMarksCount, unit,
                                  mark) &&
                Accepts(unit)) {
                // Space and accent come out as two spaces and a mark, so the original space
                // survives beside the carrier.
                if (afterSpace) *out++ = kSpace;
                *out = mark;
                afterSpace = false;
                return out + 1;
            }
            *out = unit;
            afterSpace = false;
            return out + 1;
        });
    return Publish(end.out);
}

bool ToSpacingMarkTransform::FillBuffer() {
    detail::RefillEnd end = detail::RunRefill(
        source, buffer, buffer + kBufferSize, 2, [this](ky_wchar unit, ky_wchar* out) {
            if (unit == kSpace) {
                // Of several spaces only the last is held, since a mark replaces just one.
                if (afterSpace) *out++ = kSpace;
                afterSpace = true;
                return out;
            }
            uint16_t accent = 0;
            if (SparseTableLookup(detail::gSpacingMarks, detail::gSpacingMarksCount, unit,
                                  accent) &&
                Accepts(unit)) {
                // A held space carried the mark: the accent takes its place.
                *out = accent;
                afterSpace = false;
                return out + 1;
            }
            if (afterSpace) *out++ = kSpace;
            *out = unit;
            afterSpace = false;
            return out + 1;
        });
    if (end.ended && afterSpace && end.out < buffer + kBufferSize) {
        *end.out++ = kSpace;
        // Cleared so that another call after the end does not write the space again.
        afterSpace = false;
    }
    return Publish(end.out);
}

}  // namespace varnel

// Decomposition, composition and the nominal forms.
#include <varnel/tables/plane_table.h>
#include <varnel/tables/sparse_table.h>
#include <varnel/transforms/canonical_transform.h>
#include <varnel/transforms/compose_transform.h>
#include <varnel/transforms/decompose_transform.h>

#include "transforms/normalisation_tables.h"
#include "transforms/refill_loop.h"

namespace varnel {
namespace {

// A table value of one character (below 0x10000) or two (high half first), 0 for none.
ky_wchar* WritePacked(uint32_t value, ky_wchar* out) {
    if (value > 0xFFFF) *out++ = static_cast<ky_wchar>(value >> 16);
    *out++ = static_cast<ky_wchar>(value);
    return out;
}

uint32_t PackedEntry(const uint32_t* const* planes, ky_wchar unit) {
    const uint32_t* page = planes[unit >> 8];
    return page == nullptr ? 0 : page[unit & 0xFF];
}

// Every character that ends a composition is a mark at or above U+0300, so the search is
// skipped for the rest; the digits with full stop are left out (see ComposeTransform).
bool ComposedOf(ky_wchar first, ky_wchar second, uint16_t& composed) {
    if (second < 0x0300) return false;
    return SparseTableLookup(detail::gCompositions, detail::gCompositionsCount,
                             static_cast<uint32_t>(first) << 16 | second, composed);
}

}  // namespace

bool DecomposeTransform::FillBuffer() {
    const detail::RefillEnd end = detail::RunRefill(
        source, buffer, buffer + kBufferSize, 2, [this](ky_wchar unit, ky_wchar* out) {
            const uint32_t pair = PackedEntry(detail::gDecompositionPlanes, unit);
            if (pair != 0 && Accepts(unit)) return WritePacked(pair, out);
            *out = unit;
            return out + 1;
        });
    return Publish(end.out);
}

bool ComposeTransform::FillBuffer() {
    detail::RefillEnd end = detail::RunRefill(
        source, buffer, buffer + kBufferSize, 1, [this](ky_wchar next, ky_wchar* out) {
            if (!hasPending) {
                pending = next;
                hasPending = true;
                return out;
            }
            uint16_t composed = 0;
            if (ComposedOf(pending, next, composed) && Accepts(pending)) {
                hasPending = false;
                *out = composed;
                return out + 1;
            }
            *out = pending;
            pending = next;
            return out + 1;
        });
    if (end.ended && hasPending && end.out < buffer + kBufferSize) {
        *end.out++ = pending;
        hasPending = false;
    }
    return Publish(end.out);
}

bool ToCanonicalTransform::FillBuffer() {
    const detail::RefillEnd end = detail::RunRefill(
        source, buffer, buffer + kBufferSize, 2, [this](ky_wchar unit, ky_wchar* out) {
            if (unit >= 0xFB00) {
                const uint32_t value = PackedEntry(detail::gNominalFormPlanes, unit);
                if (value != 0 && Accepts(unit)) return WritePacked(value, out);
            }
            *out = unit;
            return out + 1;
        });
    return Publish(end.out);
}

}  // namespace varnel

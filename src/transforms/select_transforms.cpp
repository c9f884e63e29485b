/*
 * Two opposite sieves over the same refill loop: the selection test decides whether a unit is
 * copied to the buffer, unchanged and in order, or dropped.
 */
#include <varnel/transforms/select_transforms.h>

#include "transforms/refill_loop.h"

namespace varnel {

bool SelectTransform::FillBuffer() {
    // A unit yields at most one unit, hence the room of 1. Nothing is held back between units, so
    // there is nothing to flush at the end.
    const detail::RefillEnd end = detail::RunRefill(source, buffer, buffer + kBufferSize, 1,
                                                    [this](ky_wchar unit, ky_wchar* out) {
                                                        if (!Accepts(unit)) return out;
                                                        *out = unit;
                                                        return out + 1;
                                                    });
    return Publish(end.out);
}

bool FilterTransform::FillBuffer() {
    const detail::RefillEnd end = detail::RunRefill(source, buffer, buffer + kBufferSize, 1,
                                                    [this](ky_wchar unit, ky_wchar* out) {
                                                        // Returning out unmoved drops the unit.
                                                        if (Accepts(unit)) return out;
                                                        *out = unit;
                                                        return out + 1;
                                                    });
    return Publish(end.out);
}

}  // namespace varnel

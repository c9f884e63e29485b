// Decomposition, composition and the nominal forms.
#include <varnel/tables/plane_table.h>
#include <varnel/tables/sparse_table.h>
#include <varnel/transforms/canonical_transform.h>
#include <varnel/transforms/compose_transform.h>
#include <varnel/transforms/decompose_transform.h>

#include "transforms/generated/decomposition_ranges.h"
#include "transforms/normalisation_tables.h"
#include "transforms/refill_loop.h"

#include <cstring>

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

// Most characters end no composition: a bitmap of those that do spares the search.
bool MayEndComposition(ky_wchar second) {
    const uint32_t i = static_cast<uint32_t>(second) - detail::kCompositionSecondFirst;
    if (second < detail::kCompositionSecondFirst || second >= detail::kCompositionSecondLimit) {
        return false;
    }
    return (detail::gCompositionSecondBits[i / 32] >> (i % 32) & 1) != 0;
}

bool ComposedOf(ky_wchar first, ky_wchar second, uint16_t& composed) {
    if (!MayEndComposition(second)) return false;
    return SparseTableLookup(detail::gCompositions, detail::gCompositionsCount,
                             static_cast<uint32_t>(first) << 16 | second, composed);
}

// Units outside the ranges of the second characters end no composition; only U+FB00 and above
// have nominal forms. (0xFFFF, left out of the ranges for want of a limit, has none of them.)
constexpr detail::UnitRange kMayEndComposition[] = {
    {0x0300, 0x0346}, {0x05B7, 0x0FB8}, {0x3099, 0x309B}};
constexpr detail::UnitRange kMayHaveNominalForm[] = {{0xFB00, 0xFFFF}};

// The start and finish of a plain run for the transforms that hold nothing back.
ky_wchar* KeepEnd(ky_wchar* out) {
    return out;
}

ky_wchar* GoOn(ky_wchar, ky_wchar* out) {
    return out;
}

}  // namespace

bool DecomposeTransform::FillBuffer() {
    ky_wchar* const end = buffer + kBufferSize;
    if (AcceptsAll()) {
        // Without a test to ask, a unit writes its entry or itself with no branch on which:
        // scripts where decomposable letters and others alternate would mispredict it.
        const auto step = [](ky_wchar unit, ky_wchar* out) {
            const uint32_t pair = PackedEntry(detail::gDecompositionPlanes, unit);
            out[0] = pair != 0 ? static_cast<ky_wchar>(pair >> 16) : unit;
            out[1] = static_cast<ky_wchar>(pair);
            return out + 1 + (pair != 0);
        };
        return Publish(
            detail::RunRefillByBlocks(source, buffer, end, 2, detail::kMayDecompose, step).out);
    }
    const auto step = [this](ky_wchar unit, ky_wchar* out) {
        const uint32_t pair = PackedEntry(detail::gDecompositionPlanes, unit);
        if (pair != 0 && Accepts(unit)) return WritePacked(pair, out);
        *out = unit;
        return out + 1;
    };
    return Publish(detail::RunRefillWithPlainRuns(source, buffer, end, 2, detail::kMayDecompose,
                                                  KeepEnd, GoOn, step)
                       .out);
}

bool ComposeTransform::FillBuffer() {
    // Kept in locals while the loop runs: the output units could alias the members.
    ky_wchar held = pending;
    bool holding = hasPending;
    // A run of units that end no composition: the held unit and all of the run but its last
    // unit are written, and the last is held.
    const auto start = [&held, &holding](ky_wchar* out) {
        if (holding) *out++ = held;
        return out;
    };
    const auto finish = [&held, &holding](ky_wchar last, ky_wchar* out) {
        held = last;
        holding = true;
        return out - 1;
    };
    const auto step = [this, &held, &holding](ky_wchar next, ky_wchar* out) {
        if (!holding) {
            held = next;
            holding = true;
            return out;
        }
        uint16_t composed = 0;
        if (ComposedOf(held, next, composed) && Accepts(held)) {
            holding = false;
            *out = composed;
            return out + 1;
        }
        *out = held;
        held = next;
        return out + 1;
    };
    detail::RefillEnd end = detail::RunRefillWithPlainRuns(source, buffer, buffer + kBufferSize, 1,
                                                           kMayEndComposition, start, finish, step);
    if (end.ended && holding && end.out < buffer + kBufferSize) {
        *end.out++ = held;
        holding = false;
    }
    pending = held;
    hasPending = holding;
    return Publish(end.out);
}

bool ToCanonicalTransform::FillBuffer() {
    const detail::RefillEnd end = detail::RunRefillWithPlainRuns(
        source, buffer, buffer + kBufferSize, 2, kMayHaveNominalForm, KeepEnd, GoOn,
        [this](ky_wchar unit, ky_wchar* out) {
            const uint32_t value = PackedEntry(detail::gNominalFormPlanes, unit);
            if (value != 0 && Accepts(unit)) return WritePacked(value, out);
            *out = unit;
            return out + 1;
        });
    return Publish(end.out);
}

}  // namespace varnel

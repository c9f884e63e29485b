// End of a zero-terminated run of units, for the stream operations that take a null `end`.
#pragma once

namespace varnel::detail {

// The first zero unit at or after `begin` (not part of the run). A null `begin` is an empty
// run, so a null range never reads memory.
template <class Unit>
const Unit* ZeroTerminatedEnd(const Unit* begin) {
    if (begin == nullptr) return nullptr;
    const Unit* end = begin;
    while (*end != 0)
        ++end;
    return end;
}

// `end` itself, or the end of the zero-terminated run at `begin` when `end` is null.
template <class Unit>
const Unit* RangeEnd(const Unit* begin, const Unit* end) {
    return end != nullptr ? end : ZeroTerminatedEnd(begin);
}

}  // namespace varnel::detail

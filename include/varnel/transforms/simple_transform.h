// SimpleTransform: the base of the transforms that replace each unit by exactly one unit.
//
// A subclass overrides TransformChar; the refill reads until the buffer holds 512 units or the
// upstream ends, and passes every unit the test rejects unchanged and in order.
#pragma once

#include <varnel/transforms/unicode_transform.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace varnel {

class SimpleTransform : public UnicodeTransform {
  public:
    ~SimpleTransform() override = default;

  protected:
    SimpleTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                    const CharacterTest& selection)
        : UnicodeTransform(upstream, unitsEncoding, selection) {}
    SimpleTransform(const SimpleTransform&) = default;

    // Replaces `unit` by its image; called only for units the test accepts.
    virtual void TransformChar(ky_wchar& unit) const = 0;

    bool FillBuffer() override;

    // The refill with a mapping known at compile time, which the library's own one-to-one
    // transforms use in place of a virtual call per unit. `map` must agree with TransformChar.
    // The test is asked only about units the mapping would change: for the others the result
    // is the same either way.
    template <typename Map>
    bool FillWith(Map map) {
        return FillWithBlocks(map, [](const ky_wchar*, ky_wchar*) { return false; });
    }

    // FillWith with a step over kBlockUnits units at a time, for the common case in which the
    // test accepts everything: `block(in, out)` maps kBlockUnits units and returns true, or
    // returns false and writes nothing, and the units then go through `map` one by one.
    static constexpr std::ptrdiff_t kBlockUnits = 8;

    template <typename Map, typename Block>
    bool FillWithBlocks(Map map, Block block) {
        ky_wchar* out = buffer;
        ky_wchar* const end = buffer + kBufferSize;
        while (out < end) {
            const ky_wchar* begin = nullptr;
            const ky_wchar* available = nullptr;
            if (!source.GetBuffer(begin, available)) break;
            const std::ptrdiff_t n = std::min(available - begin, end - out);
            if (AcceptsAll()) {
                // No test to ask: a select instead of a branch per unit, which text with
                // mixed letters would mispredict.
                std::ptrdiff_t i = 0;
                for (; i + kBlockUnits <= n; i += kBlockUnits) {
                    if (block(begin + i, out + i)) continue;
                    for (std::ptrdiff_t j = i; j < i + kBlockUnits; ++j) {
                        out[j] = static_cast<ky_wchar>(map(begin[j]));
                    }
                }
                for (; i < n; ++i)
                    out[i] = static_cast<ky_wchar>(map(begin[i]));
            } else {
                for (std::ptrdiff_t i = 0; i < n; ++i) {
                    const ky_wchar unit = begin[i];
                    const ky_wchar mapped = static_cast<ky_wchar>(map(unit));
                    out[i] = (mapped != unit && Accepts(unit)) ? mapped : unit;
                }
            }
            out += n;
            source.DoneWith(begin + n);
        }
        return Publish(out);
    }
};

}  // namespace varnel

/*
 * Converts CR, LF, CR LF, line separators and paragraph separators to one chosen line ending. Each
 * class passes its own ending to ConvertLineEnds, which runs the shared refill loop over the
 * upstream and returns the end of the output for Publish. The ending is written as soon as the
 * first unit of a line end is seen, and an LF that finds a CR in `previous` adds nothing.
 */
#include <varnel/transforms/line_end_transforms.h>

#include <iterator>

#include "transforms/refill_loop.h"

namespace varnel {
namespace {

constexpr ky_wchar kCR = 0x000D;
constexpr ky_wchar kLF = 0x000A;
constexpr ky_wchar kLineSeparator = 0x2028;
constexpr ky_wchar kParagraphSeparator = 0x2029;

bool IsLineEnd(ky_wchar unit) {
    return unit == kCR || unit == kLF || unit == kLineSeparator || unit == kParagraphSeparator;
}

// Writes every line end of the upstream as `ending`; `previous` carries the last unit read
// from one refill to the next.
template <std::size_t N>
ky_wchar* ConvertLineEnds(Char16Source& source, ky_wchar* buffer, ky_wchar& previousUnit,
                          const ky_wchar (&ending)[N]) {
    // A local while the loop runs: the output units could alias the member.
    ky_wchar previous = previousUnit;
    // The room per step is the length of the ending, the most one unit can write, so CR LF is not
    // cut in two at the end of the buffer.
    const detail::RefillEnd end = detail::RunRefill(
        source, buffer, buffer + UnicodeTransform::kBufferSize, static_cast<std::ptrdiff_t>(N),
        [&previous, &ending](ky_wchar unit, ky_wchar* out) {
            const bool secondHalf = unit == kLF && previous == kCR;
            // Updated before the early return, so in CR LF LF the second LF sees an LF before it
            // and gives a line end of its own.
            previous = unit;
            if (secondHalf) return out;
            if (!IsLineEnd(unit)) {
                *out = unit;
                return out + 1;
            }
            for (ky_wchar u : ending)
                *out++ = u;
            return out;
        });
    return end.out;
}

constexpr ky_wchar kCRLF[] = {kCR, kLF};
constexpr ky_wchar kOnlyCR[] = {kCR};
constexpr ky_wchar kOnlyLF[] = {kLF};
constexpr ky_wchar kOnlyParagraphSeparator[] = {kParagraphSeparator};
constexpr ky_wchar kOnlyLineSeparator[] = {kLineSeparator};

}  // namespace

bool ToCRLFTransform::FillBuffer() {
    return Publish(ConvertLineEnds(source, buffer, previous, kCRLF));
}

bool ToCRTransform::FillBuffer() {
    return Publish(ConvertLineEnds(source, buffer, previous, kOnlyCR));
}

bool ToLFTransform::FillBuffer() {
    return Publish(ConvertLineEnds(source, buffer, previous, kOnlyLF));
}

bool ToParagraphSeparatorTransform::FillBuffer() {
    return Publish(ConvertLineEnds(source, buffer, previous, kOnlyParagraphSeparator));
}

bool ToLineSeparatorTransform::FillBuffer() {
    return Publish(ConvertLineEnds(source, buffer, previous, kOnlyLineSeparator));
}

}  // namespace varnel

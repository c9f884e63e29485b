/*
 * Copies the source window by window into the buffer, letting TransformChar change the accepted
 * units one for one.
 */
#include <varnel/transforms/simple_transform.h>

namespace varnel {

bool SimpleTransform::FillBuffer() {
    ky_wchar* out = buffer;
    ky_wchar* const end = buffer + kBufferSize;
    while (out < end) {
        const ky_wchar* begin = nullptr;
        const ky_wchar* available = nullptr;
        if (!source.GetBuffer(begin, available)) break;
        // With 10 units waiting and room for 4, n is 4, and DoneWith reports just those.
        const std::ptrdiff_t n = std::min(available - begin, end - out);
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            ky_wchar unit = begin[i];
            if (Accepts(unit)) TransformChar(unit);
            out[i] = unit;
        }
        out += n;
        source.DoneWith(begin + n);
    }
    return Publish(out);
}

}  // namespace varnel

/*
 * Two copying transcoders: one puts a byte order mark ahead of the text, the other drops one from
 * its front. In both, armed_ says that the start of the text is still to come; Convert clears it
 * and Reset sets it for a new text.
 */
#include <varnel/encodings/byte_order_mark_transcoders.h>

#include <algorithm>
#include <cstddef>

namespace varnel {
namespace {

constexpr ky_wchar kByteOrderMark = 0xFEFF;

// Once the mark is settled both transcoders copy: as much as fits, in one go.
int32_t Copy(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    // With no room left this is 0, nothing moves and the result is kOutputFull.
    const std::ptrdiff_t units = std::min(inEnd - in, outEnd - out);
    std::copy(in, in + units, out);
    in += units;
    out += units;
    return in == inEnd ? kInputExhausted : kOutputFull;
}

}  // namespace

int32_t ByteOrderMarkWriter::Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                                     ky_wchar* outEnd) {
    for (;;) {
        // Tested before the mark is written, so empty input produces no mark and the writer stays
        // armed.
        if (in == inEnd) return kInputExhausted;
        if (out == outEnd) return kOutputFull;
        if (!armed_) return Copy(in, inEnd, out, outEnd);
        // The loop then tests the output again, since the mark may have taken the last free unit.
        armed_ = false;
        *out++ = kByteOrderMark;
    }
}

int32_t ByteOrderMarkWriter::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

void ByteOrderMarkWriter::Reset() {
    armed_ = true;
}

int32_t ByteOrderMarkReader::Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                                     ky_wchar* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        if (!armed_) return Copy(in, inEnd, out, outEnd);
        // Disarmed whatever the first unit is, so only a leading mark is dropped and a later
        // 0xFEFF is copied as text.
        armed_ = false;
        if (*in == kByteOrderMark) ++in;
    }
}

int32_t ByteOrderMarkReader::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

void ByteOrderMarkReader::Reset() {
    armed_ = true;
}

}  // namespace varnel

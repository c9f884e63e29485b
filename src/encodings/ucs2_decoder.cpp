/*
 * Joins pairs of bytes into sixteen-bit units, passing surrogates through unchecked. The first
 * pair may be a byte order mark, which sets the order and is dropped. After that, whole pairs go
 * through a bulk loop, and an odd last byte waits in pending_ for the next call or for Finish to
 * report.
 */
#include <varnel/encodings/ucs2_decoder.h>

namespace varnel {

UCS2Decoder::UCS2Decoder(bool bigEndian) : defaultBigEndian_(bigEndian), bigEndian_(bigEndian) {}

ky_wchar UCS2Decoder::Unit(unsigned char first, unsigned char second) const {
    return bigEndian_ ? static_cast<ky_wchar>((first << 8) | second)
                      : static_cast<ky_wchar>((second << 8) | first);
}

int32_t UCS2Decoder::Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) {
    for (;;) {
        if (in == inEnd) return kInputExhausted;
        // Room for a unit is required before any byte is taken, even for a mark that writes
        // nothing.
        if (out == outEnd) return kOutputFull;
        if (!hasPending_) {
            // The first pair has to go byte by byte so that it can be compared with the mark.
            if (!checkMark_) {
                DecodeRun(in, inEnd, out, outEnd);
                // If either side ran out, the checks above pick the result. Otherwise exactly one
                // odd byte is left, and it becomes pending_.
                if (in == inEnd || out == outEnd) continue;
            }
            pending_ = *in++;
            hasPending_ = true;
            continue;
        }
        const unsigned char first = pending_;
        const unsigned char second = *in++;
        hasPending_ = false;
        if (checkMark_) {
            // Cleared whether or not the pair is a mark, so a later FE FF in big-endian order
            // decodes to the unit 0xFEFF.
            checkMark_ = false;
            if (first == 0xFE && second == 0xFF) {
                bigEndian_ = true;
                continue;
            }
            if (first == 0xFF && second == 0xFE) {
                bigEndian_ = false;
                continue;
            }
        }
        *out++ = Unit(first, second);
    }
}

void UCS2Decoder::DecodeRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) const {
    // Rounds down: five bytes make two pairs and leave the fifth unread.
    std::ptrdiff_t pairs = (inEnd - in) / 2;
    if (outEnd - out < pairs) pairs = outEnd - out;
    const unsigned char* p = in;
    ky_wchar* o = out;
    ky_wchar* const stop = o + pairs;
    if (bigEndian_) {
        for (; o != stop; ++o, p += 2)
            *o = static_cast<ky_wchar>((p[0] << 8) | p[1]);
    } else {
        for (; o != stop; ++o, p += 2)
            *o = static_cast<ky_wchar>((p[1] << 8) | p[0]);
    }
    in = p;
    out = o;
}

int32_t UCS2Decoder::Finish(ky_wchar*&, ky_wchar*) {
    // Reported once; pending_ keeps the byte for the problem record.
    unfinished_ = hasPending_;
    hasPending_ = false;
    return unfinished_ ? kIllegalByteSequence : kFinished;
}

// The range is the decoder's own pending_ byte, so it must be read before more decoding or Reset
// overwrites it.
void UCS2Decoder::UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const {
    begin = unfinished_ ? &pending_ : nullptr;
    end = unfinished_ ? &pending_ + 1 : nullptr;
}

void UCS2Decoder::Reset() {
    hasPending_ = false;
    pending_ = 0;
    unfinished_ = false;
    // A mark may have switched the order, so the constructor's choice is restored before looking
    // for a new mark.
    bigEndian_ = defaultBigEndian_;
    checkMark_ = true;
}

}  // namespace varnel

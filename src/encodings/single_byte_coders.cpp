#include "encodings/single_byte_coders.h"

#include <algorithm>

#include "encodings/table_coding_loops.h"

namespace varnel {
namespace detail {

SingleByteDecoder::SingleByteDecoder(const SingleByteTableSet& tables, bool basedOnASCII)
    : direct_(tables.directDecode), basedOnASCII_(basedOnASCII) {}

SingleByteDecoder::~SingleByteDecoder() = default;

int32_t SingleByteDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd,
                                  ky_wchar*& out, ky_wchar* outEnd) {
    const ForcedDirectSet* forced = forced_.For(*this, basedOnASCII_);
    const ky_wchar* direct = direct_;
    for (;;) {
        const std::ptrdiff_t n = std::min(inEnd - in, outEnd - out);
        if (n <= 0) return in == inEnd ? kInputExhausted : kOutputFull;
        const unsigned char* stop = in + n;
        // Every byte is a whole sequence: no state to keep between bytes.
        while (in != stop) {
            const unsigned char byte = *in++;
            if (forced != nullptr && forced->Has(byte)) {
                *out++ = byte;
                continue;
            }
            const ky_wchar unit = direct[byte];
            if (unit == kNoCharacter) return kNoCharacterDefined;
            *out++ = unit;
        }
    }
}

int32_t SingleByteDecoder::Finish(ky_wchar*&, ky_wchar*) {
    return kFinished;
}

void SingleByteDecoder::Reset() {}

SingleByteEncoder::SingleByteEncoder(const SingleByteTableSet& tables, bool basedOnASCII)
    : tables_(tables), basedOnASCII_(basedOnASCII) {}

SingleByteEncoder::~SingleByteEncoder() = default;

int32_t SingleByteEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                                  unsigned char* outEnd, int32_t budget) {
    const ForcedDirectSet* forced = forced_.For(*this, basedOnASCII_);
    const SingleByteTableSet& tables = tables_;
    const uint8_t sentinel = tables.encode.sentinel;
    if (forced == nullptr && budget == EncodeBudget::kUnlimited) {
        // The common case without per-unit tests beyond the table load. It stops where the
        // general loop would ask for room, so both return at the same places.
        for (;;) {
            if (in == inEnd) return kInputExhausted;
            const std::ptrdiff_t room = outEnd - out - (kTableEncoderRoom - 1);
            if (room <= 0) return kOutputFull;
            const ky_wchar* stop = in + std::min(inEnd - in, room);
            while (in != stop) {
                const uint8_t byte = tables.EncodeFast(*in++);
                if (byte == sentinel) return kCharacterNotInRepertoire;
                *out++ = byte;
            }
        }
    }
    auto map = [&tables, sentinel](ky_wchar unit, uint32_t& number) {
        const uint8_t byte = tables.EncodeFast(unit);
        number = byte;
        return byte != sentinel;
    };
    return EncodeTableUnits(map, forced, budget_, budget, in, inEnd, out, outEnd);
}

int32_t SingleByteEncoder::Finish(unsigned char*&, unsigned char*) {
    return kFinished;
}

void SingleByteEncoder::Reset() {
    budget_.Reset();
}

}  // namespace detail
}  // namespace varnel

// The UTF-8 and UCS-2 state objects on arbitrary input. The first byte picks the coder and the
// cut points; the rest is the input. Whole-buffer decoding (which takes the fast runs) must
// equal decoding cut at arbitrary points and decoding one byte at a time into the smallest
// room (which takes the byte-by-byte path); the same for encoding; and encoding is lossless:
// decoding what was encoded gives the units back.
#include <varnel/encodings/ucs2_decoder.h>
#include <varnel/encodings/ucs2_encoder.h>
#include <varnel/encodings/utf8_decoder.h>
#include <varnel/encodings/utf8_encoder.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using varnel::ky_wchar;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Units, and -result for every problem, fed in pieces ending at `cuts` into `room` units.
template <class Coder, class In, class Out, class Step>
std::vector<int64_t> Run(Coder& coder, const std::vector<In>& input,
                         const std::vector<std::size_t>& cuts, std::size_t room, Step step) {
    coder.Reset();
    std::vector<int64_t> trace;
    std::vector<Out> buffer(room);
    std::size_t start = 0;
    for (std::size_t cut : cuts) {
        const In* in = input.data() + start;
        const In* const end = input.data() + cut;
        start = cut;
        for (int guard = 0;; ++guard) {
            Require(guard < 1 << 20);
            Out* out = buffer.data();
            const int32_t result = step(coder, in, end, out, buffer.data() + room);
            for (Out* p = buffer.data(); p != out; ++p)
                trace.push_back(*p);
            if (result == varnel::kInputExhausted) break;
            if (result != varnel::kOutputFull) trace.push_back(-result);
        }
    }
    // A decoder reports a sequence that the end cut off once, then is done.
    for (int guard = 0;; ++guard) {
        Require(guard < 8);
        Out* out = buffer.data();
        const int32_t result = coder.Finish(out, buffer.data() + room);
        for (Out* p = buffer.data(); p != out; ++p)
            trace.push_back(*p);
        if (result == varnel::kFinished) break;
        if (result != varnel::kOutputFull) trace.push_back(-result);
    }
    return trace;
}

template <class Decoder>
std::vector<int64_t> Decode(Decoder& decoder, const std::vector<unsigned char>& bytes,
                            const std::vector<std::size_t>& cuts, std::size_t room) {
    return Run<Decoder, unsigned char, ky_wchar>(
        decoder, bytes, cuts, room,
        [](Decoder& d, const unsigned char*& in, const unsigned char* end, ky_wchar*& out,
           ky_wchar* outEnd) { return d.Decode(in, end, out, outEnd); });
}

template <class Encoder>
std::vector<int64_t> Encode(Encoder& encoder, const std::vector<ky_wchar>& units,
                            const std::vector<std::size_t>& cuts, std::size_t room) {
    return Run<Encoder, ky_wchar, unsigned char>(
        encoder, units, cuts, room,
        [](Encoder& e, const ky_wchar*& in, const ky_wchar* end, unsigned char*& out,
           unsigned char* outEnd) { return e.Encode(in, end, out, outEnd, -1); });
}

std::vector<std::size_t> Whole(std::size_t size) {
    return {size};
}

std::vector<std::size_t> Every(std::size_t size, std::size_t step) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = step; at < size; at += step)
        cuts.push_back(at);
    cuts.push_back(size);
    return cuts;
}

// `prefix` goes before the encoded bytes when they are read back (a UCS-2 text needs the mark
// of its own order, or a leading U+FEFF or U+FFFE would be read as a mark).
template <class Decoder, class Encoder>
void Check(Decoder& decoder, Encoder& encoder, std::size_t decodeRoom, std::size_t encodeRoom,
           const std::vector<unsigned char>& bytes, std::size_t step,
           std::vector<unsigned char> prefix) {
    const std::vector<int64_t> whole = Decode(decoder, bytes, Whole(bytes.size()), 4096);
    Require(Decode(decoder, bytes, Every(bytes.size(), 1), decodeRoom) == whole);
    Require(Decode(decoder, bytes, Every(bytes.size(), step), 4096) == whole);

    std::vector<ky_wchar> units(bytes.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<ky_wchar>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    const std::vector<int64_t> encoded = Encode(encoder, units, Whole(units.size()), 8192);
    Require(Encode(encoder, units, Every(units.size(), 1), encodeRoom) == encoded);
    Require(Encode(encoder, units, Every(units.size(), step), 8192) == encoded);

    std::vector<unsigned char> written = prefix;
    for (int64_t b : encoded) {
        Require(b >= 0 && b <= 0xFF);
        written.push_back(static_cast<unsigned char>(b));
    }
    const std::vector<int64_t> back = Decode(decoder, written, Whole(written.size()), 8192);
    Require(back == std::vector<int64_t>(units.begin(), units.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned choice = data[0];
    const std::vector<unsigned char> bytes(data + 1, data + size);
    const std::size_t step = 2 + (choice >> 3);
    if ((choice & 4) == 0) {
        const bool supplementary = (choice & 1) != 0;
        varnel::UTF8Decoder decoder(supplementary);
        varnel::UTF8Encoder encoder(supplementary);
        Check(decoder, encoder, 2, 6, bytes, step, {});
    } else {
        const bool bigEndian = (choice & 1) != 0;
        varnel::UCS2Decoder decoder(bigEndian);
        varnel::UCS2Encoder encoder(bigEndian);
        Check(decoder, encoder, 1, 2, bytes, step,
              bigEndian ? std::vector<unsigned char>{0xFE, 0xFF}
                        : std::vector<unsigned char>{0xFF, 0xFE});
    }
    return 0;
}

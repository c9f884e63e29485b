// The coders of the stateful encodings (ISO-2022-JP, ISO-2022-KR, HZ) on arbitrary input. The
// first byte picks the encoding and the cut points; the rest is the input. Decoding whole,
// one byte at a time into one unit of room, and cut every few bytes must agree; so must
// encoding the input read as 16-bit units whole, one unit at a time into the least room that
// holds a step, and cut. The output stays linear in the input (no escape or shift is written
// without a character after it), every call ends (the guards in Run), and what the encoder
// wrote decodes without a problem and encodes to the same text again.
#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/conversion_result.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/foundation/allocator.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using varnel::ky_wchar;

void Require(bool condition) {
    if (!condition) std::abort();
}

varnel::ExternalEncoding& (*const kEncodings[])() = {
    varnel::ExternalEncoding::ISO2022JP,
    varnel::ExternalEncoding::ISO2022KR,
    varnel::ExternalEncoding::HZGB2312,
};

struct DeleteCoder {
    template <typename T>
    void operator()(T* coder) const {
        delete coder;
    }
};

varnel::VarnelAllocator& Heap() {
    static varnel::LinearAllocator allocator(nullptr, 0);
    return allocator;
}

std::vector<std::size_t> Cuts(std::size_t size, std::size_t step) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = step; at < size; at += step)
        cuts.push_back(at);
    cuts.push_back(size);
    return cuts;
}

// Output units or bytes, and -result for every problem, fed in pieces ending at `cuts` into
// `room` elements of output, then finished.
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
    for (int guard = 0;; ++guard) {
        // ISO-2022-KR writes a line it held back from Finish, a step at a time in little room.
        Require(guard < 8 + 4 * static_cast<int>(input.size()));
        Out* out = buffer.data();
        const int32_t result = coder.Finish(out, buffer.data() + room);
        for (Out* p = buffer.data(); p != out; ++p)
            trace.push_back(*p);
        if (result == varnel::kFinished) break;
        if (result != varnel::kOutputFull) trace.push_back(-result);
    }
    return trace;
}

std::vector<int64_t> Decode(varnel::ExternalDecoder& decoder,
                            const std::vector<unsigned char>& bytes,
                            const std::vector<std::size_t>& cuts, std::size_t room) {
    return Run<varnel::ExternalDecoder, unsigned char, ky_wchar>(
        decoder, bytes, cuts, room,
        [](varnel::ExternalDecoder& d, const unsigned char*& in, const unsigned char* end,
           ky_wchar*& out, ky_wchar* outEnd) { return d.Decode(in, end, out, outEnd); });
}

std::vector<int64_t> Encode(varnel::ExternalEncoder& encoder, const std::vector<ky_wchar>& units,
                            const std::vector<std::size_t>& cuts, std::size_t room) {
    return Run<varnel::ExternalEncoder, ky_wchar, unsigned char>(
        encoder, units, cuts, room,
        [](varnel::ExternalEncoder& e, const ky_wchar*& in, const ky_wchar* end,
           unsigned char*& out,
           unsigned char* outEnd) { return e.Encode(in, end, out, outEnd, -1); });
}

std::vector<unsigned char> Bytes(const std::vector<int64_t>& trace) {
    std::vector<unsigned char> bytes;
    for (int64_t b : trace)
        if (b >= 0) bytes.push_back(static_cast<unsigned char>(b));
    return bytes;
}

std::vector<ky_wchar> Units(const std::vector<int64_t>& trace) {
    std::vector<ky_wchar> units;
    for (int64_t u : trace)
        if (u >= 0) units.push_back(static_cast<ky_wchar>(u));
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned choice = data[0];
    const std::size_t which = choice % (sizeof kEncodings / sizeof kEncodings[0]);
    const auto& encoding = dynamic_cast<const varnel::CodecEncoding&>(kEncodings[which]());
    const bool korean = kEncodings[which] == varnel::ExternalEncoding::ISO2022KR;
    const std::size_t step = 2 + (choice >> 4);
    const std::vector<unsigned char> bytes(data + 1, data + size);
    std::unique_ptr<varnel::ExternalDecoder, DeleteCoder> decoder(encoding.CreateDecoder(Heap()));
    std::unique_ptr<varnel::ExternalEncoder, DeleteCoder> encoder(encoding.CreateEncoder(Heap()));

    const std::vector<int64_t> whole =
        Decode(*decoder, bytes, Cuts(bytes.size(), bytes.size() + 1), 4096);
    Require(Decode(*decoder, bytes, Cuts(bytes.size(), 1), 1) == whole);
    Require(Decode(*decoder, bytes, Cuts(bytes.size(), step), 4096) == whole);
    // At most one unit or one problem for each byte, and one problem for what the end cut off.
    Require(whole.size() <= bytes.size() + 1);

    std::vector<ky_wchar> units(bytes.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<ky_wchar>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    const std::vector<ky_wchar> decoded = Units(whole);
    units.insert(units.end(), decoded.begin(), decoded.end());
    const std::vector<int64_t> encoded =
        Encode(*encoder, units, Cuts(units.size(), units.size() + 1), 8192);
    Require(Encode(*encoder, units, Cuts(units.size(), 1), 8) == encoded);
    Require(Encode(*encoder, units, Cuts(units.size(), step), 8192) == encoded);
    // A character takes at most a designation (or header), a shift and two bytes, and the
    // end at most one escape back.
    Require(Bytes(encoded).size() <= 7 * units.size() + 3);

    const std::vector<unsigned char> written = Bytes(encoded);
    const std::vector<int64_t> read =
        Decode(*decoder, written, Cuts(written.size(), written.size() + 1), 8192);
    for (int64_t u : read)
        Require(u >= 0);
    const std::vector<ky_wchar> readUnits = Units(read);
    const std::vector<unsigned char> again =
        Bytes(Encode(*encoder, readUnits, Cuts(readUnits.size(), readUnits.size() + 1), 8192));
    Require(Units(Decode(*decoder, again, Cuts(again.size(), again.size() + 1), 8192)) ==
            readUnits);
    // Without a refused unit (after which the encoder is back in its initial state) and, for
    // ISO-2022-KR, whose header follows the lines it sees, the bytes are the same too.
    bool refused = false;
    for (int64_t b : encoded)
        refused = refused || b < 0;
    if (!refused && !korean) Require(again == written);
    return 0;
}

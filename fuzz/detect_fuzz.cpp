// Detection, UTF-7 and Java escapes on arbitrary input. The first byte picks the language and
// where the input is cut into two arrivals; the rest is the input. A detection always decides,
// and the detecting source delivers exactly what an explicit conversion with the encoding it
// chose does. The UTF-7 and Java decoders give the same units whole and one byte at a time,
// the encoders the same bytes whole and one unit at a time, and UTF-7 reads back every text it
// writes. Every detector scores the input whole as it does one byte at a time.
#include <varnel/conversion/encoding_converter.h>
#include <varnel/detect/detect.h>
#include <varnel/encodings/java_decoder.h>
#include <varnel/encodings/java_encoder.h>
#include <varnel/encodings/utf7_decoder.h>
#include <varnel/encodings/utf7_encoder.h>
#include <varnel/streams/buffer_sources.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using varnel::ky_wchar;
using Units = std::vector<ky_wchar>;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Hands out its bytes in two ranges, split at `cut`.
class TwoArrivals final : public varnel::CharSource {
  public:
    TwoArrivals(const uint8_t* data, std::size_t size, std::size_t cut)
        : data_(data), size_(size), cut_(cut) {}

  protected:
    bool FillBuffer() override {
        if (arrival_ == 0) {
            arrival_ = 1;
            position = data_;
            limit = data_ + cut_;
            if (cut_ > 0) return true;
        }
        if (arrival_ == 1) {
            arrival_ = 2;
            position = data_ + cut_;
            limit = data_ + size_;
            return cut_ < size_;
        }
        return false;
    }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t cut_;
    int arrival_ = 0;
};

Units Drain(varnel::Char16Source& source) {
    Units units;
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        units.insert(units.end(), begin, end);
        source.DoneWith(end);
    }
    return units;
}

void FuzzDetection(const uint8_t* data, std::size_t size, uint8_t control) {
    const auto language = static_cast<varnel::DetectionLanguage>(control % 3);
    const std::size_t cut = size == 0 ? 0 : (control / 3) % (size + 1);
    const varnel::DetectionResult whole = varnel::DetectEncoding(data, data + size, language);
    Require(whole.encoding != nullptr && whole.bytesExamined <= size);
    varnel::ExternalEncoding& detecting =
        const_cast<varnel::AutoDetectEncoding&>(varnel::AutoDetectEncodingFor(language));
    TwoArrivals input(data, size, cut);
    alignas(std::max_align_t) unsigned char arena[512];
    varnel::LinearAllocator allocator(arena, sizeof arena);
    std::unique_ptr<varnel::EncodingReporter> detected(
        detecting.CreateDecodingSource(input, allocator));
    const varnel::ExternalEncoding& chosen = detected->DetectedEncoding();
    const Units text = Drain(*detected);
    varnel::BufferCharSource again(data, data + size);
    varnel::InternalEncodingConverter explicitly(again, chosen,
                                                 varnel::InternalEncoding::Unicode());
    Require(Drain(explicitly) == text);
}

// Each candidate's detector scores the input the same shown it whole, where its block steps
// read it, as shown it one byte at a time, where only its byte-by-byte rules can.
void FuzzDetectorScores(const uint8_t* data, std::size_t size, uint8_t control) {
    const varnel::AutoDetectEncoding& detecting =
        varnel::AutoDetectEncodingFor(static_cast<varnel::DetectionLanguage>(control % 3));
    for (uint32_t i = 0; i < detecting.CountCandidates(); ++i) {
        alignas(std::max_align_t) unsigned char arena[512];
        varnel::LinearAllocator allocator(arena, sizeof arena);
        const varnel::ExternalEncoding& candidate = detecting.Candidate(i);
        std::unique_ptr<varnel::ExternalEncodingDetector> whole(
            candidate.CreateEncodingDetector(allocator));
        std::unique_ptr<varnel::ExternalEncodingDetector> bytewise(
            candidate.CreateEncodingDetector(allocator));
        whole->ExamineBytes(data, data, data + size);
        for (std::size_t at = 0; at < size; ++at)
            bytewise->ExamineBytes(data, data + at, data + at + 1);
        whole->EndOfInput(data, data + size);
        bytewise->EndOfInput(data, data + size);
        Require(whole->GetScore() == bytewise->GetScore() &&
                whole->GetTieBreaker() == bytewise->GetTieBreaker());
    }
}

// Units and a marker for each problem, whole into room enough for the decoders' block steps, or
// one byte at a time into the smallest room.
template <class Decoder>
std::vector<int64_t> Decode(Decoder& decoder, const uint8_t* data, std::size_t size,
                            bool bytewise) {
    std::vector<int64_t> trace;
    ky_wchar room[64];
    const unsigned char* p = data;
    const unsigned char* end = data + size;
    const std::size_t roomSize = bytewise ? 4 : 64;
    while (p < end) {
        const unsigned char* stop = bytewise ? p + 1 : end;
        for (;;) {
            ky_wchar* out = room;
            const int32_t r = decoder.Decode(p, stop, out, room + roomSize);
            trace.insert(trace.end(), room, out);
            if (r == varnel::kInputExhausted) break;
            if (r != varnel::kOutputFull) trace.push_back(-r);
        }
    }
    for (;;) {
        ky_wchar* out = room;
        const int32_t r = decoder.Finish(out, room + roomSize);
        trace.insert(trace.end(), room, out);
        if (r == varnel::kFinished) break;
        if (r != varnel::kOutputFull) {
            trace.push_back(-r);
            break;
        }
    }
    return trace;
}

// The bytes written, whole into ample room or one unit at a time into the least room a unit
// may need (`step`).
template <class Encoder>
std::vector<uint8_t> Encode(Encoder& encoder, const Units& units, bool unitwise,
                            std::ptrdiff_t step) {
    std::vector<uint8_t> written;
    unsigned char room[256];
    const ky_wchar* p = units.data();
    const ky_wchar* end = p + units.size();
    const std::ptrdiff_t roomSize = unitwise ? step : 256;
    while (p < end) {
        const ky_wchar* stop = unitwise ? p + 1 : end;
        for (;;) {
            unsigned char* out = room;
            const int32_t r =
                encoder.Encode(p, stop, out, room + roomSize, varnel::EncodeBudget::kUnlimited);
            written.insert(written.end(), room, out);
            if (r == varnel::kInputExhausted) break;
            Require(r == varnel::kOutputFull && out != room);
        }
    }
    unsigned char* out = room;
    Require(encoder.Finish(out, room + 256) == varnel::kFinished);
    written.insert(written.end(), room, out);
    return written;
}

// Both encoders give the same bytes whole and a unit at a time.
void FuzzEncoders(const Units& units) {
    varnel::UTF7Encoder a(false, true), b(false, true);
    Require(Encode(a, units, false, 7) == Encode(b, units, true, 7));
    const auto& unicode = static_cast<const varnel::InternalEncoding&>(
        *varnel::TextEncoding::Lookup(varnel::TextEncodingID::Unicode20()));
    varnel::JavaEncoder c(unicode), d(unicode);
    Require(Encode(c, units, false, 6) == Encode(d, units, true, 6));
}

void FuzzUTF7AndJava(const uint8_t* data, std::size_t size) {
    varnel::UTF7Decoder a, b;
    Require(Decode(a, data, size, false) == Decode(b, data, size, true));
    const auto& unicode = static_cast<const varnel::InternalEncoding&>(
        *varnel::TextEncoding::Lookup(varnel::TextEncodingID::Unicode20()));
    varnel::JavaDecoder c(unicode), d(unicode);
    Require(Decode(c, data, size, false) == Decode(d, data, size, true));
    // The bytes as 16-bit units, written as UTF-7 and read back.
    Units units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<ky_wchar>(data[i] | data[i + 1] << 8));
    varnel::UTF7Encoder encoder(false, true);
    std::vector<uint8_t> bytes(units.size() * 8 + 8);
    const ky_wchar* in = units.data();
    unsigned char* out = bytes.data();
    Require(encoder.Encode(in, in + units.size(), out, bytes.data() + bytes.size(),
                           varnel::EncodeBudget::kUnlimited) == varnel::kInputExhausted);
    Require(encoder.Finish(out, bytes.data() + bytes.size()) == varnel::kFinished);
    varnel::UTF7Decoder reader;
    const std::vector<int64_t> back =
        Decode(reader, bytes.data(), static_cast<std::size_t>(out - bytes.data()), false);
    Require(back == std::vector<int64_t>(units.begin(), units.end()));
    FuzzEncoders(units);
    // The bytes as units of their own value: text mostly written directly.
    FuzzEncoders(Units(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzDetection(data + 1, size - 1, data[0]);
    FuzzDetectorScores(data + 1, size - 1, data[0]);
    FuzzUTF7AndJava(data + 1, size - 1);
    return 0;
}

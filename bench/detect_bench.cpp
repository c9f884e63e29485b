/*
 * Times charset detection on generated ASCII and on real text that Varnel itself encodes
 * beforehand. RegisterDetect builds each buffer once and hands it to Register, which adds a Varnel
 * benchmark and, where uchardet is built in, one for uchardet on the same bytes. The benchmark
 * bodies run after registration has returned, so their closures keep the buffers alive through
 * shared pointers. A detector gets its input either whole or in pieces of a fixed size.
 */
#include "detect_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <varnel/varnel.h>

#if defined(VARNEL_BENCH_WITH_UCHARDET)
#include <uchardet/uchardet.h>
#endif

#include "real_text.h"

namespace varnel_bench {
namespace {

using Bytes = std::vector<unsigned char>;

// Hands out a buffer in arrivals of a fixed size, as a file source hands out a file.
class ArrivalSource final : public varnel::CharSource {
  public:
    // Keeps pointers into `bytes` without copying, so the vector must outlive the source and not
    // be resized. `arrival` must be above zero: with zero, FillBuffer would return true without
    // ever advancing.
    ArrivalSource(const Bytes& bytes, std::size_t arrival)
        : next_(bytes.data()), end_(bytes.data() + bytes.size()), arrival_(arrival) {}

  protected:
    bool FillBuffer() override {
        if (next_ == end_) return false;
        position = next_;
        // The last piece is cut to what remains: 100,000 bytes with an arrival of 65,536 come as
        // 65,536 and then 34,464, and the call after that returns false.
        next_ += std::min<std::size_t>(arrival_, static_cast<std::size_t>(end_ - next_));
        limit = next_;
        return true;
    }

  private:
    const unsigned char* next_;
    const unsigned char* end_;
    std::size_t arrival_;
};

// The row name in RegisterDetect spells this size out as 64 KiB, so the two must change together.
constexpr std::size_t kArrival = 64 * 1024;

#if defined(VARNEL_BENCH_WITH_UCHARDET)
// uchardet on the same bytes, one handle reset for each text as a caller reusing it would.
// With `arrival`, the bytes are handed over in pieces of that size.
void RegisterUchardet(const std::string& name, std::shared_ptr<const Bytes> bytes,
                      std::size_t arrival) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        uchardet_t detector = uchardet_new();
        for (auto _ : state) {
            uchardet_reset(detector);
            // A zero `arrival` would never advance `at`, which is why Register passes the full
            // size in its place; an empty buffer skips the loop.
            for (std::size_t at = 0; at < bytes->size(); at += arrival)
                uchardet_handle_data(detector, reinterpret_cast<const char*>(bytes->data()) + at,
                                     std::min(arrival, bytes->size() - at));
            uchardet_data_end(detector);
            benchmark::DoNotOptimize(uchardet_get_charset(detector));
        }
        uchardet_delete(detector);
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(bytes->size()));
    })->Unit(benchmark::kMillisecond);
}
#endif

// Varnel's DetectEncoding, and uchardet beside it on the same bytes: the whole buffer as one
// arrival, or with `arrival`, in pieces of that size as a file is read, where detection stops
// reading once decided.
void Register(const std::string& row, const char* language, std::shared_ptr<const Bytes> bytes,
              varnel::DetectionLanguage detect, std::size_t arrival = 0) {
    // The language takes the field that the codec benchmarks use for the direction, keeping four
    // fields in the name.
    const std::string name = "detect|" + row + "|" + language + "|";
    benchmark::RegisterBenchmark((name + "varnel").c_str(), [=](benchmark::State& state) {
        for (auto _ : state) {
            if (arrival == 0) {
                varnel::DetectionResult result =
                    varnel::DetectEncoding(bytes->data(), bytes->data() + bytes->size(), detect);
                benchmark::DoNotOptimize(result.encoding);
            } else {
                // One pass uses a source up, so each iteration builds its own; this copies none of
                // the text.
                ArrivalSource input(*bytes, arrival);
                varnel::DetectionResult result = varnel::DetectEncoding(input, detect);
                benchmark::DoNotOptimize(result.encoding);
            }
        }
        // Counts the whole buffer even when detection stops reading early, so the rate is then
        // text size over time to a decision, not bytes read.
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(bytes->size()));
    })->Unit(benchmark::kMillisecond);
#if defined(VARNEL_BENCH_WITH_UCHARDET)
    RegisterUchardet(name + "uchardet", bytes, arrival == 0 ? bytes->size() : arrival);
#endif
}

// `text` written in `encoding` by Varnel, the detection's input.
Bytes Encoded(const std::u16string& text, varnel::ExternalEncoding& encoding) {
    varnel::BufferChar16Source input(
        reinterpret_cast<const varnel::ky_wchar*>(text.data()),
        reinterpret_cast<const varnel::ky_wchar*>(text.data()) + text.size());
    varnel::ExternalEncodingConverter converter(input, varnel::InternalEncoding::Unicode(),
                                                encoding);
    Bytes bytes;
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    // Each range is copied out before DoneWith(end) marks all of it as consumed; the loop ends
    // when GetBuffer returns false.
    while (converter.GetBuffer(begin, end)) {
        bytes.insert(bytes.end(), begin, end);
        converter.DoneWith(end);
    }
    return bytes;
}

}  // namespace

void RegisterDetect() {
    for (std::size_t mib : {1, 16, 256}) {
        auto ascii = std::make_shared<Bytes>(mib << 20);
        // Lines of 60 letters: index 25 gives z, 26 starts again at a, 60 is the line end, and 61
        // gives j because 61 % 26 is 9.
        for (std::size_t i = 0; i < ascii->size(); ++i)
            (*ascii)[i] = static_cast<unsigned char>(i % 61 == 60 ? '\n' : 'a' + i % 26);
        Register("ASCII " + std::to_string(mib) + " MiB (decides at the end)", "ja", ascii,
                 varnel::DetectionLanguage::kJapanese);
    }
    struct Row {
        const char* language;
        varnel::DetectionLanguage detect;
        varnel::ExternalEncoding& (*encoding)();
    };
    const Row rows[] = {
        {"ja", varnel::DetectionLanguage::kJapanese, varnel::ExternalEncoding::ShiftJIS},
        {"ja", varnel::DetectionLanguage::kJapanese, varnel::ExternalEncoding::EUCPkdFmtJapanese},
        {"ja", varnel::DetectionLanguage::kJapanese, varnel::ExternalEncoding::ISO2022JP},
        {"zh_CN", varnel::DetectionLanguage::kChinese, varnel::ExternalEncoding::GB2312},
        {"zh_CN", varnel::DetectionLanguage::kChinese, varnel::ExternalEncoding::HZGB2312},
        {"zh_TW", varnel::DetectionLanguage::kChinese, varnel::ExternalEncoding::Big5},
        {"ko", varnel::DetectionLanguage::kKorean, varnel::ExternalEncoding::EUCKR},
        {"ko", varnel::DetectionLanguage::kKorean, varnel::ExternalEncoding::ISO2022KR},
    };
    for (const Row& row : rows) {
        const std::u16string text = LoadText(row.language);
        if (text.empty()) continue;
        varnel::ExternalEncoding& encoding = row.encoding();
        // Encoded once, outside the timing, and shared by the two rows below.
        auto bytes = std::make_shared<Bytes>(Encoded(text, encoding));
        Register(std::string("text in ") + encoding.Name(), row.language, bytes, row.detect);
        Register(std::string("text in ") + encoding.Name() + ", 64 KiB arrivals", row.language,
                 bytes, row.detect, kArrival);
    }
}

}  // namespace varnel_bench

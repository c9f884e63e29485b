// Problem handlers that insert: any bytes in any registered encoding, decoded with a handler
// that inserts output and input of the fuzzer's choosing at every problem, give the same units
// through a source and a sink, whole and one byte at a time, after the same handler calls, and
// come to an end (each reported problem stands for input of its own, so there are at most as
// many calls as input units, and one more for the end). Encoding the decoded text back with a
// handler that inserts likewise holds sources and sinks to the same.
//
// Input: byte 0 picks the encoding; byte 1 the insertion (bit 0: insert output, bits 1-2: how
// many of the next bytes are the inserted input, widened to units when encoding); the rest is
// the text.
#include <varnel/conversion/behavior.h>
#include <varnel/conversion/conversion_problem.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_sink.h>
#include <varnel/streams/char_source.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using varnel::ky_wchar;
using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

void Require(bool condition) {
    if (!condition) std::abort();
}

template <class Base, class Unit>
class ChunkedSource final : public Base {
  public:
    ChunkedSource(const std::vector<Unit>& units, std::size_t chunk)
        : next_(units.data()), end_(units.data() + units.size()), chunk_(chunk) {}

  protected:
    bool FillBuffer() override {
        if (next_ == end_) return false;
        const std::size_t count = std::min(chunk_, static_cast<std::size_t>(end_ - next_));
        this->position = next_;
        this->limit = next_ + count;
        next_ += count;
        return true;
    }

  private:
    const Unit* next_;
    const Unit* end_;
    std::size_t chunk_;
};

template <class Base, class Unit>
class VectorSink final : public Base {
  public:
    void Flush() override {}
    std::vector<Unit> units;

  protected:
    void PutBuffer(const Unit* begin, const Unit* end) override {
        units.insert(units.end(), begin, end);
    }
};

template <class Unit, class Source>
std::vector<Unit> Drain(Source& source) {
    std::vector<Unit> result;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        result.insert(result.end(), begin, end);
        source.DoneWith(end);
    }
    return result;
}

// Answers every problem with the same insertions; aborts once it has been asked more often
// than the input allows, which would otherwise be a conversion that never ends.
class Inserting final : public varnel::VarnelBehavior {
  public:
    Inserting(bool marked, const Bytes& input, std::size_t limit)
        : marked_(marked), bytes_(input), units_(input.begin(), input.end()), limit_(limit) {
        for (ky_wchar& unit : units_)
            unit = static_cast<ky_wchar>(unit * 0x0101);
    }

    void HandleExternalToInternalConversionProblem(
        const varnel::ExternalToInternalConversionProblem& problem) override {
        Count();
        static const ky_wchar kMark[] = {0xFFFD};
        if (marked_) problem.InsertOutput(kMark, kMark + 1);
        problem.InsertInput(bytes_.data(), bytes_.data() + bytes_.size());
    }
    void HandleInternalToExternalConversionProblem(
        const varnel::InternalToExternalConversionProblem& problem) override {
        Count();
        static const unsigned char kMark[] = {'?'};
        if (marked_) problem.InsertOutput(kMark, kMark + 1);
        problem.InsertInput(units_.data(), units_.data() + units_.size());
    }

    std::size_t calls = 0;

  private:
    void Count() { Require(++calls <= limit_); }

    bool marked_;
    Bytes bytes_;
    Units units_;
    std::size_t limit_;
};

template <class Unit>
using Result = std::pair<std::vector<Unit>, std::size_t>;

// The four ways: a source over the text whole and one unit at a time, a sink given it whole and
// one unit at a time. All must give the first one's result.
template <class OutUnit, class InUnit, class MakeSource, class MakeSink>
void RequireAgreement(const std::vector<InUnit>& text, bool marked, const Bytes& inserted,
                      MakeSource makeSource, MakeSink makeSink) {
    std::vector<Result<OutUnit>> results;
    for (std::size_t chunk : {text.size() + 1, std::size_t{1}}) {
        Inserting behavior(marked, inserted, text.size() + 1);
        using InBase =
            std::conditional_t<sizeof(InUnit) == 1, varnel::CharSource, varnel::Char16Source>;
        ChunkedSource<InBase, InUnit> input(text, chunk);
        auto converter = makeSource(input);
        converter->SetBehavior(&behavior);
        results.push_back({Drain<OutUnit>(*converter), behavior.calls});
    }
    for (std::size_t chunk : {text.size() + 1, std::size_t{1}}) {
        Inserting behavior(marked, inserted, text.size() + 1);
        using OutBase =
            std::conditional_t<sizeof(OutUnit) == 1, varnel::CharSink, varnel::Char16Sink>;
        VectorSink<OutBase, OutUnit> output;
        {
            auto sink = makeSink(output);
            sink->SetBehavior(&behavior);
            for (std::size_t at = 0; at < text.size(); at += chunk)
                sink->Put(text.data() + at, text.data() + std::min(text.size(), at + chunk));
            sink->Finish();
        }
        results.push_back({output.units, behavior.calls});
    }
    for (const Result<OutUnit>& result : results)
        Require(result == results[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using varnel::ExternalEncoding;
    using varnel::InternalEncoding;
    const uint32_t count = ExternalEncoding::Count();
    if (size < 2 || count == 0) return 0;
    const ExternalEncoding& encoding = *ExternalEncoding::Lookup(data[0] % count);
    // A detecting encoding's choice depends on how its input arrives (fuzz_detect covers it).
    const varnel::TextEncodingID id = encoding.GetTextEncodingID();
    if (id == varnel::TextEncodingID::ChineseAutoDetect() ||
        id == varnel::TextEncodingID::JapaneseAutoDetect() ||
        id == varnel::TextEncodingID::KoreanAutoDetect())
        return 0;
    if (!encoding.IsValidForInput()) return 0;
    const bool marked = (data[1] & 1) != 0;
    const std::size_t insertedLength = std::min<std::size_t>((data[1] >> 1) & 3, size - 2);
    const Bytes inserted(data + 2, data + 2 + insertedLength);
    const Bytes text(data + 2 + insertedLength, data + size);

    RequireAgreement<ky_wchar>(
        text, marked, inserted,
        [&](varnel::CharSource& input) {
            return std::make_unique<varnel::InternalEncodingConverter>(input, encoding,
                                                                       InternalEncoding::Unicode());
        },
        [&](varnel::Char16Sink& output) {
            return std::make_unique<varnel::ExternalEncodingConverterSink>(
                encoding, InternalEncoding::Unicode(), output);
        });

    if (!encoding.IsValidForOutput()) return 0;
    // Text to encode: the bytes read as units, high and low byte alike, so that characters
    // outside the encoding's repertoire are frequent.
    Units units(text.begin(), text.end());
    for (ky_wchar& unit : units)
        unit = static_cast<ky_wchar>(unit * 0x0101);
    RequireAgreement<unsigned char>(
        units, marked, inserted,
        [&](varnel::Char16Source& input) {
            return std::make_unique<varnel::ExternalEncodingConverter>(
                input, InternalEncoding::Unicode(), encoding);
        },
        [&](varnel::CharSink& output) {
            return std::make_unique<varnel::InternalEncodingConverterSink>(
                InternalEncoding::Unicode(), encoding, output);
        });
    return 0;
}

/*
 * Runs one input through pull (source) and push (sink) converters, for decoding and for encoding,
 * and compares the results. A Cutting tells both ChunkedSource and Feed how large the next range
 * is, while Drain limits how much the reader takes from each offer. The whole input pulled through
 * the source path is the baseline, and the other cuts and the sink path must match it. A check
 * stops at the first difference and returns a message naming the path, the cut and the unit.
 */
#include "streaming_equivalence.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_sink.h>
#include <varnel/streams/char_source.h>

namespace varnel {
namespace testing {

bool DecidesOnArrival(const ExternalEncoding& encoding) {
    const TextEncodingID id = encoding.GetTextEncodingID();
    return id == TextEncodingID::ChineseAutoDetect() ||
           id == TextEncodingID::JapaneseAutoDetect() || id == TextEncodingID::KoreanAutoDetect();
}
namespace {

// How an input is cut into ranges: a first range of `first` units, then ranges of `rest`
// units; 0 means everything that is left.
struct Cutting {
    std::size_t first;
    std::size_t rest;

    // For 12 units, {5, 0} gives 5 and then 7, and {5, 5} gives 5, 5 and 2. The result is zero
    // only when nothing is left, so callers that test for the end first always advance.
    std::size_t Next(bool started, std::size_t left) const {
        const std::size_t size = started ? rest : first;
        return size == 0 ? left : std::min(size, left);
    }
};

Cutting Chunks(std::size_t size) {
    return {size, size};
}

// A source over a vector that publishes one range of the cutting per fill.
template <class Base, class Unit>
class ChunkedSource final : public Base {
  public:
    // Keeps pointers into the vector and copies nothing, so the vector must outlive the source and
    // stay unchanged.
    ChunkedSource(const std::vector<Unit>& units, Cutting cutting)
        : next_(units.data()), end_(units.data() + units.size()), cutting_(cutting) {}

  protected:
    // Publishes the next range by setting the base class's position and limit. Empty input returns
    // false on the first call, so no empty range is ever published.
    bool FillBuffer() override {
        if (next_ == end_) return false;
        const std::size_t count = cutting_.Next(started_, static_cast<std::size_t>(end_ - next_));
        started_ = true;
        this->position = next_;
        this->limit = next_ + count;
        next_ += count;
        return true;
    }

  private:
    const Unit* next_;
    const Unit* end_;
    Cutting cutting_;
    bool started_ = false;
};

// Appends each range to `units` as it arrives, which leaves Flush nothing to do.
template <class Base, class Unit>
class CollectingSink final : public Base {
  public:
    void Flush() override {}
    std::vector<Unit> units;

  protected:
    void PutBuffer(const Unit* begin, const Unit* end) override {
        units.insert(units.end(), begin, end);
    }
};

// Reads until the source has no more to offer. With `take` set, DoneWith gets a point inside the
// offered range, so the source must offer the remaining units again on the next call.
template <class Unit, class Source>
std::vector<Unit> Drain(Source& source, std::size_t take) {
    std::vector<Unit> result;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        const Unit* stop = take == 0 ? end : begin + std::min<std::size_t>(take, end - begin);
        result.insert(result.end(), begin, stop);
        source.DoneWith(stop);
    }
    return result;
}

// Puts the ranges one after the other. Empty input makes no Put call at all, so the sink then sees
// only its construction and destruction.
template <class Unit, class Sink>
void Feed(Sink& sink, const std::vector<Unit>& units, Cutting cutting) {
    const Unit* next = units.data();
    const Unit* const end = units.data() + units.size();
    bool started = false;
    while (next != end) {
        const std::size_t count = cutting.Next(started, static_cast<std::size_t>(end - next));
        started = true;
        sink.Put(next, next + count);
        next += count;
    }
}

template <class Unit>
std::string Describe(const std::vector<Unit>& units) {
    std::ostringstream text;
    text << units.size() << " units:";
    const std::size_t shown = std::min<std::size_t>(units.size(), 48);
    for (std::size_t i = 0; i < shown; ++i) {
        char hex[8];
        // Two hex digits per byte of the unit: a byte prints as " 0A", a 16-bit unit as " 000A".
        std::snprintf(hex, sizeof hex, " %0*X", static_cast<int>(sizeof(Unit) * 2),
                      static_cast<unsigned>(units[i]));
        text << hex;
    }
    if (shown < units.size()) text << " ...";
    return text.str();
}

// The first place where `actual` leaves `expected`, described for a failure message.
template <class Unit>
::testing::AssertionResult Same(const std::vector<Unit>& expected, const std::vector<Unit>& actual,
                                const std::string& how) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // The form with both ends stops at the shorter vector. If one result is a prefix of the other,
    // the reported unit is its length and its tail prints as 0 units.
    const auto mismatch =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const std::size_t at = static_cast<std::size_t>(mismatch.first - expected.begin());
    const std::vector<Unit> wantTail(mismatch.first, expected.end());
    const std::vector<Unit> gotTail(mismatch.second, actual.end());
    return ::testing::AssertionFailure()
           << how << " differs from the whole-input result at unit " << at
           << "\n  whole: " << Describe(wantTail) << "\n    got: " << Describe(gotTail);
}

// Equal sizes mean a uniform cutting; different ones come from a cut in two, where `rest` is 0 and
// needs no mention.
std::string Label(const char* path, Cutting cutting, std::size_t take) {
    std::ostringstream text;
    text << path;
    if (cutting.first != cutting.rest) {
        text << " split after " << cutting.first;
    } else {
        text << " with ranges of "
             << (cutting.rest == 0 ? std::string("all") : std::to_string(cutting.rest));
    }
    text << " and reads of " << (take == 0 ? std::string("all") : std::to_string(take));
    return text.str();
}

// Every cut of the input in two for short inputs; for long ones the cuts near the start and
// around the streams' 512- and 1024-unit buffers.
std::vector<std::size_t> SplitPoints(std::size_t size) {
    std::vector<std::size_t> points;
    for (std::size_t at = 1; at < size; ++at) {
        const bool nearBuffer = (at >= 510 && at <= 514) || (at >= 1022 && at <= 1026);
        // For 2000 units this keeps 1 to 64, 510 to 514, 1022 to 1026 and 1992 to 1999, 82 points
        // instead of 1999. Sizes 0 and 1 have no inner point and give an empty list.
        if (size <= 300 || at <= 64 || nearBuffer || at + 8 >= size) points.push_back(at);
    }
    return points;
}

// `Unit` is the input's unit and `Result` the vector of the converted units. The source path comes
// as a callable with the input already bound, the sink path as a plain function that is handed the
// input here.
template <class Unit, class Result, class Convert>
::testing::AssertionResult AlikeInEveryCutting(
    const std::vector<Unit>& input, const char* source, const char* sink, Convert throughSource,
    Result (*throughSink)(const ExternalEncoding&, const std::vector<Unit>&, Cutting),
    const ExternalEncoding& encoding) {
    // Chunks(0) is one range with everything in it, and a take of 0 accepts all that is offered.
    const Result whole = throughSource(Chunks(0), 0);
    std::vector<Cutting> cuttings;
    for (const std::size_t chunk : ChunkSizes())
        cuttings.push_back(Chunks(chunk));
    for (const std::size_t at : SplitPoints(input.size()))
        cuttings.push_back({at, 0});
    for (const Cutting& cutting : cuttings) {
        auto same = Same(whole, throughSource(cutting, 0), Label(source, cutting, 0));
        if (!same) return same;
        // Compared with the source's baseline and not with a whole-input sink run, so a sink that
        // is consistent but disagrees with the source fails too.
        same = Same(whole, throughSink(encoding, input, cutting), Label(sink, cutting, 0));
        if (!same) return same;
    }
    // One-unit ranges with a slow reader: the converter must keep converted units that were not
    // taken yet while its input arrives piecemeal.
    for (const std::size_t take : {std::size_t{1}, std::size_t{3}}) {
        auto same = Same(whole, throughSource(Chunks(1), take), Label(source, Chunks(1), take));
        if (!same) return same;
    }
    return ::testing::AssertionSuccess();
}

Units DecodeCut(const ExternalEncoding& encoding, const Bytes& bytes, Cutting cutting,
                std::size_t take) {
    // Declared before the converter that pulls from it, so it is destroyed after it.
    ChunkedSource<CharSource, unsigned char> input(bytes, cutting);
    InternalEncodingConverter converter(input, encoding, InternalEncoding::Unicode());
    return Drain<ky_wchar>(converter, take);
}

Units DecodeCutIntoSink(const ExternalEncoding& encoding, const Bytes& bytes, Cutting cutting) {
    CollectingSink<Char16Sink, ky_wchar> output;
    {
        // The inner scope ends the converter before `output` is read. Its destruction finishes the
        // conversion, so reading earlier could miss the units for an input that ends inside a
        // sequence.
        ExternalEncodingConverterSink converter(encoding, InternalEncoding::Unicode(), output);
        Feed(converter, bytes, cutting);
    }
    return output.units;
}

Bytes EncodeCut(const ExternalEncoding& encoding, const Units& units, Cutting cutting,
                std::size_t take) {
    ChunkedSource<Char16Source, ky_wchar> input(units, cutting);
    ExternalEncodingConverter converter(input, InternalEncoding::Unicode(), encoding);
    return Drain<unsigned char>(converter, take);
}

Bytes EncodeCutIntoSink(const ExternalEncoding& encoding, const Units& units, Cutting cutting) {
    CollectingSink<CharSink, unsigned char> output;
    {
        // Scoped for the same reason as in decoding: the last bytes may arrive only when the
        // converter is destroyed.
        InternalEncodingConverterSink converter(InternalEncoding::Unicode(), encoding, output);
        Feed(converter, units, cutting);
    }
    return output.units;
}

}  // namespace

const std::vector<std::size_t>& ChunkSizes() {
    // Small sizes cut inside multi-byte sequences; the others lie one below, at and one above 512
    // and 1024.
    static const std::vector<std::size_t> kSizes = {0,   1,   2,   3,    5,    7,
                                                    511, 512, 513, 1023, 1024, 1025};
    return kSizes;
}

Units DecodeThroughSource(const ExternalEncoding& encoding, const Bytes& bytes, std::size_t chunk,
                          std::size_t take) {
    return DecodeCut(encoding, bytes, Chunks(chunk), take);
}

Units DecodeThroughSink(const ExternalEncoding& encoding, const Bytes& bytes, std::size_t chunk) {
    return DecodeCutIntoSink(encoding, bytes, Chunks(chunk));
}

Bytes EncodeThroughSource(const ExternalEncoding& encoding, const Units& units, std::size_t chunk,
                          std::size_t take) {
    return EncodeCut(encoding, units, Chunks(chunk), take);
}

Bytes EncodeThroughSink(const ExternalEncoding& encoding, const Units& units, std::size_t chunk) {
    return EncodeCutIntoSink(encoding, units, Chunks(chunk));
}

::testing::AssertionResult DecodesAlikeInEveryChunking(const ExternalEncoding& encoding,
                                                       const Bytes& bytes) {
    // Captures by reference, which is enough because the callable is used only during the call
    // below.
    const auto throughSource = [&](Cutting cutting, std::size_t take) {
        return DecodeCut(encoding, bytes, cutting, take);
    };
    return AlikeInEveryCutting(bytes, "decoding source", "decoding sink", throughSource,
                               &DecodeCutIntoSink, encoding);
}

::testing::AssertionResult EncodesAlikeInEveryChunking(const ExternalEncoding& encoding,
                                                       const Units& units) {
    const auto throughSource = [&](Cutting cutting, std::size_t take) {
        return EncodeCut(encoding, units, cutting, take);
    };
    return AlikeInEveryCutting(units, "encoding source", "encoding sink", throughSource,
                               &EncodeCutIntoSink, encoding);
}

}  // namespace testing
}  // namespace varnel

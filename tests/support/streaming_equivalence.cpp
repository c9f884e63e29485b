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
namespace {

// A source over a vector that publishes at most `chunk` units per fill.
template <class Base, class Unit>
class ChunkedSource final : public Base {
  public:
    ChunkedSource(const std::vector<Unit>& units, std::size_t chunk)
        : next_(units.data()), end_(units.data() + units.size()), chunk_(chunk) {}

  protected:
    bool FillBuffer() override {
        if (next_ == end_) return false;
        const std::size_t left = static_cast<std::size_t>(end_ - next_);
        const std::size_t count = chunk_ == 0 ? left : std::min(chunk_, left);
        this->position_ = next_;
        this->limit_ = next_ + count;
        next_ += count;
        return true;
    }

  private:
    const Unit* next_;
    const Unit* end_;
    std::size_t chunk_;
};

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

template <class Unit, class Sink>
void Feed(Sink& sink, const std::vector<Unit>& units, std::size_t chunk) {
    const Unit* next = units.data();
    const Unit* const end = units.data() + units.size();
    while (next != end) {
        const std::size_t left = static_cast<std::size_t>(end - next);
        const std::size_t count = chunk == 0 ? left : std::min(chunk, left);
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
    const auto mismatch =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const std::size_t at = static_cast<std::size_t>(mismatch.first - expected.begin());
    const std::vector<Unit> wantTail(mismatch.first, expected.end());
    const std::vector<Unit> gotTail(mismatch.second, actual.end());
    return ::testing::AssertionFailure()
           << how << " differs from the whole-input result at unit " << at
           << "\n  whole: " << Describe(wantTail) << "\n    got: " << Describe(gotTail);
}

std::string Label(const char* path, std::size_t chunk, std::size_t take) {
    std::ostringstream text;
    text << path << " with ranges of " << (chunk == 0 ? std::string("all") : std::to_string(chunk))
         << " and reads of " << (take == 0 ? std::string("all") : std::to_string(take));
    return text.str();
}

}  // namespace

const std::vector<std::size_t>& ChunkSizes() {
    static const std::vector<std::size_t> kSizes = {0,   1,   2,   3,    5,    7,
                                                    511, 512, 513, 1023, 1024, 1025};
    return kSizes;
}

Units DecodeThroughSource(const ExternalEncoding& encoding, const Bytes& bytes, std::size_t chunk,
                          std::size_t take) {
    ChunkedSource<CharSource, unsigned char> input(bytes, chunk);
    InternalEncodingConverter converter(input, encoding, InternalEncoding::Unicode());
    return Drain<ky_wchar>(converter, take);
}

Units DecodeThroughSink(const ExternalEncoding& encoding, const Bytes& bytes, std::size_t chunk) {
    CollectingSink<Char16Sink, ky_wchar> output;
    {
        ExternalEncodingConverterSink converter(encoding, InternalEncoding::Unicode(), output);
        Feed(converter, bytes, chunk);
    }
    return output.units;
}

Bytes EncodeThroughSource(const ExternalEncoding& encoding, const Units& units, std::size_t chunk,
                          std::size_t take) {
    ChunkedSource<Char16Source, ky_wchar> input(units, chunk);
    ExternalEncodingConverter converter(input, InternalEncoding::Unicode(), encoding);
    return Drain<unsigned char>(converter, take);
}

Bytes EncodeThroughSink(const ExternalEncoding& encoding, const Units& units, std::size_t chunk) {
    CollectingSink<CharSink, unsigned char> output;
    {
        InternalEncodingConverterSink converter(InternalEncoding::Unicode(), encoding, output);
        Feed(converter, units, chunk);
    }
    return output.units;
}

::testing::AssertionResult DecodesAlikeInEveryChunking(const ExternalEncoding& encoding,
                                                       const Bytes& bytes) {
    const Units whole = DecodeThroughSource(encoding, bytes, 0);
    for (const std::size_t chunk : ChunkSizes()) {
        auto same = Same(whole, DecodeThroughSource(encoding, bytes, chunk),
                         Label("decoding source", chunk, 0));
        if (!same) return same;
        same = Same(whole, DecodeThroughSink(encoding, bytes, chunk),
                    Label("decoding sink", chunk, 0));
        if (!same) return same;
    }
    for (const std::size_t take : {std::size_t{1}, std::size_t{3}}) {
        auto same = Same(whole, DecodeThroughSource(encoding, bytes, 1, take),
                         Label("decoding source", 1, take));
        if (!same) return same;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EncodesAlikeInEveryChunking(const ExternalEncoding& encoding,
                                                       const Units& units) {
    const Bytes whole = EncodeThroughSource(encoding, units, 0);
    for (const std::size_t chunk : ChunkSizes()) {
        auto same = Same(whole, EncodeThroughSource(encoding, units, chunk),
                         Label("encoding source", chunk, 0));
        if (!same) return same;
        same = Same(whole, EncodeThroughSink(encoding, units, chunk),
                    Label("encoding sink", chunk, 0));
        if (!same) return same;
    }
    for (const std::size_t take : {std::size_t{1}, std::size_t{3}}) {
        auto same = Same(whole, EncodeThroughSource(encoding, units, 1, take),
                         Label("encoding source", 1, take));
        if (!same) return same;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing
}  // namespace varnel

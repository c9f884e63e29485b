// A converter reset for the next string converts it as a fresh one would, whatever the last
// string left behind (a sequence cut off, a shift state, a problem, a handler's exception),
// and ConvertBuffer agrees with the streaming converters.
#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/convert_buffer.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/string_sinks.h>

#include "reading.h"

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

const ExternalEncoding& UTF8() {
    return *ExternalEncoding::Lookup("UTF-8");
}

BufferCharSource SourceOver(const Bytes& text) {
    return BufferCharSource(text.data(), text.data() + text.size());
}
BufferChar16Source SourceOver(const Units& text) {
    return BufferChar16Source(text.data(), text.data() + text.size());
}

// Every text here is non-empty: an empty vector's null data() would read as zero-terminated.
template <class Converter, class OutUnit, class In, class From, class To>
std::vector<OutUnit> Fresh(const From& from, const To& to, const In& text) {
    auto input = SourceOver(text);
    Converter converter(input, from, to);
    return testing::ReadAll<OutUnit>(converter);
}

class Refusing final : public VarnelBehavior {
  public:
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem&) override {
        throw std::runtime_error("refused");
    }
    void HandleInternalToExternalConversionProblem(
        const InternalToExternalConversionProblem&) override {
        throw std::runtime_error("refused");
    }
};

// Converts each of `firsts` and then `second` on one converter, reset in between; the second
// string must come out as from a fresh converter. Each first string is also read under a
// behavior that throws at its first problem, abandoned there, and the converter reset.
template <class Converter, class OutUnit, class In, class From, class To>
::testing::AssertionResult ResetsLikeFresh(const From& from, const To& to,
                                           const std::vector<In>& firsts, const In& second) {
    const auto expected = Fresh<Converter, OutUnit>(from, to, second);
    auto input = SourceOver(firsts.front());
    Converter converter(input, from, to);
    Refusing refusing;
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        for (const bool refuse : {false, true}) {
            input = SourceOver(firsts[i]);
            converter.Reset();
            if (refuse) converter.SetBehavior(&refusing);
            try {
                testing::ReadAll<OutUnit>(converter);
            } catch (const std::runtime_error&) {
            }
            converter.SetBehavior(VarnelBehavior::GetDefaultBehavior());
            input = SourceOver(second);
            converter.Reset();
            if (testing::ReadAll<OutUnit>(converter) != expected) {
                return ::testing::AssertionFailure()
                       << "after first string " << i << (refuse ? " (refused)" : "");
            }
        }
    }
    return ::testing::AssertionSuccess();
}

Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> any(0, 255);
    const unsigned char specials[] = {0x1B, 0x0E, 0x0F, '~', '{', '}', '+', '-', '\\', '$', 'B'};
    Bytes bytes;
    for (std::size_t i = 0; i < size; ++i) {
        const int kind = pick(random);
        if (kind < 40) {
            bytes.push_back(static_cast<unsigned char>(0xA1 + any(random) % 94));
        } else if (kind < 70) {
            bytes.push_back(static_cast<unsigned char>(0x20 + any(random) % 95));
        } else if (kind < 80) {
            bytes.push_back(specials[any(random) % sizeof specials]);
        } else {
            bytes.push_back(static_cast<unsigned char>(any(random)));
        }
    }
    return bytes;
}

Units RandomUnits(std::mt19937& random, std::size_t size) {
    const ky_wchar starts[] = {0x20, 0xA0, 0x400, 0x3040, 0x4E00, 0xAC00, 0xD800, 0xFF00};
    std::uniform_int_distribution<int> any(0, 0xFFFF);
    Units units;
    for (std::size_t i = 0; i < size; ++i) {
        const int value = any(random);
        units.push_back(static_cast<ky_wchar>(starts[value % 8] + (value >> 3) % 96));
    }
    return units;
}

// First strings that end inside a sequence, an escape or a shifted run, or on a problem.
std::vector<Bytes> ByteFirsts() {
    std::mt19937 random(2001);
    const Bytes base = RandomBytes(random, 200);
    const Bytes ends[] = {{0xE3, 0x81},
                          {0x1B, '$'},
                          {0x1B, '$', 'B', 0x30},
                          {'~', '{', 0x30},
                          {0x8E},
                          {0xA4},
                          {'+', 'A'},
                          {'\\', 'u', '0'},
                          {0x0E, 0x30},
                          {0xFF},
                          {0xFE, 0xFF, 0x00}};
    std::vector<Bytes> firsts;
    for (const Bytes& end : ends) {
        Bytes text = base;
        text.insert(text.end(), end.begin(), end.end());
        firsts.push_back(text);
    }
    return firsts;
}

std::vector<Units> UnitFirsts() {
    std::mt19937 random(2002);
    const Units base = RandomUnits(random, 200);
    const ky_wchar ends[] = {0x4E00, 0xD800, 0xFFFF, 0xAC00, 0x3042, 0xFF71, 0x00E9, 'A'};
    std::vector<Units> firsts;
    for (const ky_wchar end : ends) {
        Units text = base;
        text.push_back(end);
        firsts.push_back(text);
    }
    return firsts;
}

TEST(ConverterReset, NextStringConvertsAsOnAFreshConverter) {
    std::mt19937 random(2003);
    const std::vector<Bytes> byteFirsts = ByteFirsts();
    const std::vector<Units> unitFirsts = UnitFirsts();
    Bytes bytes = {'a', 'b', 0xA4, 0xA2, 'c', '\n'};
    const Bytes more = RandomBytes(random, 300);
    bytes.insert(bytes.end(), more.begin(), more.end());
    Units units = {'a', 0x4E01, 'b', 0x00E9, '\n'};
    const Units moreUnits = RandomUnits(random, 300);
    units.insert(units.end(), moreUnits.begin(), moreUnits.end());
    const InternalEncoding& unicode = InternalEncoding::Unicode();

    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
        SCOPED_TRACE(encoding.Name());
        if (encoding.IsValidForInput()) {
            EXPECT_TRUE((ResetsLikeFresh<InternalEncodingConverter, ky_wchar>(encoding, unicode,
                                                                              byteFirsts, bytes)));
            EXPECT_TRUE((ResetsLikeFresh<ExternalEncodingConverter, unsigned char>(
                encoding, UTF8(), byteFirsts, bytes)));
        }
        if (encoding.IsValidForOutput()) {
            EXPECT_TRUE((ResetsLikeFresh<ExternalEncodingConverter, unsigned char>(
                unicode, encoding, unitFirsts, units)));
            // Two coders of the encoding in one chain.
            if (encoding.IsValidForInput()) {
                EXPECT_TRUE((ResetsLikeFresh<ExternalEncodingConverter, unsigned char>(
                    encoding, encoding, byteFirsts, bytes)));
            }
            const ExternalEncoding& next =
                *ExternalEncoding::Lookup((i + 1) % ExternalEncoding::Count());
            if (next.IsValidForInput()) {
                SCOPED_TRACE(next.Name());
                EXPECT_TRUE((ResetsLikeFresh<ExternalEncodingConverter, unsigned char>(
                    next, encoding, byteFirsts, bytes)));
            }
        }
    }
}

// A sink converter starts afresh after Finish: the second string's output is what a fresh
// sink writes for it.
template <class Sink, class Output, class In, class From, class To>
::testing::AssertionResult FinishesLikeFresh(const From& from, const To& to,
                                             const std::vector<In>& firsts, const In& second) {
    Output fresh;
    {
        Sink sink(from, to, fresh);
        sink.Put(second.data(), second.data() + second.size());
        sink.Finish();
    }
    Output output;
    Sink sink(from, to, output);
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        sink.Put(firsts[i].data(), firsts[i].data() + firsts[i].size());
        sink.Finish();
        const auto before = static_cast<std::size_t>(output.size());
        sink.Put(second.data(), second.data() + second.size());
        sink.Finish();
        const auto after = static_cast<std::size_t>(output.size());
        if (after - before != static_cast<std::size_t>(fresh.size()) ||
            !std::equal(output.data() + before, output.data() + after, fresh.data())) {
            return ::testing::AssertionFailure() << "after first string " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ConverterSinkFinish, NextStringConvertsAsOnAFreshSink) {
    std::mt19937 random(2005);
    const std::vector<Bytes> byteFirsts = ByteFirsts();
    const std::vector<Units> unitFirsts = UnitFirsts();
    const Bytes bytes = RandomBytes(random, 300);
    const Units units = RandomUnits(random, 300);
    const InternalEncoding& unicode = InternalEncoding::Unicode();
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
        SCOPED_TRACE(encoding.Name());
        if (encoding.IsValidForInput()) {
            EXPECT_TRUE((FinishesLikeFresh<ExternalEncodingConverterSink, StringChar16Sink>(
                encoding, unicode, byteFirsts, bytes)));
        }
        if (encoding.IsValidForOutput()) {
            EXPECT_TRUE((FinishesLikeFresh<InternalEncodingConverterSink, StringCharSink>(
                unicode, encoding, unitFirsts, units)));
        }
    }
}

// Notes whether the default handlers were asked to solve a problem.
class Noting final : public VarnelBehavior {
  public:
    bool met = false;
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        met = true;
        VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
    }
    void HandleInternalToExternalConversionProblem(
        const InternalToExternalConversionProblem& problem) override {
        met = true;
        VarnelBehavior::HandleInternalToExternalConversionProblem(problem);
    }
};

template <class Converter, class OutUnit, class In, class From, class To>
std::vector<OutUnit> Streamed(const From& from, const To& to, const In& text, bool& problem) {
    auto input = SourceOver(text);
    Converter converter(input, from, to);
    Noting noting;
    converter.SetBehavior(&noting);
    auto result = testing::ReadAll<OutUnit>(converter);
    problem = noting.met;
    return result;
}

// ConvertBuffer into room for all of the output, and into too little room.
template <class Converter, class OutUnit, class In, class From, class To>
::testing::AssertionResult ConvertsAsStreamed(const From& from, const To& to, const In& text) {
    bool problem = false;
    const auto expected = Streamed<Converter, OutUnit>(from, to, text, problem);
    std::vector<OutUnit> out(expected.size() + 8);
    const BufferConversion whole =
        ConvertBuffer(from, to, text.data(), text.size(), out.data(), out.size());
    out.resize(whole.written);
    if (out != expected || !whole.Complete() || whole.problem != problem) {
        return ::testing::AssertionFailure() << "whole: " << whole.written << " of "
                                             << expected.size() << ", problem " << whole.problem;
    }
    if (expected.empty()) return ::testing::AssertionSuccess();
    std::vector<OutUnit> small(expected.size() / 2);
    const BufferConversion cut =
        ConvertBuffer(from, to, text.data(), text.size(), small.data(), small.size());
    if (cut.Complete() || cut.needed != expected.size() || cut.written > small.size() ||
        !std::equal(small.begin(), small.begin() + cut.written, expected.begin())) {
        return ::testing::AssertionFailure()
               << "cut: " << cut.written << " needed " << cut.needed << " of " << expected.size();
    }
    return ::testing::AssertionSuccess();
}

TEST(ConvertBuffer, AgreesWithTheStreamingConverters) {
    std::mt19937 random(2004);
    std::uniform_int_distribution<std::size_t> length(1, 700);
    const InternalEncoding& unicode = InternalEncoding::Unicode();
    for (int round = 0; round < 3; ++round) {
        for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
            const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
            SCOPED_TRACE(encoding.Name());
            if (encoding.IsValidForInput()) {
                const Bytes bytes = RandomBytes(random, length(random));
                EXPECT_TRUE((ConvertsAsStreamed<InternalEncodingConverter, ky_wchar>(
                    encoding, unicode, bytes)));
                EXPECT_TRUE((ConvertsAsStreamed<ExternalEncodingConverter, unsigned char>(
                    encoding, UTF8(), bytes)));
                EXPECT_TRUE((ConvertsAsStreamed<ExternalEncodingConverter, unsigned char>(
                    encoding, encoding, bytes)));
            }
            if (encoding.IsValidForOutput()) {
                const Units units = RandomUnits(random, length(random));
                EXPECT_TRUE((ConvertsAsStreamed<ExternalEncodingConverter, unsigned char>(
                    unicode, encoding, units)));
            }
        }
    }
}

TEST(ConvertBuffer, EmptyInputWritesNothing) {
    unsigned char out[4] = {};
    const BufferConversion result = ConvertBuffer(UTF8(), UTF8(), nullptr, 0, out, sizeof out);
    EXPECT_EQ(result.written, 0u);
    EXPECT_TRUE(result.Complete());
    EXPECT_FALSE(result.problem);
    ky_wchar units[4] = {};
    EXPECT_EQ(ConvertBuffer(UTF8(), InternalEncoding::Unicode(), nullptr, 0, units, 4).needed, 0u);
}

// A default behavior whose handler converts again on the same pair, from inside the
// conversion, and then replaces as usual.
class Reentering final : public VarnelBehavior {
  public:
    BufferConversion inner;
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        const unsigned char text[] = {'o', 'k', 0xC3, 0xA9};
        inner = ConvertBuffer(UTF8(), InternalEncoding::Unicode(), text, sizeof text, units,
                              sizeof units / sizeof units[0]);
        VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
    }
    ky_wchar units[8] = {};
};

TEST(ConvertBuffer, HandlersMayConvertAndThrow) {
    const unsigned char bad[] = {'a', 0xFF, 'b', 0xE3, 0x81};
    const Units replaced = {'a', 0xFFFD, 'b', 0xFFFD};
    Units out(16);

    Reentering reentering;
    VarnelBehavior* const was = VarnelBehavior::SetDefaultBehavior(reentering);
    BufferConversion result =
        ConvertBuffer(UTF8(), InternalEncoding::Unicode(), bad, sizeof bad, out.data(), out.size());
    EXPECT_EQ(Units(out.begin(), out.begin() + result.written), replaced);
    EXPECT_TRUE(result.problem);
    EXPECT_EQ(reentering.inner.written, 3u);
    EXPECT_EQ(Units(reentering.units, reentering.units + 3), (Units{'o', 'k', 0xE9}));

    Refusing refusing;
    VarnelBehavior::SetDefaultBehavior(refusing);
    EXPECT_THROW(
        ConvertBuffer(UTF8(), InternalEncoding::Unicode(), bad, sizeof bad, out.data(), out.size()),
        std::runtime_error);
    VarnelBehavior::SetDefaultBehavior(was);

    // The converter the refused call left behind starts the next string afresh.
    result =
        ConvertBuffer(UTF8(), InternalEncoding::Unicode(), bad, sizeof bad, out.data(), out.size());
    EXPECT_EQ(Units(out.begin(), out.begin() + result.written), replaced);
    const unsigned char good[] = {'x', 'y'};
    result = ConvertBuffer(UTF8(), InternalEncoding::Unicode(), good, sizeof good, out.data(),
                           out.size());
    EXPECT_EQ(Units(out.begin(), out.begin() + result.written), (Units{'x', 'y'}));
    EXPECT_FALSE(result.problem);
}

}  // namespace
}  // namespace varnel

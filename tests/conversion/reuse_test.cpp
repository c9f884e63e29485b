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

// The two overloads let the templates below write `auto input = SourceOver(text)` for either
// direction: `Bytes` picks a byte source, `Units` a 16-bit one.
BufferCharSource SourceOver(const Bytes& text) {
    return BufferCharSource(text.data(), text.data() + text.size());
}
BufferChar16Source SourceOver(const Units& text) {
    return BufferChar16Source(text.data(), text.data() + text.size());
}

// Every text here is non-empty: an empty vector's null data() would read as zero-terminated.
template <class Converter, class OutUnit, class In, class From, class To>
std::vector<OutUnit> Fresh(const From& from, const To& to, const In& text) {
    // `input` is a named local because the converter reads from it for as long as `ReadAll` runs.
    // Both are built for this one string, so nothing from an earlier string can affect the result.
    auto input = SourceOver(text);
    Converter converter(input, from, to);
    return testing::ReadAll<OutUnit>(converter);
}

// Both directions are overridden, so the first problem in either the decoding or the encoding
// stage throws out of `ReadAll` and leaves the converter in the middle of its string.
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
    // Computed under the default behavior, which is why that behavior is put back on the converter
    // before `second` is read.
    const auto expected = Fresh<Converter, OutUnit>(from, to, second);
    // `firsts` must not be empty. The converter stays tied to this `input` object, so assigning to
    // it below supplies the next text without building a new converter.
    auto input = SourceOver(firsts.front());
    Converter converter(input, from, to);
    Refusing refusing;
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        // Each first string is read plainly, then refused, all on the same converter. With the 11
        // strings of `ByteFirsts` that makes 22 rounds, so state leaking from any round can still
        // show in a later one.
        for (const bool refuse : {false, true}) {
            input = SourceOver(firsts[i]);
            converter.Reset();
            if (refuse) converter.SetBehavior(&refusing);
            try {
                // The output is dropped; the read only serves to leave state behind. Under
                // `refusing` it stops at the first problem, or runs to the end if the string has
                // none.
                testing::ReadAll<OutUnit>(converter);
            } catch (const std::runtime_error&) {
            }
            // Without this, a problem in `second` itself would throw here, outside the `try`,
            // instead of being replaced as it was in `expected`.
            converter.SetBehavior(VarnelBehavior::GetDefaultBehavior());
            // The new text is in place before `Reset`, so the converter starts its new string on a
            // source that is already at its first unit.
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

// Weighted so that multi-byte sequences, plain text and state changes all turn up often: 40% of
// the bytes are 0xA1 to 0xFE, 30% printable ASCII, 10% from `specials`, and 20% any value at all.
Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> any(0, 255);
    // Bytes that start or belong to escape sequences and shifts in stateful encodings. Uniform
    // bytes would form such sequences too rarely to exercise them.
    const unsigned char specials[] = {0x1B, 0x0E, 0x0F, '~', '{', '}', '+', '-', '\\', '$', 'B'};
    Bytes bytes;
    for (std::size_t i = 0; i < size; ++i) {
        const int kind = pick(random);
        if (kind < 40) {
            bytes.push_back(static_cast<unsigned char>(0xA1 + any(random) % 94));
        } else if (kind < 70) {
            bytes.push_back(static_cast<unsigned char>(0x20 + any(random) % 95));
        } else if (kind < 80) {
            // `sizeof` gives the element count here only because the elements are single bytes.
            bytes.push_back(specials[any(random) % sizeof specials]);
        } else {
            bytes.push_back(static_cast<unsigned char>(any(random)));
        }
    }
    return bytes;
}

// Picks from eight blocks of 96 units. No start lies in the low surrogate range and 0xD800 reaches
// only 0xD85F, so each surrogate produced is unpaired and is a problem for the encoder.
Units RandomUnits(std::mt19937& random, std::size_t size) {
    const ky_wchar starts[] = {0x20, 0xA0, 0x400, 0x3040, 0x4E00, 0xAC00, 0xD800, 0xFF00};
    std::uniform_int_distribution<int> any(0, 0xFFFF);
    Units units;
    for (std::size_t i = 0; i < size; ++i) {
        const int value = any(random);
        // The low three bits choose the block and the bits above them the offset, so the two don't
        // depend on each other. For 4660, 4660 % 8 = 4 picks 0x4E00 and 582 % 96 = 6 gives 0x4E06.
        units.push_back(static_cast<ky_wchar>(starts[value % 8] + (value >> 3) % 96));
    }
    return units;
}

// First strings that end inside a sequence, an escape or a shifted run, or on a problem.
std::vector<Bytes> ByteFirsts() {
    // A fixed seed makes every run of a build use the same strings. The standard fixes the
    // engine's sequence but not the distributions' mapping, so another standard library may give
    // different ones.
    std::mt19937 random(2001);
    const Bytes base = RandomBytes(random, 200);
    // What an ending leaves pending depends on the encoding that reads it. 0xE3 0x81, for one, is
    // a UTF-8 sequence that lacks its third byte, but may be a whole character or an error
    // elsewhere.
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
        // All strings share the same 200 bytes and differ only in their last one to four, so a
        // failing index points at the ending.
        Bytes text = base;
        text.insert(text.end(), end.begin(), end.end());
        firsts.push_back(text);
    }
    return firsts;
}

std::vector<Units> UnitFirsts() {
    std::mt19937 random(2002);
    const Units base = RandomUnits(random, 200);
    // Only the last unit varies. 0xD800 leaves half a surrogate pair waiting, and a character
    // outside ASCII can leave a stateful encoder in a shifted run that it still has to close.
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
    // Begins with plain letters so that a leftover shift state shows at once: a decoder still in a
    // two-byte run would take 'a' and 'b' together as one character.
    Bytes bytes = {'a', 'b', 0xA4, 0xA2, 'c', '\n'};
    const Bytes more = RandomBytes(random, 300);
    bytes.insert(bytes.end(), more.begin(), more.end());
    // Mixes ASCII with wider characters early on, so an encoder that wrongly believes it is still
    // shifted would leave out or add an escape near the start.
    Units units = {'a', 0x4E01, 'b', 0x00E9, '\n'};
    const Units moreUnits = RandomUnits(random, 300);
    units.insert(units.end(), moreUnits.begin(), moreUnits.end());
    const InternalEncoding& unicode = InternalEncoding::Unicode();

    // Walks the library's whole table by index, so a newly registered encoding is covered without
    // touching this test.
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
        SCOPED_TRACE(encoding.Name());
        // An encoding may work in one direction only, so each side is checked before a converter
        // is built on it.
        if (encoding.IsValidForInput()) {
            // The extra parentheses are needed: the preprocessor would otherwise split the macro
            // argument at the commas between the template arguments.
            EXPECT_TRUE((ResetsLikeFresh<InternalEncodingConverter, ky_wchar>(encoding, unicode,
                                                                              byteFirsts, bytes)));
            // Same decoder, but now with an encoder behind it in the chain, so the reset has to
            // reach both stages.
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
            // Pairs each encoding with its neighbor to get chains of two different coders without
            // trying every pair. The remainder wraps the last index round to 0.
            const ExternalEncoding& next =
                *ExternalEncoding::Lookup((i + 1) % ExternalEncoding::Count());
            if (next.IsValidForInput()) {
                // Adds a second name to the failure message, since the outer trace names only the
                // output encoding here.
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
    // The reference output: `second` alone through a sink that has seen nothing else.
    Output fresh;
    {
        Sink sink(from, to, fresh);
        sink.Put(second.data(), second.data() + second.size());
        sink.Finish();
    }
    // One sink and one output serve all the rounds, so the output keeps growing and only the
    // stretch written for `second` can be compared.
    Output output;
    Sink sink(from, to, output);
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        sink.Put(firsts[i].data(), firsts[i].data() + firsts[i].size());
        sink.Finish();
        // Taken after `Finish`, since finishing may still write something for a sequence the first
        // string left open. Measured earlier, that tail would be counted as part of the second
        // string.
        const auto before = static_cast<std::size_t>(output.size());
        sink.Put(second.data(), second.data() + second.size());
        sink.Finish();
        const auto after = static_cast<std::size_t>(output.size());
        // The lengths are compared first because `std::equal` reads as many units from `fresh` as
        // the stretch holds. With `before` 210 and `after` 520, `fresh` must hold exactly 310.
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
            // Sink converters are named for what they accept, source converters for what they
            // deliver: this one takes bytes, while `ExternalEncodingConverter` hands them out.
            EXPECT_TRUE((FinishesLikeFresh<ExternalEncodingConverterSink, StringChar16Sink>(
                encoding, unicode, byteFirsts, bytes)));
        }
        if (encoding.IsValidForOutput()) {
            EXPECT_TRUE((FinishesLikeFresh<InternalEncodingConverterSink, StringCharSink>(
                unicode, encoding, unitFirsts, units)));
        }
    }
}

// How the default behavior answers problems while ConvertBuffer is held to the streams: the
// built-in answers (which the coders may give in place), the same with strict UTF-8 or with a
// substitute of the caller's, and handlers of a caller's own that insert text or throw.
enum class Handling { kBuiltIn, kStrictUTF8, kOwnSubstitute, kInserting, kRefusing };

// Used for the streaming side and for the default behavior alike, so that both conversions being
// compared run under the same settings.
void Configure(VarnelBehavior& behavior, Handling handling) {
    behavior.SetStrictUTF8(handling == Handling::kStrictUTF8);
    if (handling == Handling::kOwnSubstitute) behavior.SetExternalSubstitute("#?");
}

// A behavior of a caller's own, answering as `Handling` says and noting whether it was asked.
// Being a subclass, it always gets the problem records.
class Watching final : public VarnelBehavior {
  public:
    explicit Watching(Handling handling) : handling_(handling) { Configure(*this, handling); }
    // Set at the first problem and not cleared again, so a reading is only meaningful when the
    // object serves a single conversion, as in `Streamed`.
    bool met = false;

    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        // Noted before the throw, so a refused problem still counts as met.
        met = true;
        if (handling_ == Handling::kRefusing) throw std::runtime_error("refused");
        // The three handlings without an answer of their own go to the base class, which applies
        // the strictness or substitute set by `Configure`.
        if (handling_ != Handling::kInserting) {
            VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
            return;
        }
        // The snowman is missing from many byte encodings. When the output is bytes, the inserted
        // mark can therefore be a problem for the encoding stage in turn, which the handler below
        // answers.
        static const ky_wchar kMark[] = {'[', 0x2603, ']'};
        problem.InsertOutput(kMark, kMark + 3);
    }
    void HandleInternalToExternalConversionProblem(
        const InternalToExternalConversionProblem& problem) override {
        met = true;
        if (handling_ == Handling::kRefusing) throw std::runtime_error("refused");
        if (handling_ != Handling::kInserting) {
            VarnelBehavior::HandleInternalToExternalConversionProblem(problem);
            return;
        }
        problem.InsertOutput("<?>");
    }

  private:
    Handling handling_;
};

// What a conversion gave: its output, whether a problem was met, whether a handler threw.
template <class OutUnit>
struct Outcome {
    // Stays empty when a handler threw: the exception leaves `ReadAll` before it returns, and the
    // part already read is lost.
    std::vector<OutUnit> output;
    bool problem = false;
    bool threw = false;
};

template <class Converter, class OutUnit, class In, class From, class To>
Outcome<OutUnit> Streamed(const From& from, const To& to, const In& text, Handling handling) {
    auto input = SourceOver(text);
    Converter converter(input, from, to);
    Watching watching(handling);
    // Set on the converter itself, so the default behavior shared by other conversions is left
    // alone.
    converter.SetBehavior(&watching);
    Outcome<OutUnit> outcome;
    try {
        outcome.output = testing::ReadAll<OutUnit>(converter);
    } catch (const std::runtime_error&) {
        outcome.threw = true;
    }
    outcome.problem = watching.met;
    return outcome;
}

// Installs, for its lifetime, the default behavior that `handling` names: the built-in class
// itself for the built-in answers, so that ConvertBuffer may take its fast paths.
class DefaultHandling {
  public:
    // Both behaviors are built every time, but only one is installed.
    explicit DefaultHandling(Handling handling) : watching_(handling) {
        Configure(builtIn_, handling);
        // Only these two need overridden handlers. The other three are a matter of settings, which
        // a plain `VarnelBehavior` can carry.
        const bool own = handling == Handling::kInserting || handling == Handling::kRefusing;
        was_ = VarnelBehavior::SetDefaultBehavior(own ? static_cast<VarnelBehavior&>(watching_)
                                                      : builtIn_);
    }
    // A copy would put the old default back a second time, possibly while another one is meant to
    // be in force.
    DefaultHandling(const DefaultHandling&) = delete;
    DefaultHandling& operator=(const DefaultHandling&) = delete;
    // Runs on every way out of the scope, early returns included, and while the members still
    // exist, so the default does not go on pointing at a destroyed behavior. Nested instances must
    // end in reverse order.
    ~DefaultHandling() { VarnelBehavior::SetDefaultBehavior(was_); }

  private:
    VarnelBehavior builtIn_;
    Watching watching_;
    VarnelBehavior* was_;
};

// ConvertBuffer into room for all of the output and into too little room; for short output,
// into every room from none to more than enough, where a conversion must be complete exactly
// when everything fits and must never cut into what it wrote.
template <class Converter, class OutUnit, class In, class From, class To>
::testing::AssertionResult ConvertsAsStreamed(const From& from, const To& to, const In& text,
                                              Handling handling) {
    // `ConvertBuffer` takes no behavior argument, so its handling has to come from the default
    // installed on the next line, while the streamed run gets its own through the converter.
    const auto expected = Streamed<Converter, OutUnit>(from, to, text, handling);
    const DefaultHandling installed(handling);
    // The slack of 8 lets an overlong result show up as a wrong `written`, and gives
    // `ConvertBuffer` a non-null buffer even when no output is expected.
    std::vector<OutUnit> out(expected.output.size() + 8);
    BufferConversion whole;
    bool threw = false;
    try {
        whole = ConvertBuffer(from, to, text.data(), text.size(), out.data(), out.size());
    } catch (const std::runtime_error&) {
        threw = true;
    }
    if (threw != expected.threw)
        return ::testing::AssertionFailure()
               << "threw " << threw << ", streamed " << expected.threw;
    // Once both have thrown there is no output to compare, and trying smaller rooms would only
    // throw again.
    if (threw) return ::testing::AssertionSuccess();
    out.resize(whole.written);
    if (out != expected.output || !whole.Complete() || whole.problem != expected.problem) {
        return ::testing::AssertionFailure()
               << "whole: " << whole.written << " of " << expected.output.size() << ", problem "
               << whole.problem;
    }
    const std::size_t size = expected.output.size();
    // Up to 48 units, every room from 0 to `size` + 2 is tried; beyond that, only half the size.
    // For size 5 that is rooms 0 to 7, for size 100 just room 50, which keeps the long texts
    // cheap.
    const std::size_t largest = size <= 48 ? size + 2 : 0;
    for (std::size_t room = size <= 48 ? 0 : size / 2; room <= std::max(largest, size / 2);
         ++room) {
        // One more than the room, so that `data()` is not null when the room is 0.
        std::vector<OutUnit> small(room + 1);
        const BufferConversion cut =
            ConvertBuffer(from, to, text.data(), text.size(), small.data(), room);
        // `needed` must be the full size whatever the room. `written` may fall short of the room,
        // since a character that does not fit whole is left out: é takes two UTF-8 bytes, so room
        // 1 gets none of it. The bound on `written` comes before `std::equal`, which relies on it.
        if (cut.Complete() != (room >= size) || cut.needed != size || cut.written > room ||
            !std::equal(small.begin(), small.begin() + cut.written, expected.output.begin())) {
            return ::testing::AssertionFailure() << "room " << room << ": " << cut.written
                                                 << " needed " << cut.needed << " of " << size;
        }
    }
    return ::testing::AssertionSuccess();
}

// Random bytes (mostly broken), bytes that are valid in `encoding` (random text written in
// it), short and long, so that the direct paths, their problems and their fallbacks are met.
std::vector<Bytes> ByteTexts(std::mt19937& random, const ExternalEncoding& encoding) {
    // Starts at 1 to keep the texts non-empty, as `SourceOver` needs.
    std::uniform_int_distribution<std::size_t> length(1, 700);
    std::vector<Bytes> texts = {RandomBytes(random, length(random)), RandomBytes(random, 9)};
    // Valid text is made by encoding, so an encoding that can't write gets only the two random
    // strings.
    if (!encoding.IsValidForOutput()) return texts;
    // The short text is there for the check of every room, the long one for input that spans more
    // than a small buffer.
    for (const std::size_t size : {std::size_t{5}, length(random)}) {
        // Units the encoding lacks don't spoil the text: the default behavior puts its substitutes
        // in their place.
        const Units units = RandomUnits(random, size);
        auto input = SourceOver(units);
        ExternalEncodingConverter converter(input, InternalEncoding::Unicode(), encoding);
        Bytes valid = testing::ReadAll<unsigned char>(converter);
        if (!valid.empty()) texts.push_back(valid);
    }
    return texts;
}

// Units that every encoding can write, then any units.
std::vector<Units> UnitTexts(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> length(1, 700);
    // The elements of a braced list are evaluated in order, so the random draws always happen in
    // the same sequence. The second text needs parentheses: braces would make a vector of two
    // units instead of a run of 'a'.
    return {{'S', 'h', 'o', 'r', 't', '\n'},
            Units(length(random), 'a'),
            RandomUnits(random, 9),
            RandomUnits(random, length(random))};
}

TEST(ConvertBuffer, AgreesWithTheStreamingConverters) {
    // One generator runs through the whole table, so the texts for an encoding depend on those
    // before it. Adding or moving an encoding changes the random texts of the ones that follow.
    std::mt19937 random(2004);
    const InternalEncoding& unicode = InternalEncoding::Unicode();
    const Handling handlings[] = {Handling::kBuiltIn, Handling::kStrictUTF8,
                                  Handling::kOwnSubstitute, Handling::kInserting,
                                  Handling::kRefusing};
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
        SCOPED_TRACE(encoding.Name());
        // Made once per encoding, before any handling is installed, so all five handlings are
        // compared on the same texts. An unsupported direction gives an empty list and its loop
        // does nothing.
        const std::vector<Bytes> byteTexts =
            encoding.IsValidForInput() ? ByteTexts(random, encoding) : std::vector<Bytes>{};
        const std::vector<Units> unitTexts =
            encoding.IsValidForOutput() ? UnitTexts(random) : std::vector<Units>{};
        for (const Handling handling : handlings) {
            // The trace shows the enumerator's position, from 0 for the built-in answers to 4 for
            // refusing.
            SCOPED_TRACE(static_cast<int>(handling));
            for (const Bytes& bytes : byteTexts) {
                EXPECT_TRUE((ConvertsAsStreamed<InternalEncodingConverter, ky_wchar>(
                    encoding, unicode, bytes, handling)));
                EXPECT_TRUE((ConvertsAsStreamed<ExternalEncodingConverter, unsigned char>(
                    encoding, UTF8(), bytes, handling)));
                EXPECT_TRUE((ConvertsAsStreamed<ExternalEncodingConverter, unsigned char>(
                    encoding, encoding, bytes, handling)));
            }
            for (const Units& units : unitTexts) {
                EXPECT_TRUE((ConvertsAsStreamed<ExternalEncodingConverter, unsigned char>(
                    unicode, encoding, units, handling)));
            }
        }
    }
}

TEST(ConvertBuffer, EmptyInputWritesNothing) {
    unsigned char out[4] = {};
    // A null pointer is passed on purpose: with length 0 there is nothing to read through it.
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
    // Holds the latest inner result only, as each problem of the outer conversion overwrites it.
    BufferConversion inner;
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        // Must be valid UTF-8: a problem in here would call this handler again, without end. The
        // four bytes give three units, since 0xC3 0xA9 is é.
        const unsigned char text[] = {'o', 'k', 0xC3, 0xA9};
        inner = ConvertBuffer(UTF8(), InternalEncoding::Unicode(), text, sizeof text, units,
                              sizeof units / sizeof units[0]);
        // Runs after the inner conversion, so the outer one still has to accept its replacement
        // once the same pair has been used in between.
        VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
    }
    ky_wchar units[8] = {};
};

TEST(ConvertBuffer, HandlersMayConvertAndThrow) {
    // Two problems: 0xFF, which can't occur in UTF-8, and a three-byte sequence cut off by the
    // end. The cut-off pair counts as one problem and gives a single U+FFFD.
    const unsigned char bad[] = {'a', 0xFF, 'b', 0xE3, 0x81};
    const Units replaced = {'a', 0xFFFD, 'b', 0xFFFD};
    // Shared by all the calls below and not cleared, so only the first `written` units belong to
    // the latest result.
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
    // The previous default returned here is `reentering`, so it is ignored; `was` still holds the
    // one to put back.
    VarnelBehavior::SetDefaultBehavior(refusing);
    EXPECT_THROW(
        ConvertBuffer(UTF8(), InternalEncoding::Unicode(), bad, sizeof bad, out.data(), out.size()),
        std::runtime_error);
    // Both behaviors are locals, so the old default must return before they go out of scope. The
    // checks above use EXPECT, which lets the test reach this line even when one fails.
    VarnelBehavior::SetDefaultBehavior(was);

    // The converter the refused call left behind starts the next string afresh.
    result =
        ConvertBuffer(UTF8(), InternalEncoding::Unicode(), bad, sizeof bad, out.data(), out.size());
    EXPECT_EQ(Units(out.begin(), out.begin() + result.written), replaced);
    const unsigned char good[] = {'x', 'y'};
    result = ConvertBuffer(UTF8(), InternalEncoding::Unicode(), good, sizeof good, out.data(),
                           out.size());
    EXPECT_EQ(Units(out.begin(), out.begin() + result.written), (Units{'x', 'y'}));
    // The flag belongs to a single call: the problem met in the conversion just before must not
    // carry over to this one.
    EXPECT_FALSE(result.problem);
}

}  // namespace
}  // namespace varnel

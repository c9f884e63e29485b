// Conversions running on several threads at once. Encodings, their tables and the registry are
// shared and read-only once the library is attached; each thread owns its own streams. Under
// ThreadSanitizer (a CI leg) any write to shared state on these paths is reported.
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/convert_buffer.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/strings/ky_string.h>
#include <varnel/strings/ky_wstring.h>

#include "reading.h"
#include "support/chunked_sources.h"

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

using testing::ReadAll;

// Every byte value among runs of ASCII, long enough to cross the converters' buffers.
Bytes MixedInput() {
    // Each round adds 256 byte values and, after the 16 of them divisible by 16, the five bytes of
    // "text ", so 336 bytes a round and 4032 in all. The insertion also splits the high bytes:
    // 0x80 is followed by 't', not by 0x81.
    Bytes bytes;
    for (int round = 0; round < 12; ++round) {
        for (int b = 0; b < 256; ++b) {
            bytes.push_back(static_cast<unsigned char>(b));
            if (b % 16 == 0) bytes.insert(bytes.end(), {'t', 'e', 'x', 't', ' '});
        }
    }
    return bytes;
}

struct Result {
    Units decoded;
    Bytes encoded;
    // Both directions count, so a thread that decodes correctly but encodes differently still
    // fails.
    bool operator==(const Result& other) const {
        return decoded == other.decoded && encoded == other.encoded;
    }
};

// Decodes `input` with the encoding, then encodes what came out back into it.
Result RoundTrip(const ExternalEncoding& encoding, const Bytes& input) {
    Result result;
    // An encoding that cannot decode leaves `decoded` empty, and the encoder below then reads an
    // empty source. One that cannot encode leaves `encoded` empty. Either way the encoding still
    // yields a result, which keeps the indexes aligned.
    if (encoding.IsValidForInput()) {
        // Ranges of 700 bytes cut the 4032-byte input into five full ones and a last one of 532,
        // so characters and shifted runs can straddle a cut.
        testing::ChunkedCharSource bytes(input, 700);
        InternalEncodingConverter decoder(bytes, encoding, InternalEncoding::Unicode());
        result.decoded = ReadAll<ky_wchar>(decoder);
    }
    if (encoding.IsValidForOutput()) {
        testing::ChunkedChar16Source units(result.decoded, 333);
        ExternalEncodingConverter encoder(units, InternalEncoding::Unicode(), encoding);
        result.encoded = ReadAll<unsigned char>(encoder);
    }
    return result;
}

std::vector<Result> ConvertWithEveryEncoding(const Bytes& input) {
    std::vector<Result> results;
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const ExternalEncoding& encoding = *ExternalEncoding::Lookup(i);
        // Looking the encoding up by name as well makes every thread search the registry both ways
        // while the others do the same.
        EXPECT_EQ(ExternalEncoding::Lookup(encoding.Name()), &encoding);
        results.push_back(RoundTrip(encoding, input));
    }
    return results;
}

TEST(ConcurrentConversion, EveryEncodingGivesTheSameResultOnEightThreadsAtOnce) {
    const Bytes input = MixedInput();
    const std::vector<Result> expected = ConvertWithEveryEncoding(input);
    // Guards against a nearly empty registry, with which the comparisons below would pass without
    // testing much.
    ASSERT_GT(expected.size(), 10u);

    constexpr int kThreads = 8;
    // A start gate: each thread counts itself in and spins until the count is zero, so that the
    // conversions overlap. The count must equal the number of threads started, or the spin never
    // ends.
    std::atomic<int> waiting{kThreads};
    // Sized before any thread starts, so each thread assigns only its own element and the vector
    // never reallocates under them.
    std::vector<std::vector<Result>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop changes it while the thread runs.
        threads.emplace_back([&, t] {
            --waiting;
            while (waiting.load() != 0) {
            }
            seen[t] = ConvertWithEveryEncoding(input);
        });
    }
    // Joining makes the threads' writes to `seen` visible here, so the results are read only
    // afterwards.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), expected.size()) << "thread " << t;
        // Results are stored in registry order, so index `i` also finds the name of the encoding
        // that differed.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(seen[t][i] == expected[i])
                << "thread " << t << ", " << ExternalEncoding::Lookup(i)->Name();
    }
}

// The cross-width string members build and tear down converters of their own.
TEST(ConcurrentConversion, StringsOfTheOtherWidthOnSeveralThreadsAtOnce) {
    const ExternalEncoding& utf8 = ExternalEncoding::Unicode20UTF8();
    const char text[] = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";
    const ky_wstring expected(text, utf8);
    // Twelve UTF-8 bytes become seven units: "caf", one for the two-byte character, the space, and
    // two for the three-byte ones.
    ASSERT_EQ(expected.size(), 7u);

    constexpr int kThreads = 6;
    std::atomic<int> waiting{kThreads};
    // Threads only count, each in its own element; the main thread reports after the join, once
    // per thread instead of once per round.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            --waiting;
            while (waiting.load() != 0) {
            }
            for (int round = 0; round < 200; ++round) {
                const ky_wstring wide(text, utf8);
                const ky_string narrow(wide, utf8);
                // The wide string is checked against the one made before the threads started, the
                // narrow one against the original bytes, so both directions are covered.
                if (wide.compare(expected) != 0 || narrow.compare(ky_string(text)) != 0)
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// ConvertBuffer keeps converters per thread: threads converting the same pairs at once each
// get the same text, round after round on their reused converters.
TEST(ConcurrentConversion, ConvertBufferOnSeveralThreadsAtOnce) {
    const Bytes input = MixedInput();
    const ExternalEncoding* const pairs[][2] = {
        {ExternalEncoding::Lookup("cp1252"), &ExternalEncoding::Unicode20UTF8()},
        {&ExternalEncoding::Unicode20UTF8(), ExternalEncoding::Lookup("Shift_JIS")},
        {ExternalEncoding::Lookup("ISO-2022-JP"), &ExternalEncoding::Unicode20UTF8()}};
    // Lookup by name may give null, and the pairs are dereferenced from here on.
    for (const auto& pair : pairs)
        ASSERT_TRUE(pair[0] != nullptr && pair[1] != nullptr);
    // Shared by all threads through the reference capture: it only reads `input`, and its output
    // buffer is local to the call.
    auto convert = [&](const ExternalEncoding& from, const ExternalEncoding& to) {
        // Four bytes of room per input byte, plus 16, makes 16144 here. A cp1252 byte needs at
        // most three in UTF-8.
        Bytes out(input.size() * 4 + 16);
        const BufferConversion result =
            ConvertBuffer(from, to, input.data(), input.size(), out.data(), out.size());
        out.resize(result.written);
        return out;
    };
    std::vector<Bytes> expected;
    for (const auto& pair : pairs)
        expected.push_back(convert(*pair[0], *pair[1]));

    constexpr int kThreads = 6;
    std::atomic<int> waiting{kThreads};
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            --waiting;
            while (waiting.load() != 0) {
            }
            for (int round = 0; round < 20; ++round) {
                // Going through all the pairs in each round makes a thread switch between
                // conversions instead of repeating one.
                for (std::size_t p = 0; p < expected.size(); ++p) {
                    if (convert(*pairs[p][0], *pairs[p][1]) != expected[p]) ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace varnel

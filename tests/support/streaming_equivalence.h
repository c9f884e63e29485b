// Checks that an encoding's converting streams give the same result however the data is cut
// into ranges: one unit per range, a sweep of range sizes around the streams' 1024-byte and
// 512-unit buffers, the input cut in two at every point (for long inputs: near the start, the
// end and the buffer sizes), and the consumer taking one unit at a time.
//
// Every check runs through the public converters over the encoding's own factories, with the
// behavior in force (the default answers every problem with a substitute, so problems are
// covered too), and compares the decoding source with the decoding sink (the encoding source
// with the encoding sink) as well.
//
//     EXPECT_TRUE(varnel::testing::DecodesAlikeInEveryChunking(encoding, bytes));
//     EXPECT_TRUE(varnel::testing::EncodesAlikeInEveryChunking(encoding, units));
#pragma once

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/foundation/types.h>

namespace varnel {

class ExternalEncoding;

namespace testing {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

// Range sizes used by the checks; 0 means the whole input as one range.
const std::vector<std::size_t>& ChunkSizes();

// Decodes `bytes` into Unicode 2.0 through a decoding source whose input hands out `chunk`
// bytes per range (0: all at once); the reader takes `take` units per call (0: all offered).
Units DecodeThroughSource(const ExternalEncoding& encoding, const Bytes& bytes, std::size_t chunk,
                          std::size_t take = 0);
// The same through a decoding sink given `chunk` bytes per Put; finished by its destruction.
Units DecodeThroughSink(const ExternalEncoding& encoding, const Bytes& bytes, std::size_t chunk);
// Encodes Unicode 2.0 `units` through an encoding source (an encoding sink).
Bytes EncodeThroughSource(const ExternalEncoding& encoding, const Units& units, std::size_t chunk,
                          std::size_t take = 0);
Bytes EncodeThroughSink(const ExternalEncoding& encoding, const Units& units, std::size_t chunk);

// A detecting encoding decides after the first arrival in which one candidate leads, so on
// arbitrary bytes its choice, and so its text, depends on the cuts; tests/detect holds it to
// one choice on real text instead.
bool DecidesOnArrival(const ExternalEncoding& encoding);

::testing::AssertionResult DecodesAlikeInEveryChunking(const ExternalEncoding& encoding,
                                                       const Bytes& bytes);
::testing::AssertionResult EncodesAlikeInEveryChunking(const ExternalEncoding& encoding,
                                                       const Units& units);

}  // namespace testing
}  // namespace varnel

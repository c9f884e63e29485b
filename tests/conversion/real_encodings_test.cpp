// The converters over the library's own encodings: the default behavior's substitutes, a
// conversion between two byte encodings both ways, and the two-stage decoding source.
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/decoding_source.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/conversion/reporting_proxy_source.h>
#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/buffer_sources.h>

#include "support/streaming_equivalence.h"

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

template <class Unit, class Source>
std::vector<Unit> ReadAll(Source& source) {
    std::vector<Unit> result;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        result.insert(result.end(), begin, end);
        source.DoneWith(end);
    }
    return result;
}

Bytes EncodeUnits(const Units& units, const ExternalEncoding& to) {
    BufferChar16Source input(units.data(), units.data() + units.size());
    ExternalEncodingConverter converter(input, InternalEncoding::Unicode(), to);
    return ReadAll<unsigned char>(converter);
}

TEST(RealEncodings, DefaultSubstituteIsTheEncodingsOwn) {
    EXPECT_EQ(EncodeUnits({'A', 0x4E00}, ExternalEncoding::ISOLatin1()), (Bytes{0x41, 0x1A}));
    EXPECT_EQ(EncodeUnits({'A', 0x4E00}, ExternalEncoding::IBM037()), (Bytes{0xC1, 0x3F}));
}

// Latin-1 bytes to EBCDIC and back through sources and sinks; é is 0xE9 in Latin-1, 0x51 in
// code page 037.
TEST(RealEncodings, ByteToByteBothWays) {
    const Bytes latin1 = {'H', 0xE9, '!'};
    const Bytes ebcdic = {0xC8, 0x51, 0x5A};
    BufferCharSource input(latin1.data(), latin1.data() + latin1.size());
    ExternalEncodingConverter forth(input, ExternalEncoding::ISOLatin1(),
                                    ExternalEncoding::IBM037());
    EXPECT_EQ(&forth.ActualInputEncoding(), &ExternalEncoding::ISOLatin1());
    EXPECT_EQ(ReadAll<unsigned char>(forth), ebcdic);

    unsigned char storage[8] = {};
    BufferCharSink output(storage, sizeof storage);
    {
        ExternalEncodingConverterSink back(ExternalEncoding::IBM037(),
                                           ExternalEncoding::ISOLatin1(), output);
        back.Put(ebcdic.data(), ebcdic.data() + ebcdic.size());
    }
    EXPECT_EQ(Bytes(output.unsigned_data(), output.unsigned_data() + output.size()), latin1);

    // Bounded output: 11 characters into room for 10.
    unsigned char ten[10];
    BufferCharSink bounded(ten, sizeof ten);
    {
        InternalEncodingConverterSink sink(InternalEncoding::Unicode(),
                                           ExternalEncoding::ISOLatin1(), bounded);
        const Units eleven(11, 'x');
        sink.Put(eleven.data(), eleven.data() + eleven.size());
    }
    EXPECT_EQ(bounded.size(), 10);
    EXPECT_TRUE(bounded.IsTruncated());
}

// A byte stage to Unicode 1.1 units, then Unicode 1.1 to 2.0, owned and reported as one.
TEST(RealEncodings, ReportingProxySourceChainsTwoStagesAndOwnsThem) {
    const auto& latin1 = static_cast<const CodecEncoding&>(ExternalEncoding::ISOLatin1());
    const Bytes bytes = {'a', 0xE9};
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    LinearAllocator heap(nullptr, 0);
    auto* earlier = new DecodingSource(input, latin1, latin1.CreateDecoder(heap),
                                       InternalEncoding::Unicode11());
    Char16Source* later = InternalEncoding::Unicode11().CreateDecodingSource(*earlier, heap);
    ReportingProxySource chain(latin1, later, earlier);
    EXPECT_EQ(&chain.DetectedEncoding(), &latin1);
    EXPECT_EQ(ReadAll<ky_wchar>(chain), (Units{'a', 0xE9}));
}

TEST(RealEncodings, SingleByteStreamsAgreeInEveryChunking) {
    Bytes all;
    for (int repeat = 0; repeat < 5; ++repeat) {
        for (int byte = 0; byte < 256; ++byte)
            all.push_back(static_cast<unsigned char>(byte));
    }
    EXPECT_TRUE(testing::DecodesAlikeInEveryChunking(ExternalEncoding::IBM037(), all));
    Units units;
    for (int unit = 0; unit < 1300; ++unit)
        units.push_back(static_cast<ky_wchar>(unit * 7));
    EXPECT_TRUE(testing::EncodesAlikeInEveryChunking(ExternalEncoding::ISOLatin1(), units));
}

}  // namespace
}  // namespace varnel

// The two mark transcoders of the byte-order-mark variants, driven directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <varnel/encodings/byte_order_mark_transcoders.h>

namespace varnel {
namespace {

using Units = std::vector<ky_wchar>;

// Feeds `units` in pieces of `chunk` (0: whole) into `room` units of output, then finishes.
Units Convert(InternalTranscoder& transcoder, const Units& units, std::size_t chunk = 0,
              std::size_t room = 512) {
    // Callers reuse one transcoder for several texts, so whatever it remembers about the start of
    // a text must be cleared here.
    transcoder.Reset();
    Units result;
    Units buffer(room);
    const ky_wchar* in = units.data();
    const ky_wchar* const end = units.data() + units.size();
    // A piece longer than the text means one pass; a chunk left at 0 would never advance the
    // input.
    if (chunk == 0) chunk = units.size() + 1;
    while (in != end) {
        const ky_wchar* const pieceEnd = in + std::min<std::size_t>(chunk, end - in);
        int32_t code;
        do {
            ky_wchar* out = buffer.data();
            // Convert moves both in and out forward. When the output is full, the same piece
            // resumes at in with an emptied buffer, so room 1 forces a stop between the mark and
            // the first unit.
            code = transcoder.Convert(in, pieceEnd, out, buffer.data() + room);
            result.insert(result.end(), buffer.data(), out);
        } while (code == kOutputFull);
        EXPECT_EQ(code, kInputExhausted);
    }
    ky_wchar* out = buffer.data();
    EXPECT_EQ(transcoder.Finish(out, buffer.data() + room), kFinished);
    // Finish must add nothing, which also means that an empty text gets no mark at the end.
    EXPECT_EQ(out, buffer.data());
    return result;
}

TEST(ByteOrderMarkWriter, MarksANonEmptyTextOnce) {
    ByteOrderMarkWriter writer;
    EXPECT_EQ(Convert(writer, {}), Units{});
    for (std::size_t room : {1, 2, 512}) {
        for (std::size_t chunk : {0, 1}) {
            // The text's own 0xFEFF is copied as an ordinary unit; only the one in front is added.
            EXPECT_EQ(Convert(writer, {0x41, 0xFEFF}, chunk, room), (Units{0xFEFF, 0x41, 0xFEFF}))
                << chunk << " " << room;
        }
    }
}

TEST(ByteOrderMarkReader, DropsOneLeadingMarkOnly) {
    ByteOrderMarkReader reader;
    EXPECT_EQ(Convert(reader, {0xFEFF}), Units{});
    EXPECT_EQ(Convert(reader, {0x41, 0xFEFF}), (Units{0x41, 0xFEFF}));
    for (std::size_t room : {1, 2, 512}) {
        for (std::size_t chunk : {0, 1}) {
            // With chunk 1 the first call sees just the mark and yields nothing. The reader must
            // remember across calls that the start has passed, or it would drop the second 0xFEFF
            // too.
            EXPECT_EQ(Convert(reader, {0xFEFF, 0xFEFF, 0x42}, chunk, room), (Units{0xFEFF, 0x42}))
                << chunk << " " << room;
        }
    }
}

}  // namespace
}  // namespace varnel

// Where a converter's stages land: the single-byte coders share their encoding's derived tables,
// so each is a few words and every stage that an arena of the converters' size can hold lands
// in it, whatever the code page.
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encodings/table_driven_encoding.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/char_source.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

constexpr uint32_t kArenaBytes = detail::ConverterArena::kBytes;

// Places blocks as a converter does, with a LinearAllocator over an arena of the same size,
// and records each request and whether the arena served it.
class RecordingArena final : public VarnelAllocator {
  public:
    struct Block {
        uint32_t size;
        bool inArena;
    };

    RecordingArena() : inner_(bytes_, kArenaBytes) {}

    void* Allocate(uint32_t size) override {
        void* block = inner_.Allocate(size);
        const auto* p = static_cast<const unsigned char*>(block);
        blocks.push_back({size, p >= inner_.Start() && p < inner_.End()});
        return block;
    }
    void Free(void* block, uint32_t size) override { inner_.Free(block, size); }

    std::vector<Block> blocks;

  private:
    alignas(std::max_align_t) unsigned char bytes_[kArenaBytes];
    LinearAllocator inner_;
};

struct DeleteStream {
    template <typename T>
    void operator()(T* stream) const {
        delete stream;
    }
};

std::vector<const TableDrivenEncoding*> SingleByteEncodings() {
    std::vector<const TableDrivenEncoding*> found;
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i) {
        const auto* table = dynamic_cast<const TableDrivenEncoding*>(ExternalEncoding::Lookup(i));
        if (table != nullptr && !table->Grammar().HasLeadBytes()) found.push_back(table);
    }
    return found;
}

TEST(SingleBytePlacement, DecodersAndEncodersAreAFewWords) {
    const std::vector<const TableDrivenEncoding*> encodings = SingleByteEncodings();
    ASSERT_EQ(encodings.size(), 19u);
    for (const TableDrivenEncoding* encoding : encodings) {
        SCOPED_TRACE(encoding->Name());
        RecordingArena arena;
        std::unique_ptr<ExternalDecoder, DeleteStream> decoder(encoding->CreateDecoder(arena));
        std::unique_ptr<ExternalEncoder, DeleteStream> encoder(encoding->CreateEncoder(arena));
        ASSERT_EQ(arena.blocks.size(), 2u);
        // The allocator word, a table pointer or two, the behavior's forced set and a budget.
        for (const RecordingArena::Block& block : arena.blocks)
            EXPECT_LE(block.size, 128u);
    }
}

// Only the two buffered streams (512 units, 1024 bytes of input) are too large for the arena;
// everything else of a single-byte to UTF-8 (or single-byte) conversion stays in it.
TEST(SingleBytePlacement, EveryStageThatFitsStaysInTheArena) {
    const ExternalEncoding* const outputs[] = {&ExternalEncoding::Unicode20UTF8(),
                                               &ExternalEncoding::CP1252()};
    for (const TableDrivenEncoding* from : SingleByteEncodings()) {
        for (const ExternalEncoding* to : outputs) {
            SCOPED_TRACE(std::string(from->Name()) + " to " + to->Name());
            RecordingArena arena;
            BufferCharSource input("abc");
            std::unique_ptr<EncodingReporter, DeleteStream> decoded(
                from->CreateDecodingSource(input, arena));
            std::unique_ptr<CharSource, DeleteStream> encoded(
                to->CreateEncodingSource(*decoded, arena));
            int onHeap = 0;
            for (const RecordingArena::Block& block : arena.blocks) {
                if (block.inArena) continue;
                ++onHeap;
                EXPECT_GT(block.size, kArenaBytes - VarnelPlaceable::kHeaderSize) << "displaced";
            }
            EXPECT_EQ(onHeap, 2);
        }
    }
}

}  // namespace
}  // namespace varnel

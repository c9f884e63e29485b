// The two internal encodings: Unicode 2.0 passes everything through, Unicode 1.1 moves the
// Hangul syllables between its own block and that of Unicode 2.0 in both directions.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/chardata/character_script.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/char16_sink.h>

namespace varnel {
namespace {

using Units = std::vector<ky_wchar>;

// Collects what a converter pushes. Flush has nothing to do because PutBuffer stores the units at
// once.
class UnitSink final : public Char16Sink {
  public:
    void Flush() override {}
    Units units;

  protected:
    void PutBuffer(const ky_wchar* begin, const ky_wchar* end) override {
        units.insert(units.end(), begin, end);
    }
};

// The pulling route: units are read through a converter source until GetBuffer answers false.
// IntoSink takes the pushing route with the same arguments, so the tests can demand equal results
// from both.
Units Through(const Units& units, const InternalEncoding& from, const InternalEncoding& to) {
    BufferChar16Source input(units.data(), units.data() + units.size());
    InternalEncodingConverter converter(input, from, to);
    Units result;
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    while (converter.GetBuffer(begin, end)) {
        result.insert(result.end(), begin, end);
        converter.DoneWith(end);
    }
    return result;
}

Units IntoSink(const Units& units, const InternalEncoding& from, const InternalEncoding& to) {
    UnitSink output;
    {
        // The converter must be gone before output.units is returned. It collects units in its own
        // buffer, and those not yet passed on would be missing from the result.
        InternalEncodingConverterSink converter(from, to, output);
        // Odd pieces, so ranges cross the sink's 512-unit buffer.
        for (std::size_t at = 0; at < units.size(); at += 700) {
            const std::size_t end = std::min(units.size(), at + 700);
            converter.Put(units.data() + at, units.data() + end);
        }
    }
    return output.units;
}

const InternalEncoding& U11() {
    return InternalEncoding::Unicode11();
}
const InternalEncoding& U20() {
    return InternalEncoding::Unicode20();
}

TEST(UnicodeInternal, IdentityAndNames) {
    EXPECT_EQ(&InternalEncoding::Unicode(), &U20());
    EXPECT_EQ(U20().GetTextEncodingID(), TextEncodingID::Unicode20());
    EXPECT_EQ(U11().GetTextEncodingID(), TextEncodingID::Unicode11());
    EXPECT_STREQ(U20().Name(), "Unicode20");
    EXPECT_STREQ(U11().Name(), "Unicode11");
    EXPECT_EQ(InternalEncoding::Lookup("ISO-10646-UCS-2"), &U20());
    EXPECT_EQ(InternalEncoding::Lookup("unicode 1.1"), &U11());
    // For Unicode 2.0 both mappings are the identity, also for 0x3400, which 1.1 would move, and
    // for a value above 0xFFFF.
    EXPECT_EQ(U20().ToUnicode20(0x3400), 0x3400u);
    EXPECT_EQ(U20().FromUnicode20(0x10000), 0x10000u);
}

TEST(UnicodeInternal, Unicode11MapsItsHangulBlockBothWays) {
    struct Row {
        uint32_t u11;
        uint32_t u20;
    };
    // The mapping is no fixed offset: 0x3401 goes to 0xAC01, but 0x3402 goes to 0xAC04, because
    // 1.1 lacks the syllables between them. The first and last codes of the block are here, and
    // values outside it, such as 0x4E00 right after its end, stay the same.
    const Row rows[] = {
        {0x3400, 0xAC00}, {0x3401, 0xAC01}, {0x3402, 0xAC04}, {0x35AA, 0xB2D6},
        {0x4DFF, 0xBB5D}, {0x0041, 0x0041}, {0x4E00, 0x4E00}, {0x12345, 0x12345},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(U11().ToUnicode20(row.u11), row.u20) << std::hex << row.u11;
        EXPECT_EQ(U11().FromUnicode20(row.u20), row.u11) << std::hex << row.u20;
    }
    // A syllable Unicode 1.1 does not have.
    EXPECT_EQ(U11().FromUnicode20(0xBB5E), 0xFFFDu);
    // The script is that of the character a 1.1 code stands for. Looking up 0x3400 without mapping
    // it would ask about a different 2.0 character.
    EXPECT_EQ(U11().ScriptOf(0x3400), CharacterScript::Of(0xAC00));
    EXPECT_EQ(U11().ScriptOf(0x3400), U20().ScriptOf(0xAC00));
}

// The whole 1.1 block through the streams: every code reaches a distinct 2.0 syllable and
// comes back, sources and sinks alike; the syllables 1.1 lacks become U+FFFD.
TEST(UnicodeInternal, StreamsConvertTheWholeBlock) {
    Units block;
    for (uint32_t code = 0x3400; code <= 0x4DFF; ++code)
        block.push_back(code);
    const Units in20 = Through(block, U11(), U20());
    ASSERT_EQ(in20.size(), block.size());
    EXPECT_EQ(IntoSink(block, U11(), U20()), in20);
    // The set proves two things: equal sizes mean that no two codes share a target, and its sorted
    // ends bound all targets to the syllable block AC00 to D7A3.
    const std::set<ky_wchar> targets(in20.begin(), in20.end());
    EXPECT_EQ(targets.size(), block.size());
    EXPECT_GE(*targets.begin(), 0xAC00);
    EXPECT_LE(*targets.rbegin(), 0xD7A3);
    for (std::size_t i = 0; i < block.size(); ++i) {
        ASSERT_EQ(in20[i], U11().ToUnicode20(block[i])) << std::hex << block[i];
    }
    // The way back must restore the block exactly, which it can because the targets are distinct.
    EXPECT_EQ(Through(in20, U20(), U11()), block);
    EXPECT_EQ(IntoSink(in20, U20(), U11()), block);

    Units syllables;
    for (uint32_t code = 0xAC00; code <= 0xD7A3; ++code)
        syllables.push_back(code);
    const Units in11 = Through(syllables, U20(), U11());
    EXPECT_EQ(IntoSink(syllables, U20(), U11()), in11);
    std::size_t lacking = 0;
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        // Syllables reached from the block were already checked on the way back; the others must
        // become U+FFFD.
        if (targets.count(syllables[i]) != 0) continue;
        EXPECT_EQ(in11[i], 0xFFFD) << std::hex << syllables[i];
        ++lacking;
    }
    // The block has 0x1A00 = 6656 codes and Unicode 2.0 has 11172 syllables, so 11172 - 6656 =
    // 4516 have no 1.1 code.
    EXPECT_EQ(lacking, 4516u);
}

TEST(UnicodeInternal, Unicode20ToUnicode20IsAPlainPassThrough) {
    // These values would show any mapping or checking: a syllable, a code of the 1.1 block, the
    // noncharacter U+FFFE and an unpaired surrogate.
    const Units units = {'a', 0xAC00, 0x3400, 0xFFFE, 0xD800};
    EXPECT_EQ(Through(units, U20(), U20()), units);
    EXPECT_EQ(IntoSink(units, U20(), U20()), units);
    // Through 2.0 and back: whole for 1.1 text, whose U+AC00 block is unassigned.
    const Units text11 = {'a', 0x3400, 0x4DFF, 0xFFFE, 0xD800};
    EXPECT_EQ(Through(text11, U11(), U11()), text11);
}

}  // namespace
}  // namespace varnel

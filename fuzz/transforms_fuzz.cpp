// The transforms on arbitrary 16-bit text. The first byte picks the transform, the second the
// size of the upstream's ranges and the reader's step; the rest are the units, two bytes each
// (low byte first). Whatever the ranges and steps, a transform gives one text; asking a test
// that accepts everything gives the text of the shortcut for AnyCharacterProperty; and the
// lengths stay within what each transform can write per unit.
#include <varnel/varnel.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using varnel::ky_wchar;
using Units = std::vector<ky_wchar>;

// Calls abort directly, so the checks stay active when NDEBUG is defined and a failure ends the
// run as a crash.
void Require(bool condition) {
    if (!condition) std::abort();
}

// Hands out ranges that point straight into the caller's vector, so that vector must outlive this
// source and keep its storage.
class Chunked final : public varnel::Char16Source {
  public:
    Chunked(const Units& units, std::size_t chunk) : units_(units), chunk_(chunk) {}

  protected:
    bool FillBuffer() override {
        // Progress is read back from position, which is null before the first fill, so no separate
        // index is kept. With 25 units and a chunk of 10 the ranges start at 0, 10 and 20, the
        // last holding 5; an empty vector ends at once.
        const std::size_t start =
            position == nullptr ? 0 : static_cast<std::size_t>(position - units_.data());
        if (start >= units_.size()) return false;
        position = units_.data() + start;
        limit = position + std::min(chunk_, units_.size() - start);
        return true;
    }

  private:
    const Units& units_;
    std::size_t chunk_;
};

class Everything final : public varnel::CharacterTest {
  protected:
    bool Test(uint32_t) const override { return true; }
};

template <class T>
std::unique_ptr<varnel::Char16Source> Make(varnel::Char16Source& s,
                                           const varnel::CharacterTest& t) {
    return std::unique_ptr<varnel::Char16Source>(new T(s, varnel::InternalEncoding::Unicode(), t));
}

using Factory = std::unique_ptr<varnel::Char16Source> (*)(varnel::Char16Source&,
                                                          const varnel::CharacterTest&);

// Takes a test only to fit Factory and ignores it, so for this kind the Everything run builds the
// same transform as the others.
std::unique_ptr<varnel::Char16Source> MakeEntities(varnel::Char16Source& s,
                                                   const varnel::CharacterTest&) {
    return std::unique_ptr<varnel::Char16Source>(
        new varnel::FromSGMLEntityTransform(s, varnel::InternalEncoding::Unicode()));
}

// most_per_unit bounds both the total length and the rounds in Run, so raising it loosens both
// checks.
struct Kind {
    Factory make;
    std::size_t most_per_unit;  // output units per input unit at most
};

// The first input byte modulo the table size is the index here, so inserting or reordering rows
// changes which transform a saved input exercises.
const Kind kKinds[] = {
    {Make<varnel::ToUppercaseTransform>, 1},
    {Make<varnel::ToLowercaseTransform>, 1},
    {Make<varnel::ToFullwidthTransform>, 1},
    {Make<varnel::ToHalfwidthTransform>, 1},
    {Make<varnel::ToKatakanaTransform>, 1},
    {Make<varnel::ToHiraganaTransform>, 1},
    {Make<varnel::ToSimplifiedChineseTransform>, 1},
    {Make<varnel::ToTraditionalChineseTransform>, 1},
    {Make<varnel::DecomposeTransform>, 2},
    {Make<varnel::ComposeTransform>, 1},
    {Make<varnel::ToCanonicalTransform>, 2},
    {Make<varnel::ToCombiningMarkTransform>, 2},
    {Make<varnel::ToSpacingMarkTransform>, 1},
    {Make<varnel::SelectTransform>, 1},
    {Make<varnel::FilterTransform>, 1},
    {Make<varnel::ToCRLFTransform>, 2},
    {Make<varnel::ToCRTransform>, 1},
    {Make<varnel::ToLFTransform>, 1},
    {Make<varnel::ToParagraphSeparatorTransform>, 1},
    {Make<varnel::ToLineSeparatorTransform>, 1},
    {Make<varnel::KanaToKunreiRomajiTransform>, 4},
    {Make<varnel::KanaToHebonRomajiTransform>, 4},
    {Make<varnel::RomajiToHiraganaTransform>, 2},
    {Make<varnel::RomajiToKatakanaTransform>, 2},
    {MakeEntities, 1},
    // 京 alone is a one and sixteen zeros.
    {Make<varnel::ToLatinNumberTransform>, 17},
};

Units Run(const Kind& kind, const Units& in, std::size_t chunk, std::size_t take,
          const varnel::CharacterTest& test) {
    // Declared before the transform that reads from it, so it is destroyed after it.
    Chunked upstream(in, chunk);
    std::unique_ptr<varnel::Char16Source> transform = kind.make(upstream, test);
    Units out;
    const ky_wchar* b = nullptr;
    const ky_wchar* e = nullptr;
    for (std::size_t guard = 0; transform->GetBuffer(b, e); ++guard) {
        // A round may take a single unit, so the limit has to exceed the longest output; the slack
        // allows some rounds that yield nothing. Ten units at one per unit give a limit of 44.
        Require(guard <= (kind.most_per_unit + 3) * in.size() + 4);
        Require(e - b <= varnel::UnicodeTransform::kBufferSize);
        // Taking less than the range leaves a remainder that the next GetBuffer must offer again.
        // The units are copied before DoneWith gives them up.
        const std::size_t n = std::min(take, static_cast<std::size_t>(e - b));
        out.insert(out.end(), b, b + n);
        transform->DoneWith(b + n);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Kind& kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    // chunk runs from 1 to 568 and take is 1, 171, 341 or 511, so neither is ever zero, which
    // would stall the loop. A byte of 200 gives 73 and 511.
    const std::size_t chunk = 1 + data[1] % 64 * 9;
    const std::size_t take = 1 + data[1] / 64 * 170;
    Units in;
    // An odd last byte is dropped. The bytes 0x42 0x30 become 0x3042.
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        in.push_back(static_cast<ky_wchar>(data[i] | data[i + 1] << 8));
    }
    // The reference result: the added one puts all the text in a single upstream range and keeps
    // the chunk above zero for empty input.
    const Units whole = Run(kind, in, in.size() + 1, SIZE_MAX, varnel::AnyCharacterProperty);
    // For empty input the bound is zero, so nothing may be written.
    Require(whole.size() <= kind.most_per_unit * in.size());
    Require(Run(kind, in, chunk, take, varnel::AnyCharacterProperty) == whole);
    // Single units both ways force any state that spans units to survive between calls.
    Require(Run(kind, in, 1, 1, varnel::AnyCharacterProperty) == whole);
    const Everything everything;
    Require(Run(kind, in, chunk, SIZE_MAX, everything) == whole);
    return 0;
}

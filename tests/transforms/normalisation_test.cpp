// Decomposition, composition and nominal forms against the Unicode 2.0 database, the round
// trips between them and between spacing accents and combining marks.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/chunked_sources.h"
#include "transform_driver.h"

namespace varnel {
namespace {

using testing::AllBmpUnits;
using testing::Factory;
using testing::Show;
using testing::Transformed;
using testing::Units;

// Checks the decomposing, composing and nominal-form transforms against expectations worked out
// from UnicodeData, and the spacing and combining mark transforms against each other.
// ReadDecompositions turns the file into a map, the fixture loads it afresh before each of its
// tests, and those tests build or check the expected text from that map. Pinned totals such as 966
// guard the data itself, so a misread file shows up as a wrong count. The last test needs no
// database and runs without it.
struct Decomposition {
    bool canonical;
    Units codes;
};

// code -> decomposition, read from the published file.
std::map<uint32_t, Decomposition> ReadDecompositions(bool& found) {
    std::map<uint32_t, Decomposition> out;
    const char* dir = std::getenv("VARNEL_DATA_DIR");
    std::ifstream in(std::string(dir ? dir : "../shared/data") + "/UnicodeData-2.0.14.txt");
    // Taken before the loop: reading to the end of the file leaves the stream failed, so the same
    // check afterwards would say not found.
    found = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, ';'))
            fields.push_back(field);
        // The decomposition is the sixth field, and getline yields no field for an empty end of
        // line, so the size is checked before index 5 is used.
        if (fields.size() < 6 || fields[5].empty()) continue;
        std::stringstream parts(fields[5]);
        std::string part;
        Decomposition d{true, {}};
        // A part that opens with an angle bracket is a tag, not a code: a tag followed by 0041
        // gives canonical false and codes {0x0041}, while 0041 0300 stays canonical with two
        // codes.
        while (parts >> part) {
            if (part[0] == '<') {
                d.canonical = false;
                continue;
            }
            d.codes.push_back(static_cast<ky_wchar>(std::stoul(part, nullptr, 16)));
        }
        out[static_cast<uint32_t>(std::stoul(fields[0], nullptr, 16))] = d;
    }
    return out;
}

class AgainstTheDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        bool found = false;
        data_ = ReadDecompositions(found);
        // A skip in SetUp keeps the test body from running, so the bodies may take data_ as
        // filled.
        if (!found) GTEST_SKIP() << "UnicodeData-2.0.14.txt not found (set VARNEL_DATA_DIR)";
    }
    std::map<uint32_t, Decomposition> data_;
};

TEST_F(AgainstTheDatabase, DecomposeSplitsEveryTwoCharacterCanonicalDecomposition) {
    const Units all = AllBmpUnits();
    const Units out = Transformed(Factory<DecomposeTransform>(), all, 777);
    Units expected;
    int pairs = 0;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const auto d = data_.find(c);
        if (d != data_.end() && d->second.canonical && d->second.codes.size() == 2) {
            expected.insert(expected.end(), d->second.codes.begin(), d->second.codes.end());
            ++pairs;
        } else {
            expected.push_back(static_cast<ky_wchar>(c));
        }
    }
    EXPECT_EQ(pairs, 966);
    EXPECT_EQ(out, expected);
}

// Text where decomposing letters stand alone among plain units, as in French, or two and three
// together: every decomposition meets every place in a block of eight, beside ASCII, Greek
// letters without accents, punctuation and characters that lie near decompositions but have
// none. Read whole, around the buffer's size and one unit at a time, it decomposes as the
// database says.
TEST_F(AgainstTheDatabase, DecomposeScatteredLettersInPlainText) {
    const ky_wchar fillers[] = {'a', ' ', 0x03B1, 0x2019, 0x00DF, 0x0391, 0x4E00, 0x0100 - 1};
    Units text;
    Units expected;
    const auto add = [&](ky_wchar unit) {
        text.push_back(unit);
        const auto d = data_.find(unit);
        if (d != data_.end() && d->second.canonical && d->second.codes.size() == 2) {
            expected.insert(expected.end(), d->second.codes.begin(), d->second.codes.end());
        } else {
            expected.push_back(unit);
        }
    };
    int n = 0;
    // n counts only the letters that decompose, and it sets the layout: 0 to 18 fillers come
    // first, in runs of up to three. For n = 24 that is 24 % 19 = 5 fillers from index 1: three
    // spaces, then two U+03B1. At n = 77 the letter is doubled and é follows, which puts three
    // decomposing letters together.
    for (const auto& [code, d] : data_) {
        if (code > 0xFFFF || !d.canonical || d.codes.size() != 2) continue;
        for (int i = 0; i < n % 19; ++i)
            add(fillers[(n / 19 + i / 3) % 8]);
        add(static_cast<ky_wchar>(code));
        if (n % 7 == 0) add(static_cast<ky_wchar>(code));
        if (n % 11 == 0) add(0x00E9);
        ++n;
    }
    // Stops here on a wrong count, since with no letters the text would be empty and the
    // comparisons below would prove nothing.
    ASSERT_EQ(n, 966);
    for (std::size_t chunk :
         {std::size_t{0}, std::size_t{511}, std::size_t{512}, std::size_t{513}}) {
        EXPECT_EQ(Transformed(Factory<DecomposeTransform>(), text, chunk), expected)
            << "chunk " << chunk;
    }
    EXPECT_EQ(Transformed(Factory<DecomposeTransform>(), text, 1, 1), expected);
}

// compose(decompose(x)) is x for every composed character, alone and inside a word; the
// digits with full stop are the exception: their parts stay apart.
TEST_F(AgainstTheDatabase, ComposeUndoesDecompose) {
    int composed = 0;
    for (const auto& [code, d] : data_) {
        if (!d.canonical || d.codes.size() != 2) continue;
        const Units one = {static_cast<ky_wchar>(code)};
        const Units decomposed = Transformed(Factory<DecomposeTransform>(), one);
        const Units back = Transformed(Factory<ComposeTransform>(), decomposed);
        // Nine codes, U+2488 to U+2490, so the count at the end is 966 - 9 = 957.
        if (code >= 0x2488 && code <= 0x2490) {
            EXPECT_EQ(back, d.codes) << std::hex << code;
            continue;
        }
        EXPECT_EQ(back, one) << std::hex << code << ": " << Show(back);
        const Units word = {'-', decomposed[0], decomposed[1], 'y'};
        EXPECT_EQ(Transformed(Factory<ComposeTransform>(), word),
                  (Units{'-', static_cast<ky_wchar>(code), 'y'}));
        ++composed;
    }
    EXPECT_EQ(composed, 957);
}

TEST_F(AgainstTheDatabase, CanonicalReplacesEveryOneOrTwoCharacterPresentationForm) {
    const Units all = AllBmpUnits();
    const Units out = Transformed(Factory<ToCanonicalTransform>(), all, 513);
    Units expected;
    int single = 0;
    int pairs = 0;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const auto d = data_.find(c);
        // Canonical and tagged decompositions both count here, unlike in the tests above; forms
        // with three or more codes are expected unchanged.
        const bool presentation = c >= 0xFB00 && c <= 0xFFEF && d != data_.end() &&
                                  !d->second.codes.empty() && d->second.codes.size() <= 2;
        if (!presentation) {
            expected.push_back(static_cast<ky_wchar>(c));
        } else if (c == 0xFF9E || c == 0xFF9F) {
            // These two go to the spacing sound marks, whatever codes the database lists;
            // ToFullwidthTransform takes the same halfwidth marks to the combining U+3099 and
            // U+309A.
            expected.push_back(static_cast<ky_wchar>(c == 0xFF9E ? 0x309B : 0x309C));
            ++single;
        } else {
            expected.insert(expected.end(), d->second.codes.begin(), d->second.codes.end());
            ++(d->second.codes.size() == 1 ? single : pairs);
        }
    }
    EXPECT_EQ(single, 527);
    EXPECT_EQ(pairs, 388);
    EXPECT_EQ(out, expected);
}

// For text without the combining marks, spacing accents become marks and come back, except
// that the koronis comes back as the psili.
TEST(MarkTransforms, CombiningThenSpacingGivesTheTextBack) {
    const Units accents = {0x005E, 0x0060, 0x00A8, 0x00AF, 0x00B4, 0x00B8, 0x02D8,
                           0x02D9, 0x02DA, 0x02DB, 0x02DC, 0x02DD, 0x037A, 0x0384,
                           0x1FBD, 0x1FBF, 0x1FC0, 0x1FFE, 0x309B, 0x309C};
    const Units others = {'a', ' ', ' ', 'Z', 0x3042, '\n'};
    Units text;
    uint32_t seed = 7;
    // The fixed seed makes the same text on each run. r takes 0 to 31 from the higher bits, as the
    // low bits of such a generator repeat quickly: 0 to 19 choose an accent, the rest one of the
    // six others. The first step gives r = 12, U+037A; r = 22 gives 22 % 6 = 4, U+3042.
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245 + 12345;
        const uint32_t r = (seed >> 16) % 32;
        text.push_back(r < accents.size() ? accents[r] : others[r % others.size()]);
    }
    Units expected = text;
    for (ky_wchar& u : expected) {
        if (u == 0x1FBD) u = 0x1FBF;
    }
    for (std::size_t chunk : {std::size_t{1}, std::size_t{511}, std::size_t{0}}) {
        // A chain pulled from its end: spacing reads combining, which reads upstream, so each
        // source has to be declared before its reader and outlive it.
        testing::ChunkedChar16Source upstream(text, chunk == 0 ? text.size() : chunk);
        ToCombiningMarkTransform combining(upstream, InternalEncoding::Unicode(),
                                           AnyCharacterProperty);
        ToSpacingMarkTransform spacing(combining, InternalEncoding::Unicode(),
                                       AnyCharacterProperty);
        EXPECT_EQ(testing::ReadAll(spacing, chunk), expected) << chunk;
    }
}

}  // namespace
}  // namespace varnel

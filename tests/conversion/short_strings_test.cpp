// Short strings through ConvertBuffer, which skips the calls that stateless coders do not need:
// every prefix of a text, cut between characters, converts as the streams convert it, into
// every room, while the default behavior's settings change between calls on the same thread.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/convert_buffer.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/buffer_sources.h>

#include "reading.h"

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

// The settings the coders read through the behavior, one per call in turn.
enum class Setting { kNone, kForcedSet, kStrictUTF8, kSubstitute };
constexpr Setting kSettings[] = {Setting::kNone, Setting::kForcedSet, Setting::kStrictUTF8,
                                 Setting::kSubstitute};

void Apply(VarnelBehavior& behavior, Setting setting) {
    if (setting == Setting::kForcedSet) {
        behavior.SetForcedDirectMapping();
    } else {
        behavior.ClearForcedDirectMapping();
    }
    behavior.SetStrictUTF8(setting == Setting::kStrictUTF8);
    behavior.SetExternalSubstitute(setting == Setting::kSubstitute ? "<>" : nullptr);
}

// The built-in answers, noting that a problem was met.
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

template <class OutUnit>
struct Outcome {
    std::vector<OutUnit> output;
    bool problem = false;
};

template <class Converter, class OutUnit, class Source, class From, class To>
Outcome<OutUnit> Streamed(Source input, const From& from, const To& to, Setting setting) {
    Converter converter(input, from, to);
    Noting behavior;
    Apply(behavior, setting);
    converter.SetBehavior(&behavior);
    Outcome<OutUnit> outcome{testing::ReadAll<OutUnit>(converter)};
    outcome.problem = behavior.met;
    return outcome;
}

// ConvertBuffer of `text` into every room from none to eight more than it needs (past the
// room the encoders ask for beyond the text), each call under the next of the settings,
// against the streams under the same settings.
template <class Converter, class OutUnit, class InUnit, class Source, class From, class To>
::testing::AssertionResult AgreesInEveryRoom(const From& from, const To& to,
                                             const std::vector<InUnit>& text,
                                             VarnelBehavior& installed, std::size_t& turn) {
    Outcome<OutUnit> expected[4];
    for (const Setting setting : kSettings) {
        expected[static_cast<int>(setting)] = Streamed<Converter, OutUnit>(
            Source(text.data(), text.data() + text.size()), from, to, setting);
    }
    const std::size_t most = std::max(expected[0].output.size(), expected[3].output.size()) + 8;
    for (std::size_t room = 0; room <= most; ++room, ++turn) {
        const Setting setting = kSettings[turn % 4];
        Apply(installed, setting);
        const std::vector<OutUnit>& want = expected[static_cast<int>(setting)].output;
        std::vector<OutUnit> out(room + 1, OutUnit{0x55});
        const BufferConversion got =
            ConvertBuffer(from, to, text.data(), text.size(), out.data(), room);
        const bool fits = room >= want.size();
        const bool problem = expected[static_cast<int>(setting)].problem;
        if (got.needed != want.size() || got.Complete() != fits || got.written > room ||
            got.problem != problem ||
            !std::equal(out.begin(), out.begin() + got.written, want.begin()) ||
            out[room] != OutUnit{0x55}) {
            return ::testing::AssertionFailure()
                   << text.size() << " in, room " << room << ", setting "
                   << static_cast<int>(setting) << ": " << got.written << " of " << got.needed
                   << ", problem " << got.problem << ", streamed " << want.size();
        }
    }
    return ::testing::AssertionSuccess();
}

// Real sentences in each encoding's repertoire, with the backslash and tilde that the forced
// set maps to themselves, and (for the broken cases) a character that is not.
struct Case {
    const char* encoding;
    std::u16string text;
};

const Case kCases[] = {
    {"ISO-8859-1", u"Grüße aus Köln: C:\\Temp ~ süß, naïve café, Ærø. Ünïcödé überall!"},
    {"ISO-8859-5", u"Привет, мир! Съешь же ещё этих мягких французских булок \\ ~ да."},
    {"cp1252", u"„Zitat“ – Gedankenstrich … € 5, œuvre \\ ~ fin."},
    {"US-ASCII", u"Plain text with a path C:\\dir and a tilde ~ at the end."},
    {"Shift_JIS", u"日本語のテキスト、ｶﾀｶﾅと漢字 \\ ~ を含む短い文。"},
    {"UTF-8", u"Grüße, Привет, 日本語 \\ ~ \U0001F600 done."},
};

// Text whose units some encodings cannot write, and bytes that some cannot read.
const char16_t kForeign[] = u"a€Жβ日";
const unsigned char kBroken[] = {'o', 'k', 0x81, 0xA0, 0xFF, 0xE3, 0x81, 0x5C, 0x7E, 0xC3};

TEST(ConvertBufferShortStrings, EveryPrefixInEveryRoomUnderChangingSettings) {
    VarnelBehavior installed;
    VarnelBehavior* const was = VarnelBehavior::SetDefaultBehavior(installed);
    const InternalEncoding& unicode = InternalEncoding::Unicode();
    std::size_t turn = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.encoding);
        const ExternalEncoding* found = ExternalEncoding::Lookup(c.encoding);
        ASSERT_NE(found, nullptr);
        const ExternalEncoding& encoding = *found;
        Units units(c.text.begin(), c.text.end());
        units.insert(units.end(), std::begin(kForeign), std::end(kForeign) - 1);
        const Bytes bytes = Streamed<ExternalEncodingConverter, unsigned char>(
                                BufferChar16Source(units.data(), units.data() + units.size()),
                                unicode, encoding, Setting::kNone)
                                .output;
        // Each prefix ends between characters: after a whole unit that is not a high
        // surrogate, and after the bytes that unit's prefix encodes to.
        for (std::size_t length = 1; length <= units.size() && length <= 64; ++length) {
            if (units[length - 1] >= 0xD800 && units[length - 1] < 0xDC00) continue;
            const Units head(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_TRUE(
                (AgreesInEveryRoom<ExternalEncodingConverter, unsigned char, ky_wchar,
                                   BufferChar16Source>(unicode, encoding, head, installed, turn)));
            const Bytes headBytes = Streamed<ExternalEncodingConverter, unsigned char>(
                                        BufferChar16Source(head.data(), head.data() + head.size()),
                                        unicode, encoding, Setting::kNone)
                                        .output;
            if (headBytes.empty()) continue;
            EXPECT_TRUE((AgreesInEveryRoom<InternalEncodingConverter, ky_wchar, unsigned char,
                                           BufferCharSource>(encoding, unicode, headBytes,
                                                             installed, turn)));
        }
        for (std::size_t length = 1; length <= sizeof kBroken; ++length) {
            const Bytes broken(kBroken, kBroken + length);
            EXPECT_TRUE(
                (AgreesInEveryRoom<InternalEncodingConverter, ky_wchar, unsigned char,
                                   BufferCharSource>(encoding, unicode, broken, installed, turn)));
        }
        EXPECT_FALSE(bytes.empty());
    }
    VarnelBehavior::SetDefaultBehavior(was);
}

// Whether the default behavior answers in place is worked out when it is installed: each
// install, back and forth, takes effect at the next call.
TEST(ConvertBufferShortStrings, EachInstalledDefaultIsAskedFromTheNextCall) {
    const ExternalEncoding& latin2 = *ExternalEncoding::Lookup("ISO-8859-2");
    const unsigned char text[] = {'a', 0xB1, 'b'};
    ky_wchar out[8] = {};
    VarnelBehavior* const was = VarnelBehavior::GetDefaultBehavior();
    Noting noting;
    VarnelBehavior builtIn;
    VarnelBehavior* const asNoting = &noting;
    VarnelBehavior* const installs[] = {asNoting, nullptr, asNoting, &builtIn, asNoting};
    for (VarnelBehavior* installed : installs) {
        VarnelBehavior::SetDefaultBehavior(installed);
        noting.met = false;
        const BufferConversion result =
            ConvertBuffer(latin2, InternalEncoding::Unicode(), text, sizeof text, out, 8);
        EXPECT_EQ(result.written, 3u);
        EXPECT_FALSE(result.problem);
        EXPECT_FALSE(noting.met);
        const unsigned char bad[] = {'a', 0x81, 'b'};
        const BufferConversion broken =
            ConvertBuffer(*ExternalEncoding::Lookup("cp1252"), InternalEncoding::Unicode(), bad,
                          sizeof bad, out, 8);
        EXPECT_TRUE(broken.problem);
        EXPECT_EQ(out[1], 0xFFFD);
        EXPECT_EQ(noting.met, installed == asNoting);
    }
    VarnelBehavior::SetDefaultBehavior(was);
}

// Clean text takes a lane that reads no setting, so each way of changing what the default
// behavior in force reads must reach the next call. In ISO-8859-5 the byte A4 is U+0404 and
// U+00A4 has no byte, unless a forced set holds A4, which then maps to and from U+00A4.
const char kForcedHigh[] = "\xA4";
const unsigned char kCyrillic[] = {0xBF, 0xE0, 0xD8, 0xA4, 0xD2, 0xD5, 0xE2, 0x20,
                                   0xBC, 0xD8, 0xE0, 0x2C, 0x20, 0xA4, 0xA4, 0x21};

// The units of kCyrillic as ISO-8859-5 reads it, or with A4 forced.
Units CyrillicUnits(bool forced) {
    Units units;
    for (const unsigned char byte : kCyrillic)
        units.push_back(byte == 0xA4  ? (forced ? 0x00A4 : 0x0404)
                        : byte < 0xA1 ? byte
                                      : static_cast<ky_wchar>(byte + 0x360));
    return units;
}

// Decodes and encodes kCyrillic both ways under whatever default is in force.
void ExpectCyrillicAsForced(bool forced) {
    const ExternalEncoding& cyrillic = *ExternalEncoding::Lookup("ISO-8859-5");
    const InternalEncoding& unicode = InternalEncoding::Unicode();
    const Units want = CyrillicUnits(forced);
    for (int round = 0; round < 2; ++round) {
        ky_wchar units[32] = {};
        const BufferConversion decoded =
            ConvertBuffer(cyrillic, unicode, kCyrillic, sizeof kCyrillic, units, 32);
        EXPECT_FALSE(decoded.problem);
        EXPECT_EQ(Units(units, units + decoded.written), want) << "forced " << forced;
        const Units forcedUnits = CyrillicUnits(true);
        unsigned char bytes[32] = {};
        const BufferConversion encoded =
            ConvertBuffer(unicode, cyrillic, forcedUnits.data(), forcedUnits.size(), bytes, 32);
        EXPECT_EQ(encoded.problem, !forced) << "forced " << forced;
        const Bytes back(bytes, bytes + encoded.written);
        EXPECT_EQ(back == Bytes(std::begin(kCyrillic), std::end(kCyrillic)), forced);
    }
}

// A subclass that forces A4 when it is on, without a setter: only its own answer shows it.
class ForcingA4 final : public VarnelBehavior {
  public:
    bool on = false;
    const char* ForcedDirectMapping() const override { return on ? kForcedHigh : nullptr; }
};

TEST(ConvertBufferShortStrings, EveryChangeToTheDefaultsSettingsReachesTheNextCall) {
    VarnelBehavior* const was = VarnelBehavior::GetDefaultBehavior();
    VarnelBehavior installed;
    VarnelBehavior::SetDefaultBehavior(installed);
    ExpectCyrillicAsForced(false);
    installed.SetForcedDirectMapping(kForcedHigh);
    ExpectCyrillicAsForced(true);
    installed.ClearForcedDirectMapping();
    ExpectCyrillicAsForced(false);
    VarnelBehavior withSet;
    withSet.SetForcedDirectMapping(kForcedHigh);
    installed = withSet;
    ExpectCyrillicAsForced(true);
    installed = VarnelBehavior();
    ExpectCyrillicAsForced(false);
    VarnelBehavior::SetDefaultBehavior(withSet);
    ExpectCyrillicAsForced(true);
    // A behavior that is not the default changes nothing.
    installed.SetForcedDirectMapping(kForcedHigh);
    withSet.ClearForcedDirectMapping();
    installed.ClearForcedDirectMapping();
    ExpectCyrillicAsForced(false);
    withSet.SetForcedDirectMapping(kForcedHigh);
    ExpectCyrillicAsForced(true);
    // An encoded surrogate is a problem only under strict UTF-8.
    const unsigned char surrogate[] = {'a', 0xED, 0xA0, 0x80, 'b'};
    const ExternalEncoding& utf8 = *ExternalEncoding::Lookup("UTF-8");
    withSet.ClearForcedDirectMapping();
    for (const bool strict : {false, true, false}) {
        withSet.SetStrictUTF8(strict);
        ky_wchar units[8] = {};
        const BufferConversion result =
            ConvertBuffer(utf8, InternalEncoding::Unicode(), surrogate, sizeof surrogate, units, 8);
        EXPECT_EQ(result.problem, strict);
        EXPECT_EQ(units[1], strict ? 0xFFFD : 0xD800);
    }
    ForcingA4 subclass;
    VarnelBehavior::SetDefaultBehavior(subclass);
    ExpectCyrillicAsForced(false);
    subclass.on = true;
    ExpectCyrillicAsForced(true);
    VarnelBehavior::SetDefaultBehavior(nullptr);
    ExpectCyrillicAsForced(false);
    VarnelBehavior::SetDefaultBehavior(was);
}

// A handler that converts other text, under the built-in default, from inside a conversion:
// the inner conversions take their lane, and neither they nor the outer one leave a lane of
// one pair kept for another.
class ConvertingAgain final : public VarnelBehavior {
  public:
    Units inner;
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        VarnelBehavior builtIn;
        VarnelBehavior* const outer = VarnelBehavior::SetDefaultBehavior(builtIn);
        const unsigned char latin[] = {'G', 'r', 0xFC, 0xDF, 'e'};
        ky_wchar units[8] = {};
        for (int i = 0; i < 2; ++i) {
            const BufferConversion result =
                ConvertBuffer(*ExternalEncoding::Lookup("ISO-8859-1"), InternalEncoding::Unicode(),
                              latin, sizeof latin, units, 8);
            inner.assign(units, units + result.written);
        }
        VarnelBehavior::SetDefaultBehavior(outer);
        VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
    }
};

TEST(ConvertBufferShortStrings, AHandlerConvertingAgainLeavesEachPairItsOwnLane) {
    VarnelBehavior* const was = VarnelBehavior::GetDefaultBehavior();
    const ExternalEncoding& arabic = *ExternalEncoding::Lookup("ISO-8859-6");
    const InternalEncoding& unicode = InternalEncoding::Unicode();
    // ISO-8859-6 has no character for A1, so the handler runs; C7 E4 D3 are alef, lam, seen.
    const unsigned char broken[] = {0xC7, 0xA1, 0xE4};
    const unsigned char clean[] = {0xC7, 0xE4, 0xD3, 0xE4, 0xC7, 0xE5};
    ConvertingAgain again;
    ky_wchar units[32] = {};
    for (int round = 0; round < 2; ++round) {
        VarnelBehavior::SetDefaultBehavior(again);
        again.inner.clear();
        const BufferConversion result =
            ConvertBuffer(arabic, unicode, broken, sizeof broken, units, 32);
        EXPECT_TRUE(result.problem);
        EXPECT_EQ(Units(units, units + result.written), (Units{0x0627, 0xFFFD, 0x0644}));
        EXPECT_EQ(again.inner, (Units{'G', 'r', 0xFC, 0xDF, 'e'}));
        VarnelBehavior::SetDefaultBehavior(nullptr);
        const BufferConversion cleanResult =
            ConvertBuffer(arabic, unicode, clean, sizeof clean, units, 32);
        EXPECT_FALSE(cleanResult.problem);
        EXPECT_EQ(Units(units, units + cleanResult.written),
                  (Units{0x0627, 0x0644, 0x0633, 0x0644, 0x0627, 0x0645}));
    }
    VarnelBehavior::SetDefaultBehavior(was);
}
}  // namespace
}  // namespace varnel

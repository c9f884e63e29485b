// Auto-detection: the detectors' rules, the decision rule with its messages, the shipped CJK
// samples cut at every byte, and the detecting source and sink against an explicit conversion.
#include <varnel/conversion/behavior.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/detect/detect.h>
#include <varnel/encodings/encodings.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/string_sinks.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;

// Converts char by char, so "\xA4" becomes the byte 0xA4 whether char is signed or not. A literal
// ends at its first NUL, so input with zero bytes is written as a Bytes list instead.
Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Backing store for whatever a test creates through the allocator. Declare it before the pointer
// that owns the created object, so that the arena is still there when that object is destroyed.
struct Allocator {
    alignas(std::max_align_t) unsigned char arena[256];
    LinearAllocator allocator{arena, sizeof arena};
};

struct DeleteDetector {
    void operator()(ExternalEncodingDetector* d) const { delete d; }
};
using DetectorPtr = std::unique_ptr<ExternalEncodingDetector, DeleteDetector>;

// The detector's score after the given arrivals and the end of the input.
int32_t ScoreAfter(const ExternalEncoding& encoding, const std::vector<std::string>& arrivals,
                   bool end = true) {
    Allocator a;
    DetectorPtr detector(encoding.CreateEncodingDetector(a.allocator));
    Bytes all;
    for (const std::string& arrival : arrivals) {
        // Each call passes the start of all bytes so far, the start of the new ones and their end.
        // The insert may move the vector's storage, so the pointers are taken afresh after it and
        // those of an earlier call no longer hold.
        const std::size_t old = all.size();
        all.insert(all.end(), arrival.begin(), arrival.end());
        detector->ExamineBytes(all.data(), all.data() + old, all.data() + all.size());
    }
    // The end of the input can still change the score: "a\xE3\x81" comes to -1 because the
    // sequence is left unfinished.
    if (end) detector->EndOfInput(all.data(), all.data() + all.size());
    return detector->GetScore();
}

TEST(Detectors, Scores) {
    struct Case {
        const char* what;
        // A function rather than an object, so the encoding is fetched when the case runs.
        ExternalEncoding& (*encoding)();
        // One string per arrival. Some literals are written in two parts because a hex escape
        // swallows every hex digit after it: "\x80abc" would be read as a single escape.
        std::vector<std::string> arrivals;
        int32_t score;
    };
    // Some scores traced. The stray 0x80 costs 1 and makes the detector expect nine continuations,
    // so the letters a to i cost 9 more: -10. HZ starts at -1 and gains 1 for each shift, so "~{"
    // and "~}" bring it to 1. In ISO-2022-JP the escape gains 1 and the high byte takes it back:
    // 0. In the UTF-7 run, "+A-" carries six bits, too few for a 16-bit unit, and 0xA4 is not
    // ASCII: -2.
    const Case cases[] = {
        {"a stray continuation makes nine more",
         ExternalEncoding::Unicode20UTF8,
         {"\x80"
          "abcdefghi"},
         -10},
        {"UTF-8 cut off", ExternalEncoding::Unicode20UTF8, {"a\xE3\x81"}, -1},
        {"UTF-8 split", ExternalEncoding::Unicode20UTF8, {"\xE3", "\x81\x82"}, 0},
        {"ISO-2022-JP escape split", ExternalEncoding::ISO2022JP, {"a\x1B$", "B"}, 1},
        {"ISO-2022-JP escape split after ESC", ExternalEncoding::ISO2022JP, {"\x1B", "(J"}, 1},
        {"ESC ( B not counted", ExternalEncoding::ISO2022JP, {"\x1B(B\x1B$@"}, 1},
        {"ISO-2022-JP high byte", ExternalEncoding::ISO2022JP, {"\x1B$B\xA4"}, 0},
        {"ISO-2022-KR header split", ExternalEncoding::ISO2022KR, {"\x1B$)", "C"}, 1},
        {"HZ starts below zero", ExternalEncoding::HZGB2312, {"plain"}, -1},
        {"HZ shifts", ExternalEncoding::HZGB2312, {"~{<:Ky", "~}"}, 1},
        {"a byte-order mark",
         ExternalEncoding::Unicode20ByteStream,
         {"\xFF",
          "\xFE"
          "a"},
         1},
        {"no mark",
         ExternalEncoding::Unicode20ByteStream,
         {"ab"},
         std::numeric_limits<int32_t>::min()},
        // The byte that breaks a sequence is read afresh: one problem, and the quotation mark
        // is plain text.
        {"Shift_JIS lead before a quotation mark", ExternalEncoding::ShiftJIS, {"\x81\"a"}, -1},
        {"EUC-KR lead before ASCII",
         ExternalEncoding::EUCKR,
         {"\xB0"
          "a"},
         -1},
        {"EUC-KR cut off", ExternalEncoding::EUCKR, {"a\xB0"}, -1},
        {"GB2312 pair", ExternalEncoding::GB2312, {"\xB0\xA1"}, 0},
        {"UTF-7 bad run", ExternalEncoding::Unicode20UTF7, {"+A-+-+Jjo-\xA4"}, -2},
        {"UTF-7 open run costs nothing", ExternalEncoding::Unicode20UTF7, {"+AG"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreAfter(c.encoding(), c.arrivals), c.score) << c.what;
}

TEST(Detectors, KatakanaLowersTheTieBreaker) {
    Allocator a;
    DetectorPtr euc(ExternalEncoding::EUCPkdFmtJapanese().CreateEncodingDetector(a.allocator));
    // Two halfwidth katakana, 8E B1 and 8E B2, then the hiragana pair A4 A2. Each katakana takes 1
    // from the tie-breaker and the hiragana nothing, which gives -2. All three are legal codes, so
    // the score stays 0.
    const Bytes bytes = B("\x8E\xB1\x8E\xB2\xA4\xA2");
    euc->ExamineBytes(bytes.data(), bytes.data(), bytes.data() + bytes.size());
    EXPECT_EQ(euc->GetScore(), 0);
    EXPECT_EQ(euc->GetTieBreaker(), -2);
}

// The messages a detection prints with messages enabled, and the chosen encoding.
struct Detected {
    std::string chosen;
    std::string messages;
};

Detected DetectThroughSource(ExternalEncoding& autoDetect, const Bytes& bytes,
                             std::size_t firstArrival = 0) {
    VarnelBehavior behavior;
    // Set on the input before the decoding source is created from it, which is the only way the
    // detection learns that messages are wanted.
    behavior.SetDisplayAutoDetectMessages(true);
    // Two arrivals: up to firstArrival, then the rest (0: one arrival).
    struct Split final : CharSource {
        Split(const Bytes& b, std::size_t at)
            : bytes(b), cut(at == 0 || at > b.size() ? b.size() : at) {}
        bool FillBuffer() override {
            const unsigned char* start = bytes.data();
            // A null position marks the first fill. The cut is 0 only for empty input, where this
            // reports the end at once.
            if (position == nullptr) {
                position = start;
                limit = start + cut;
                return cut > 0;
            }
            // The limit has reached the end of the data, so nothing is left. With six bytes cut at
            // 4, the fills are bytes 0 to 3, then 4 and 5, then false.
            if (limit == start + bytes.size()) return false;
            position = limit;
            limit = start + bytes.size();
            return true;
        }
        // A reference, so the caller's bytes must outlive the source. A temporary argument does,
        // as it lasts until the whole call expression ends.
        const Bytes& bytes;
        std::size_t cut;
    } input(bytes, firstArrival);
    input.SetBehavior(&behavior);
    Allocator a;
    testing::internal::CaptureStderr();
    std::unique_ptr<EncodingReporter> source(autoDetect.CreateDecodingSource(input, a.allocator));
    // Nothing pulls text from the source, so the detection has to be over by the time this call
    // returns. The captured output is taken only afterwards and therefore holds all its messages.
    const std::string chosen = source->DetectedEncoding().Name();
    return {chosen, testing::internal::GetCapturedStderr()};
}

TEST(DecisionRule, PlainAsciiIsAssumedAtTheEnd) {
    const Bytes ascii = B("plain text");
    const Detected ja = DetectThroughSource(ExternalEncoding::JapaneseAutoDetect(), ascii);
    EXPECT_EQ(ja.chosen, ExternalEncoding::ShiftJIS().Name());
    char line[128];
    std::string expected =
        std::string("Assuming encoding ") + ja.chosen + "\n  10 bytes examined\n";
    // The order matters twice. The message lists the candidates this way, and as all four stand at
    // 0 with a tie-breaker of 0, the first of them, Shift_JIS, is the one assumed.
    for (ExternalEncoding* e :
         {&ExternalEncoding::ShiftJIS(), &ExternalEncoding::EUCPkdFmtJapanese(),
          &ExternalEncoding::Unicode20UTF8(), &ExternalEncoding::ISO2022JP()}) {
        std::snprintf(line, sizeof line, "%15s: %11d, %11d tie-breaker\n", e->Name(), 0, 0);
        expected += line;
    }
    // Without a byte-order mark this candidate has the lowest int32_t, -2147483648, which fills
    // the 11 columns exactly and can never tie with the others.
    std::snprintf(line, sizeof line, "%15s: %11d, %11d tie-breaker\n",
                  ExternalEncoding::Unicode20ByteStream().Name(),
                  std::numeric_limits<int32_t>::min(), 0);
    expected += line;
    EXPECT_EQ(ja.messages, expected);
    EXPECT_EQ(DetectThroughSource(ExternalEncoding::ChineseAutoDetect(), ascii).chosen,
              ExternalEncoding::GB2312().Name());
    EXPECT_EQ(DetectThroughSource(ExternalEncoding::KoreanAutoDetect(), ascii).chosen,
              ExternalEncoding::ISO2022KR().Name());
    // No bytes at all: the same choices.
    EXPECT_EQ(DetectThroughSource(ExternalEncoding::JapaneseAutoDetect(), {}).chosen,
              ExternalEncoding::ShiftJIS().Name());
    EXPECT_EQ(DetectThroughSource(ExternalEncoding::ChineseAutoDetect(), {}).chosen,
              ExternalEncoding::GB2312().Name());
    EXPECT_EQ(DetectThroughSource(ExternalEncoding::KoreanAutoDetect(), {}).chosen,
              ExternalEncoding::ISO2022KR().Name());
}

TEST(DecisionRule, ALeaderDecidesAfterItsArrival) {
    // The first arrival is FF FE 61 00. The mark alone puts the byte stream at 1, ahead of the
    // rest, so the last two bytes are not needed for the choice.
    const Detected bom = DetectThroughSource(ExternalEncoding::JapaneseAutoDetect(),
                                             Bytes{0xFF, 0xFE, 0x61, 0x00, 0x62, 0x00}, 4);
    EXPECT_EQ(bom.chosen, ExternalEncoding::Unicode20ByteStream().Name());
    // Only the first line is compared: "Chose" for a decision on the scores, where plain ASCII
    // gave "Assuming".
    EXPECT_EQ(bom.messages.substr(0, bom.messages.find('\n') + 1),
              std::string("Chose encoding ") + bom.chosen + "\n");
    EXPECT_NE(bom.messages.find("  4 bytes examined\n"), std::string::npos);
    // The cut falls right after "~}", the eighth byte. HZ then stands at -1 + 2 = 1, while the
    // other candidates gain nothing from ASCII.
    const Detected hz =
        DetectThroughSource(ExternalEncoding::ChineseAutoDetect(), B("~{<:Ky~} more"), 8);
    EXPECT_EQ(hz.chosen, ExternalEncoding::HZGB2312().Name());
    EXPECT_NE(hz.messages.find("  8 bytes examined\n"), std::string::npos);
    // Messages stay off under the default behavior.
    testing::internal::CaptureStderr();
    // A null range is an empty input. Nothing is decided, yet the result still lists both Korean
    // candidates.
    const DetectionResult quiet = DetectEncoding(nullptr, nullptr, DetectionLanguage::kKorean);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(quiet.decided);
    EXPECT_EQ(quiet.candidates.size(), 2u);
}

// A file that cannot be opened yields an empty vector, not an error. Binary mode keeps line ends
// and control bytes as they are stored.
Bytes ReadSample(const std::string& name) {
    std::ifstream file(std::string(VARNEL_SAMPLES_DIR) + "/encoded/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::u16string Convert(ExternalEncoding& from, const Bytes& bytes) {
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    InternalEncodingConverter converter(input, from, InternalEncoding::Unicode());
    std::u16string text;
    // The casts below reinterpret ky_wchar units as char16_t, which needs both to have the same
    // size.
    static_assert(sizeof(char16_t) == sizeof(ky_wchar));
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    // Each pass copies the units on offer, then reports them all as used with DoneWith(end), so
    // that the next GetBuffer moves on to new ones.
    while (converter.GetBuffer(begin, end)) {
        text.append(reinterpret_cast<const char16_t*>(begin),
                    reinterpret_cast<const char16_t*>(end));
        converter.DoneWith(end);
    }
    return text;
}

TEST(Samples, EachIsDetectedWhereverItIsCut) {
    struct Case {
        const char* file;
        DetectionLanguage language;
        ExternalEncoding& (*expected)();
    };
    const Case cases[] = {
        {"japanese.shift_jis.txt", DetectionLanguage::kJapanese, ExternalEncoding::ShiftJIS},
        {"japanese-od-help.shift_jis.txt", DetectionLanguage::kJapanese,
         ExternalEncoding::ShiftJIS},
        {"japanese.euc-jp.txt", DetectionLanguage::kJapanese, ExternalEncoding::EUCPkdFmtJapanese},
        {"japanese-od-help.euc-jp.txt", DetectionLanguage::kJapanese,
         ExternalEncoding::EUCPkdFmtJapanese},
        {"japanese.iso-2022-jp.txt", DetectionLanguage::kJapanese, ExternalEncoding::ISO2022JP},
        {"chinese-simplified.gb2312.txt", DetectionLanguage::kChinese, ExternalEncoding::GB2312},
        {"chinese-simplified-od-help.gb2312.txt", DetectionLanguage::kChinese,
         ExternalEncoding::GB2312},
        {"chinese-simplified.hz.txt", DetectionLanguage::kChinese, ExternalEncoding::HZGB2312},
        {"chinese-traditional.big5.txt", DetectionLanguage::kChinese, ExternalEncoding::Big5},
        {"chinese-traditional-od-help.big5.txt", DetectionLanguage::kChinese,
         ExternalEncoding::Big5},
        {"korean.euc-kr.txt", DetectionLanguage::kKorean, ExternalEncoding::EUCKR},
        {"korean-od-help.euc-kr.txt", DetectionLanguage::kKorean, ExternalEncoding::EUCKR},
        {"korean.iso-2022-kr.txt", DetectionLanguage::kKorean, ExternalEncoding::ISO2022KR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = ReadSample(c.file);
        // Stops the test here, since with no bytes the loop over the cuts would run zero times and
        // check nothing.
        ASSERT_FALSE(bytes.empty());
        ExternalEncoding& expected = c.expected();
        const DetectionResult whole =
            DetectEncoding(bytes.data(), bytes.data() + bytes.size(), c.language);
        // Encodings are compared by address, so the detector must return the very object the
        // accessor gives.
        EXPECT_EQ(whole.encoding, &expected);
        // GB 2312 text is also well-formed Big5: the two tie, and the earlier candidate is
        // assumed at the end.
        EXPECT_EQ(whole.decided, &expected != &ExternalEncoding::GB2312());
        const std::u16string text = Convert(expected, bytes);
        ExternalEncoding& autoDetect =
            const_cast<AutoDetectEncoding&>(AutoDetectEncodingFor(c.language));
        // Starts at 1 because DetectThroughSource takes 0 as one single arrival. For each cut, the
        // first arrival may end inside a character or an escape sequence.
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            EXPECT_EQ(DetectThroughSource(autoDetect, bytes, cut).chosen, expected.Name())
                << "cut at " << cut;
        }
        // The detecting converter delivers what an explicit conversion does.
        EXPECT_EQ(Convert(autoDetect, bytes), text);
    }
}

TEST(DetectingSink, HoldsBytesUntilDecidedThenDecodesThemAll) {
    const Bytes bytes = ReadSample("japanese.euc-jp.txt");
    const std::u16string expected = Convert(ExternalEncoding::EUCPkdFmtJapanese(), bytes);
    // Single bytes split every two-byte code between Put calls, the odd step of 7 makes the cuts
    // drift against the pairs, and the last step sends everything in one Put.
    for (std::size_t step : {std::size_t(1), std::size_t(7), bytes.size()}) {
        StringChar16Sink output;
        Allocator a;
        {
            std::unique_ptr<CharSink> sink(
                ExternalEncoding::JapaneseAutoDetect().CreateDecodingSink(output, a.allocator));
            // The last piece is cut short at the end: 20 bytes in steps of 7 go in as 7, 7 and 6.
            for (std::size_t i = 0; i < bytes.size(); i += step)
                sink->Put(bytes.data() + i, bytes.data() + std::min(bytes.size(), i + step));
            // Finish marks the end of the input, where a choice still open must be made and held
            // bytes decoded, so it comes before Flush. The output is compared only after the sink
            // is destroyed.
            sink->Finish();
            sink->Flush();
        }
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(output.data()),
                                 static_cast<std::size_t>(output.size())),
                  expected)
            << step;
    }
}

// Counts the problems it is handed, then answers as the built-in behavior does.
class Counting final : public VarnelBehavior {
  public:
    // The base class handles each problem after it is counted, so conversion goes on and a later
    // problem would be counted too.
    int problems = 0;
    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        ++problems;
        VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
    }
};

// A behavior set on a detecting converter still hears of the problems met after the choice:
// the stage built for the chosen encoding takes it over, for a source and for a sink.
TEST(DetectingStreams, KeepTheBehaviorSetOnThemAfterTheChoice) {
    Bytes bytes = ReadSample("japanese.euc-jp.txt");
    // 0xFF is not legal in EUC-JP, so it makes exactly one problem. The full stop after it keeps
    // the bad byte from being the last of the input.
    bytes.push_back(0xFF);
    bytes.push_back('.');

    Counting reading;
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    InternalEncodingConverter source(input, ExternalEncoding::JapaneseAutoDetect(),
                                     InternalEncoding::Unicode());
    // Set before the first GetBuffer, so before any byte has been read and an encoding chosen.
    source.SetBehavior(&reading);
    const ky_wchar* begin = nullptr;
    const ky_wchar* end = nullptr;
    // The text is thrown away. The loop only drives the converter to the end, where the bad byte
    // lies.
    while (source.GetBuffer(begin, end))
        source.DoneWith(end);
    // Exactly one also shows that the candidates' trial reading of the same bytes reports no
    // problems of its own.
    EXPECT_EQ(reading.problems, 1);

    Counting writing;
    StringChar16Sink output;
    {
        ExternalEncodingConverterSink sink(ExternalEncoding::JapaneseAutoDetect(),
                                           InternalEncoding::Unicode(), output);
        // As with the source, the behavior is in place before the first Put hands over bytes to
        // detect.
        sink.SetBehavior(&writing);
        sink.Put(bytes.data(), bytes.data() + bytes.size());
        sink.Finish();
    }
    EXPECT_EQ(writing.problems, 1);
}

TEST(DetectingEncodings, CannotWrite) {
    for (ExternalEncoding* e :
         {&ExternalEncoding::ChineseAutoDetect(), &ExternalEncoding::JapaneseAutoDetect(),
          &ExternalEncoding::KoreanAutoDetect()}) {
        EXPECT_FALSE(e->IsValidForOutput());
        // The UCS-2 byte stream among the candidates is not byte-oriented.
        EXPECT_EQ(e->IsByteOriented(), e == &ExternalEncoding::KoreanAutoDetect());
        // The names are registered: looking one up gives back the same object, not an equal one.
        EXPECT_EQ(TextEncoding::Lookup(e->Name()), e);
    }
}

}  // namespace
}  // namespace varnel

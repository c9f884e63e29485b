// The grammar detectors scan several stretches at once from a packed table and pass over
// ASCII blocks, the UTF-8 detector walks from sequence start to sequence start,
// and the HZ detector counts runs up to a tilde in ASCII mode, and the escape detectors count high
// bytes a block at a time; this checks them against a plain byte-by-byte reading of their rules, on
// real text in every CJK encoding and on random bytes, whole, cut at every place and fed one byte
// at a time.
#include <varnel/detect/detect.h>
#include <varnel/encodings/encodings.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace varnel {
namespace {

using Bytes = std::vector<unsigned char>;

struct Standing {
    int32_t score = 0;
    int32_t tieBreaker = 0;
    bool operator==(const Standing& o) const {
        return score == o.score && tieBreaker == o.tieBreaker;
    }
};

// The rule read one byte at a time: an illegal byte costs 1; a byte that breaks a sequence
// costs 1 and is read again from the initial state; an unfinished sequence at the end costs 1;
// with `katakana`, each code decoding to U+FF61-U+FF9F lowers the tie-breaker.
Standing Reference(const TableDrivenEncoding& encoding, const Bytes& bytes, bool katakana) {
    const ByteGrammar& grammar = encoding.Grammar();
    ByteGrammarState state;
    Standing standing;
    for (std::size_t i = 0; i < bytes.size();) {
        const bool mid = !state.Initial();
        uint32_t code = 0;
        const int32_t kind = grammar.Step(state, bytes[i], code);
        if (kind == ByteGrammar::kFinal) {
            ky_wchar unit = 0;
            if (katakana && encoding.CodeToUnicode(code, unit) && unit >= 0xFF61 && unit <= 0xFF9F)
                --standing.tieBreaker;
        } else if (kind != ByteGrammar::kLead) {
            --standing.score;
            if (mid) continue;
        }
        ++i;
    }
    if (!state.Initial()) --standing.score;
    return standing;
}

// The UTF-8 rule read one byte at a time: with e continuation bytes expected, a byte that is
// not one costs 1 and e falls by 1 whatever it is; otherwise a continuation byte costs 1 and
// the byte sets e (9 for a stray continuation); e above 0 at the end costs 1.
Standing ReferenceUTF8(const Bytes& bytes) {
    Standing standing;
    uint32_t e = 0;
    for (unsigned char b : bytes) {
        const bool continuation = (b & 0xC0) == 0x80;
        if (e > 0) {
            standing.score -= !continuation;
            --e;
            continue;
        }
        standing.score -= continuation;
        e = b < 0x80   ? 0
            : b < 0xC0 ? 9
            : b < 0xE0 ? 1
            : b < 0xF0 ? 2
            : b < 0xF8 ? 3
            : b < 0xFC ? 4
                       : 5;
    }
    standing.score -= e > 0;
    return standing;
}

// The HZ rule: every byte runs through the HZ machine; an illegal byte or a GB-mode byte that
// is not part of a pair costs 1, each "~{" and "~}" gains 1, from -1.
Standing ReferenceHZ(const Bytes& bytes) {
    const HZStateMachine& machine = HZStateMachine::Instance();
    Standing standing{-1, 0};
    uint16_t state = 0;
    for (unsigned char b : bytes) {
        const ByteStateMachine::Transition& t = machine.Lookup(state, b);
        if (t.action == kHZIllegal || t.action == kHZGBModeByte) --standing.score;
        if (t.action == kHZEnterGB || t.action == kHZLeaveGB) ++standing.score;
        state = t.next;
    }
    return standing;
}

// The escape rules: each designation (ESC ( J, ESC $ @, ESC $ B for ISO-2022-JP; the header
// ESC $ ) C for ISO-2022-KR) gains 1, each byte with the high bit set costs 1.
Standing ReferenceEscapes(const Bytes& bytes, const std::vector<std::string>& sequences) {
    Standing standing;
    const std::string text(bytes.begin(), bytes.end());
    for (const std::string& sequence : sequences) {
        for (std::size_t at = text.find(sequence); at != std::string::npos;
             at = text.find(sequence, at + 1))
            ++standing.score;
    }
    for (unsigned char b : bytes)
        standing.score -= b >> 7;
    return standing;
}

Standing ReferenceISO2022JP(const Bytes& bytes) {
    return ReferenceEscapes(bytes, {"\x1B(J", "\x1B$@", "\x1B$B"});
}

Standing ReferenceISO2022KR(const Bytes& bytes) {
    return ReferenceEscapes(bytes, {"\x1B$)C"});
}

// The detector's standing after the bytes arrive in pieces of the given sizes (the last piece
// takes the rest) and the input ends.
Standing Detected(const ExternalEncoding& encoding, const Bytes& bytes,
                  const std::vector<std::size_t>& pieces, bool endOfInput = true) {
    alignas(std::max_align_t) unsigned char arena[256];
    LinearAllocator allocator(arena, sizeof arena);
    std::unique_ptr<ExternalEncodingDetector> detector(encoding.CreateEncodingDetector(allocator));
    std::size_t done = 0;
    for (std::size_t piece : pieces) {
        const std::size_t next = std::min(bytes.size(), done + piece);
        detector->ExamineBytes(bytes.data(), bytes.data() + done, bytes.data() + next);
        done = next;
    }
    detector->ExamineBytes(bytes.data(), bytes.data() + done, bytes.data() + bytes.size());
    if (endOfInput) detector->EndOfInput(bytes.data(), bytes.data() + bytes.size());
    return {detector->GetScore(), detector->GetTieBreaker()};
}

Bytes ReadSample(const std::string& name) {
    std::ifstream file(std::string(VARNEL_SAMPLES_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Arrival sizes of 1 to `most` bytes, drawn at random, that together cover `size` bytes.
std::vector<std::size_t> RandomPieces(std::mt19937& random, std::size_t size, unsigned most) {
    std::vector<std::size_t> pieces;
    for (std::size_t done = 0; done < size; done += pieces.back())
        pieces.push_back(1 + random() % most);
    return pieces;
}

// Up to 3000 random bytes from `classes`, some runs leaning to ASCII so that blocks of it come
// between the others.
template <std::size_t N>
Bytes RandomRun(std::mt19937& random, const unsigned char (&classes)[N]) {
    Bytes bytes(1 + random() % 3000);
    const unsigned asciiShare = random() % 4;
    for (unsigned char& b : bytes)
        b = random() % 4 < asciiShare ? 'a' : classes[random() % N];
    return bytes;
}

std::vector<Bytes> Inputs() {
    std::vector<Bytes> inputs;
    // The shipped samples: UTF-8 text, and the same text in the CJK encodings.
    for (const char* name :
         {"japanese.txt", "chinese-traditional.txt", "encoded/japanese.shift_jis.txt",
          "encoded/japanese-od-help.cp932.txt", "encoded/japanese.euc-jp.txt",
          "encoded/japanese.iso-2022-jp.txt", "encoded/korean.iso-2022-kr.txt",
          "encoded/chinese-simplified.gb2312.txt", "encoded/chinese-traditional.big5.txt",
          "encoded/chinese-simplified.hz.txt", "encoded/korean.euc-kr.txt",
          "encoded/latin.iso-8859-1.txt"}) {
        inputs.push_back(ReadSample(name));
        EXPECT_FALSE(inputs.back().empty()) << name;
    }
    // Random bytes, mostly high, with runs of ASCII so that the ASCII blocks are both passed
    // over and cut into.
    std::mt19937 random(15);
    Bytes noise;
    for (int run = 0; run < 2000; ++run) {
        const bool ascii = random() % 3 == 0;
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i)
            noise.push_back(static_cast<unsigned char>(ascii ? random() % 0x80 : random()));
    }
    inputs.push_back(noise);
    // HZ-like noise: shifts, pairs, stray single bytes, line breaks and high bytes in both
    // modes, for the HZ detector's ways out of a run of pairs.
    Bytes hz;
    const char* const tokens[] = {"~{", "~}", "~~", "~\n",  "\n",       "\r\n",
                                  "<:", "Ky", "!",  "\x7E", "\xB0\xA1", "  "};
    for (int i = 0; i < 20000; ++i) {
        const std::string token = tokens[random() % (sizeof tokens / sizeof tokens[0])];
        hz.insert(hz.end(), token.begin(), token.end());
    }
    inputs.push_back(hz);
    // Plain HZ, as an encoder writes it: pairs, a few with a second byte of 0x78-0x7E (a tilde
    // too), braces in ASCII, runs of every length so that the shifts and pairs fall at every
    // place of a block; and rarely what plain HZ does not have: "~~", a line continuation, an
    // empty run, an odd byte, a space or bad byte in GB mode, a high byte.
    Bytes plainHz;
    const char* const rare[] = {"~~", "~\n",   "~{~}", " ",    "A",
                                "A ", "A\x7F", "\x7F", "\x78", "\xB0"};
    for (int run = 0; run < 4000; ++run) {
        const std::size_t ascii = random() % 12;
        for (std::size_t i = 0; i < ascii; ++i)
            plainHz.push_back(static_cast<unsigned char>(
                random() % 8 == 0 ? "{}"[random() % 2] : 0x20 + random() % 0x5E));
        plainHz.insert(plainHz.end(), {'~', '{'});
        for (std::size_t i = random() % 14; i > 0; --i) {
            plainHz.push_back(static_cast<unsigned char>(0x21 + random() % 0x57));
            plainHz.push_back(static_cast<unsigned char>(
                random() % 16 == 0 ? 0x78 + random() % 7 : 0x21 + random() % 0x57));
        }
        if (random() % 40 == 0) {
            const std::string token = rare[random() % (sizeof rare / sizeof rare[0])];
            plainHz.insert(plainHz.end(), token.begin(), token.end());
        }
        plainHz.insert(plainHz.end(), {'~', '}'});
    }
    inputs.push_back(plainHz);
    // Runs of high bytes of even and odd length between ASCII, from the lead and trail ranges
    // of the two-byte grammars and bytes just outside them, so that pairs are cut by the
    // blocks' and the lanes' edges every way and stray bytes break them.
    Bytes pairs;
    const unsigned char kHigh[] = {0x80, 0x81, 0x9F, 0xA0, 0xA1, 0xB0, 0xC8, 0xDF, 0xE0,
                                   0xF7, 0xF8, 0xF9, 0xFC, 0xFD, 0xFE, 0xFF, 0x8E, 0x8F};
    for (int run = 0; run < 6000; ++run) {
        const std::size_t length = random() % 8;
        const bool ascii = random() % 2 == 0;
        for (std::size_t i = 0; i < length; ++i) {
            const bool odd = random() % 4 == 0;
            pairs.push_back(ascii ? static_cast<unsigned char>(0x20 + random() % 0x5F)
                            : odd ? kHigh[random() % sizeof kHigh]
                                  : static_cast<unsigned char>(0xB0 + random() % 0x40));
        }
    }
    inputs.push_back(pairs);
    // Halfwidth katakana as Shift_JIS single bytes and EUC-JP pairs, between ideographs.
    Bytes kana;
    for (int i = 0; i < 500; ++i) {
        const unsigned char k = static_cast<unsigned char>(0xA1 + i % 63);
        for (unsigned char b : {static_cast<unsigned char>(0x8E), k, k,
                                static_cast<unsigned char>(0xB0), static_cast<unsigned char>(0xA1),
                                static_cast<unsigned char>('a'), static_cast<unsigned char>(0x8F),
                                static_cast<unsigned char>(0xB0), static_cast<unsigned char>(0xA1)})
            kana.push_back(b);
    }
    inputs.push_back(kana);
    return inputs;
}

struct Candidate {
    ExternalEncoding& (*encoding)();
    bool katakana;
    Standing (*reference)(const Bytes&) = nullptr;
};

const Candidate kCandidates[] = {
    {ExternalEncoding::ShiftJIS, true},
    {ExternalEncoding::CP932, true},
    {ExternalEncoding::EUCPkdFmtJapanese, true},
    {ExternalEncoding::GB2312, false},
    {ExternalEncoding::Big5, false},
    {ExternalEncoding::EUCKR, false},
    {ExternalEncoding::Unicode20UTF8, false, ReferenceUTF8},
    {ExternalEncoding::HZGB2312, false, ReferenceHZ},
    {ExternalEncoding::ISO2022JP, false, ReferenceISO2022JP},
    {ExternalEncoding::ISO2022KR, false, ReferenceISO2022KR},
};

TEST(DetectorScan, AgreesWithByteByByteReadingHoweverTheBytesArrive) {
    const std::vector<Bytes> inputs = Inputs();
    std::mt19937 random(7);
    for (const Candidate& c : kCandidates) {
        const ExternalEncoding& encoding = c.encoding();
        SCOPED_TRACE(encoding.Name());
        const auto reference = [&c, &encoding](const Bytes& bytes) {
            return c.reference != nullptr
                       ? c.reference(bytes)
                       : Reference(static_cast<const TableDrivenEncoding&>(encoding), bytes,
                                   c.katakana);
        };
        for (std::size_t n = 0; n < inputs.size(); ++n) {
            SCOPED_TRACE("input " + std::to_string(n));
            const Bytes& bytes = inputs[n];
            const Standing expected = reference(bytes);
            EXPECT_EQ(Detected(encoding, bytes, {}), expected) << "whole";
            const std::vector<std::size_t> pieces = RandomPieces(random, bytes.size(), 3000);
            EXPECT_EQ(Detected(encoding, bytes, pieces), expected) << "random pieces";
            // Every cut of the first 600 bytes into two arrivals, and one byte at a time.
            const Bytes head(bytes.begin(),
                             bytes.begin() + std::min<std::size_t>(600, bytes.size()));
            const Standing headExpected = reference(head);
            for (std::size_t cut = 0; cut <= head.size(); ++cut)
                ASSERT_EQ(Detected(encoding, head, {cut}), headExpected) << "cut at " << cut;
            EXPECT_EQ(Detected(encoding, head, std::vector<std::size_t>(head.size(), 1)),
                      headExpected)
                << "one byte at a time";
        }
    }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// A long arrival reaches the detectors in slices; the scores and the decision are those of
// each detector shown the arrival in one call.
TEST(DetectorScan, ALongArrivalScoresAsOneCall) {
    Bytes bytes;
    for (const Bytes& input : Inputs())
        bytes.insert(bytes.end(), input.begin(), input.end());
    while (bytes.size() < 300 * 1024)
        bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + bytes.size() / 2);
    for (DetectionLanguage language :
         {DetectionLanguage::kJapanese, DetectionLanguage::kChinese, DetectionLanguage::kKorean}) {
        alignas(std::max_align_t) unsigned char arena[1024];
        LinearAllocator allocator(arena, sizeof arena);
        EncodingDetectorSet set(AutoDetectEncodingFor(language), allocator);
        // The arrival decides here; the end of the input would only for a tie.
        const bool decidedOnArrival =
            set.Examine(bytes.data(), bytes.data() + bytes.size()) != nullptr;
        set.DecideAtEnd();
        for (const CandidateScore& candidate : set.Result().candidates) {
            SCOPED_TRACE(candidate.encoding->Name());
            const Standing alone =
                Detected(*candidate.encoding, bytes, {bytes.size()}, !decidedOnArrival);
            EXPECT_EQ(candidate.score, alone.score);
            EXPECT_EQ(candidate.tieBreaker, alone.tieBreaker);
        }
    }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// The UTF-8 walk over whole blocks: a byte of every class at every offset of the first blocks,
// among ASCII, valid three-byte sequences, continuation bytes and two-byte codes of another
// encoding, so that sequences start, end and are cut at every place around the blocks' edges;
// whole, and in two arrivals cut near the byte and at the edges.
TEST(DetectorScan, UTF8BlocksAgreeWithTheWalkAtEveryOffset) {
    const unsigned char kClasses[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC3, 0xDF, 0xE0,
                                      0xE3, 0xEF, 0xF0, 0xF7, 0xF8, 0xFB, 0xFC, 0xFF};
    const std::vector<Bytes> backgrounds = {Bytes{'a'}, Bytes{0xE3, 0x81, 0x82}, Bytes{0x80},
                                            Bytes{0x82, 0xA0}, Bytes{0xFC, 'x'}};
    const ExternalEncoding& utf8 = ExternalEncoding::Unicode20UTF8();
    for (const Bytes& background : backgrounds) {
        Bytes base;
        while (base.size() < 300)
            base.insert(base.end(), background.begin(), background.end());
        for (unsigned char byte : kClasses) {
            for (std::size_t at = 0; at < 200; ++at) {
                Bytes bytes = base;
                bytes[at] = byte;
                // A lead with its continuations too, so that whole sequences cross the edges.
                Bytes whole = bytes;
                for (std::size_t i = 1; i <= 5 && at + i < whole.size(); ++i)
                    whole[at + i] = 0x80 | static_cast<unsigned char>(i);
                for (const Bytes* input : {&bytes, &whole}) {
                    const Standing expected = ReferenceUTF8(*input);
                    ASSERT_EQ(Detected(utf8, *input, {}), expected)
                        << "byte " << int(byte) << " at " << at;
                    std::vector<std::size_t> cuts = {1, 63, 64, 65, 127, 128, 129};
                    for (std::size_t d = 0; d < 12; ++d)
                        cuts.push_back(at + d > 5 ? at + d - 5 : 0);
                    for (std::size_t cut : cuts)
                        ASSERT_EQ(Detected(utf8, *input, {cut}), expected)
                            << "byte " << int(byte) << " at " << at << " cut at " << cut;
                }
            }
        }
    }
}

// Long random runs of bytes from every class, cut into random arrivals, against the walk.
TEST(DetectorScan, UTF8BlocksAgreeWithTheWalkOnRandomRuns) {
    const unsigned char kBytes[] = {'a',  ' ',  0x80, 0x9F, 0xBF, 0xC2, 0xDF, 0xE3,
                                    0xEF, 0xF0, 0xF4, 0xF8, 0xFB, 0xFC, 0xFE, 0xFF};
    const ExternalEncoding& utf8 = ExternalEncoding::Unicode20UTF8();
    std::mt19937 random(8);
    for (int n = 0; n < 300; ++n) {
        const Bytes bytes = RandomRun(random, kBytes);
        const Standing expected = ReferenceUTF8(bytes);
        ASSERT_EQ(Detected(utf8, bytes, {}), expected) << "input " << n;
        const std::vector<std::size_t> pieces = RandomPieces(random, bytes.size(), 200);
        ASSERT_EQ(Detected(utf8, bytes, pieces), expected) << "input " << n;
    }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// Every escape sequence the ISO-2022 detectors look for, and ESC ( B, which they do not count,
// at every offset of the blocks they test at once, with a high byte in some inputs, whole and
// cut into two arrivals at every place, so that sequences are split every way.
TEST(DetectorScan, EscapesAtEveryOffsetAndCut) {
    const std::string kSequences[] = {"\x1B(J", "\x1B$@", "\x1B$B", "\x1B(B", "\x1B$)C"};
    const Candidate kEscapes[] = {
        {ExternalEncoding::ISO2022JP, false, ReferenceISO2022JP},
        {ExternalEncoding::ISO2022KR, false, ReferenceISO2022KR},
    };
    for (const Candidate& c : kEscapes) {
        SCOPED_TRACE(c.encoding().Name());
        for (const std::string& sequence : kSequences) {
            for (std::size_t at = 0; at + sequence.size() <= 70; ++at) {
                Bytes bytes(70, 'a');
                std::copy(sequence.begin(), sequence.end(), bytes.begin() + at);
                if (at % 3 == 0) bytes[(at * 7) % bytes.size()] |= 0x80;
                const Standing expected = c.reference(bytes);
                for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
                    ASSERT_EQ(Detected(c.encoding(), bytes, {cut}), expected)
                        << "at " << at << " cut at " << cut;
            }
        }
    }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// The two-byte grammars settle whole blocks of 64 bytes from the classes of their bytes. A
// short sequence of every kind at every offset of the first blocks, over backgrounds of ASCII,
// complete pairs, pairs with an ASCII trail, katakana, and runs of bytes that may be lead or
// trail, so that pairs, three-byte codes and runs are cut at every place around the blocks'
// edges; whole, and in two arrivals cut near the sequence and at the edges.
TEST(DetectorScan, PairBlocksAgreeWithTheByteByByteReadingAtEveryOffset) {
    const std::vector<Bytes> sequences = {
        {0x81},
        {0x9F},
        {0xA0},
        {0xA1},
        {0xDF},
        {0xE0},
        {0xEA},
        {0xEB},
        {0xFD},
        {0xFF},
        {0x80},
        {0x8E},
        {0x8F},
        {0x8E, 0xB1},
        {0x8E, 0xE0},
        {0x8F, 0xB0},
        {0x8F, 0xB0, 0xA1},
        {0x8F, 0xA1},
        {0x8F, 0xB0, 0x41},
        {0x8F, 0xA9, 0xA1},
        {0x8E, 0xA9},
        {0x81, 0x40},
        {0x81, 0x7F},
        {0xB0, 0xA1, 0xB0},
        {0x41},
        {0x0A},
    };
    const std::vector<Bytes> backgrounds = {Bytes{'a'},
                                            Bytes{0xB0, 0xA1},
                                            Bytes{0x82, 'A'},
                                            Bytes{0xB1},
                                            Bytes{0xC8, 0xC8, 0xC8, 'x'},
                                            Bytes{0x8E, 0xB1, 0xA4, 0xA2}};
    for (const Candidate& c : kCandidates) {
        if (c.reference != nullptr) continue;
        const auto& encoding = static_cast<const TableDrivenEncoding&>(c.encoding());
        SCOPED_TRACE(encoding.Name());
        for (const Bytes& background : backgrounds) {
            Bytes base;
            while (base.size() < 260)
                base.insert(base.end(), background.begin(), background.end());
            for (const Bytes& sequence : sequences) {
                for (std::size_t at = 0; at < 136; ++at) {
                    // Around the start and the first two block edges.
                    if (at % 64 >= 8 && at % 64 < 56) continue;
                    Bytes bytes = base;
                    std::copy(sequence.begin(), sequence.end(), bytes.begin() + at);
                    const Standing expected = Reference(encoding, bytes, c.katakana);
                    std::vector<std::size_t> cuts = {1, 63, 64, 65, 128};
                    for (std::size_t d = 0; d < 4; ++d)
                        cuts.push_back(at + d > 1 ? at + d - 1 : 0);
                    ASSERT_EQ(Detected(encoding, bytes, {}), expected)
                        << "sequence " << int(sequence[0]) << " at " << at;
                    for (std::size_t cut : cuts)
                        ASSERT_EQ(Detected(encoding, bytes, {cut}), expected)
                            << "sequence " << int(sequence[0]) << " at " << at << " cut at " << cut;
                }
            }
        }
    }
}

// Long random runs of the bytes that matter to the two-byte grammars, some leaning to ASCII so
// that blocks of it come between the others, in random arrivals.
TEST(DetectorScan, PairBlocksAgreeWithTheByteByByteReadingOnRandomRuns) {
    const unsigned char kBytes[] = {'a',  '@',  0x7F, 0x80, 0x81, 0x8E, 0x8F, 0x9F,
                                    0xA0, 0xA1, 0xB0, 0xC8, 0xDF, 0xE0, 0xEA, 0xEB,
                                    0xF4, 0xF5, 0xF9, 0xFC, 0xFD, 0xFE, 0xFF, 0x00};
    std::mt19937 random(9);
    for (int n = 0; n < 200; ++n) {
        const Bytes bytes = RandomRun(random, kBytes);
        const std::vector<std::size_t> pieces = RandomPieces(random, bytes.size(), 300);
        for (const Candidate& c : kCandidates) {
            if (c.reference != nullptr) continue;
            const auto& encoding = static_cast<const TableDrivenEncoding&>(c.encoding());
            const Standing expected = Reference(encoding, bytes, c.katakana);
            ASSERT_EQ(Detected(encoding, bytes, {}), expected) << encoding.Name() << " input " << n;
            ASSERT_EQ(Detected(encoding, bytes, pieces), expected)
                << encoding.Name() << " input " << n;
        }
    }
}

}  // namespace
}  // namespace varnel

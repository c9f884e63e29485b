#include <varnel/detect/byte_grammar_detector.h>

#include <varnel/encoding/text_encoding_id.h>

#include "detect/ascii_runs.h"

namespace varnel {

ByteGrammarDetector::ByteGrammarDetector(const TableDrivenEncoding& forEncoding)
    : ExternalEncodingDetector(forEncoding, 0), tableEncoding(forEncoding) {
    // Where every 7-bit byte is a whole code of its own that is not a halfwidth katakana, a
    // run of them changes neither the score nor the tie-breaker and can be passed over.
    const ByteGrammar& grammar = forEncoding.Grammar();
    asciiIsPlain_ = true;
    for (unsigned byte = 0; byte < 0x80 && asciiIsPlain_; ++byte) {
        ByteGrammarState probe;
        uint32_t code = 0;
        ky_wchar unit = 0;
        asciiIsPlain_ =
            grammar.Step(probe, static_cast<unsigned char>(byte), code) == ByteGrammar::kFinal &&
            !(forEncoding.CodeToUnicode(code, unit) && unit >= 0xFF61 && unit <= 0xFF9F);
    }
}

void ByteGrammarDetector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                                       const unsigned char* end) {
    const ByteGrammar& grammar = tableEncoding.Grammar();
    for (const unsigned char* p = firstNew; p < end;) {
        if (asciiIsPlain_ && state.Initial()) {
            p = detail::SkipAscii(p, end);
            if (p == end) break;
        }
        const bool midSequence = !state.Initial();
        uint32_t code = 0;
        const int32_t kind = grammar.Step(state, *p, code);
        if (kind == ByteGrammar::kFinal) {
            CodeCompleted(code);
        } else if (kind != ByteGrammar::kLead) {
            --score;
            // The byte that broke a sequence starts afresh.
            if (midSequence) continue;
        }
        ++p;
    }
}

void ByteGrammarDetector::EndOfInput(const unsigned char*, const unsigned char*) {
    if (!state.Initial()) --score;
    state = ByteGrammarState();
}

void ByteGrammarDetector::CodeCompleted(uint32_t) {}

void KatakanaCountingDetector::CodeCompleted(uint32_t code) {
    ky_wchar unit = 0;
    if (tableEncoding.CodeToUnicode(code, unit) && unit >= 0xFF61 && unit <= 0xFF9F) --tieBreaker;
}

// The detectors of the table-driven encodings; the three Japanese encodings with halfwidth
// katakana also count them.
ExternalEncodingDetector* TableDrivenEncoding::CreateEncodingDetector(
    VarnelAllocator& allocator) const {
    const TextEncodingID id = GetTextEncodingID();
    if (id == TextEncodingID::CP932() || id == TextEncodingID::EUCPkdFmtJapanese() ||
        id == TextEncodingID::ShiftJIS())
        return new (allocator) KatakanaCountingDetector(*this);
    return new (allocator) ByteGrammarDetector(*this);
}

}  // namespace varnel

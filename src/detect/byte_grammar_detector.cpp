#include <varnel/detect/byte_grammar_detector.h>

#include <varnel/encoding/text_encoding_id.h>

namespace varnel {

ByteGrammarDetector::ByteGrammarDetector(const TableDrivenEncoding& forEncoding)
    : ExternalEncodingDetector(forEncoding, 0), tableEncoding(forEncoding) {}

void ByteGrammarDetector::ExamineBytes(const unsigned char*, const unsigned char* firstNew,
                                       const unsigned char* end) {
    const ByteGrammar& grammar = tableEncoding.Grammar();
    for (const unsigned char* p = firstNew; p < end;) {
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

// The detectors of the table-driven encodings: the bytes stepped through the encoding's grammar.
#pragma once

#include <varnel/detect/external_encoding_detector.h>
#include <varnel/encodings/table_driven_encoding.h>

namespace varnel {

// Each illegal byte costs 1. A byte that breaks an unfinished sequence costs 1 for the
// sequence and is then stepped afresh from the initial state, as the decoders read it, so a
// stray lead byte before ASCII costs 1, not more, and hides nothing. A sequence left
// unfinished at the end costs 1.
class ByteGrammarDetector : public ExternalEncodingDetector {
  public:
    explicit ByteGrammarDetector(const TableDrivenEncoding& forEncoding);

    void ExamineBytes(const unsigned char* bufferStart, const unsigned char* firstNew,
                      const unsigned char* end) override;
    void EndOfInput(const unsigned char* bufferStart, const unsigned char* end) override;

  protected:
    // Called with each completed code; where every 7-bit byte is a code of its own that is
    // not a halfwidth katakana, runs of them are passed over without a call.
    virtual void CodeCompleted(uint32_t code);

    const TableDrivenEncoding& tableEncoding;
    ByteGrammarState state;

  private:
    bool asciiIsPlain_ = false;
};

// As ByteGrammarDetector; in addition each completed code that decodes to a halfwidth
// katakana (U+FF61-U+FF9F) lowers the tie-breaker by 1, so that between Japanese encodings
// that both read the bytes cleanly, the one that finds fewer halfwidth katakana wins.
class KatakanaCountingDetector final : public ByteGrammarDetector {
  public:
    explicit KatakanaCountingDetector(const TableDrivenEncoding& forEncoding)
        : ByteGrammarDetector(forEncoding) {}

  protected:
    void CodeCompleted(uint32_t code) override;
};

}  // namespace varnel

// The detectors of the table-driven encodings: the bytes stepped through the encoding's grammar.
#pragma once

#include <cstdint>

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
    // For the katakana-counting detector: each completed code that decodes to a halfwidth
    // katakana lowers the tie-breaker by 1.
    ByteGrammarDetector(const TableDrivenEncoding& forEncoding, bool countKatakana);

    const TableDrivenEncoding& tableEncoding;
    ByteGrammarState state;

  private:
    void StepEachByte(const unsigned char* firstNew, const unsigned char* end);
    void Scan(const unsigned char* bufferStart, const unsigned char* firstNew,
              const unsigned char* end);
    bool IsHalfwidthKatakana(uint32_t code) const;

    bool countKatakana_;
    // The grammar's scan table, or for a katakana-counting detector the same entries marking
    // the codes that are halfwidth katakana; null where the grammar has no scan table.
    const uint64_t* scan_ = nullptr;
    // Where the scan stands between calls: the scan row of `state`.
    uint32_t scanRow_ = 0;
    bool asciiIsPlain_ = false;
    // Whether the table marks codes whose katakana depends on their lead bytes.
    bool maybeKatakana_ = false;
    // The shape of `scan_` where whole blocks can be settled from it, else null.
    const ScanPairShape* pairs_ = nullptr;
};

// As ByteGrammarDetector; in addition each completed code that decodes to a halfwidth
// katakana (U+FF61-U+FF9F) lowers the tie-breaker by 1, so that between Japanese encodings
// that both read the bytes cleanly, the one that finds fewer halfwidth katakana wins.
class KatakanaCountingDetector final : public ByteGrammarDetector {
  public:
    explicit KatakanaCountingDetector(const TableDrivenEncoding& forEncoding)
        : ByteGrammarDetector(forEncoding, true) {}
};

}  // namespace varnel

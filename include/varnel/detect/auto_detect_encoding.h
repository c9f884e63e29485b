// The pseudo-encodings that decode text whose encoding is known only up to its language: the
// input is shown to one detector per candidate until one leads, then decoded with it.
#pragma once

#include <cstdint>
#include <vector>

#include <varnel/detect/encoding_detector_set.h>
#include <varnel/encoding/external_encoding.h>

namespace varnel {

class CharSource;

class AutoDetectEncoding : public ExternalEncoding {
  public:
    bool IsValidForOutput() const override { return false; }
    // True when every candidate is.
    bool IsByteOriented() const override;
    EncodingReporter* CreateDecodingSource(CharSource& input,
                                           VarnelAllocator& allocator) const override;
    // Text cannot be written through a detecting encoding: both return null.
    CharSource* CreateEncodingSource(Char16Source& input,
                                     VarnelAllocator& allocator) const override;
    Char16Sink* CreateEncodingSink(CharSink& output, VarnelAllocator& allocator) const override;
    CharSink* CreateDecodingSink(Char16Sink& output, VarnelAllocator& allocator) const override;

    void AddCandidate(const ExternalEncoding& forEncoding) { candidates_.push_back(&forEncoding); }
    uint32_t CountCandidates() const { return static_cast<uint32_t>(candidates_.size()); }
    const ExternalEncoding& Candidate(uint32_t index) const { return *candidates_[index]; }

  protected:
    AutoDetectEncoding(TextEncodingID identifier, const char* const* names)
        : ExternalEncoding(identifier, names, nullptr, 0) {}
    ~AutoDetectEncoding() override = default;
    // Appends the encodings of a null-terminated array of accessors.
    void AddCandidates(const void* accessors);

  private:
    std::vector<const ExternalEncoding*> candidates_;
};

// HZ-GB-2312, GB2312, Big5, UTF-8, UCS-2 byte stream.
class ChineseAutoDetectEncoding final : public AutoDetectEncoding {
  private:
    friend class ExternalEncoding;
    ChineseAutoDetectEncoding();
};

// Shift_JIS, EUC-JP, UTF-8, ISO-2022-JP, UCS-2 byte stream.
class JapaneseAutoDetectEncoding final : public AutoDetectEncoding {
  private:
    friend class ExternalEncoding;
    JapaneseAutoDetectEncoding();
};

// ISO-2022-KR, EUC-KR.
class KoreanAutoDetectEncoding final : public AutoDetectEncoding {
  private:
    friend class ExternalEncoding;
    KoreanAutoDetectEncoding();
};

enum class DetectionLanguage { kJapanese, kChinese, kKorean };

// The auto-detect encoding of `language`.
const AutoDetectEncoding& AutoDetectEncodingFor(DetectionLanguage language);

// Detects the encoding of the whole buffer [begin, end) as a detecting stream that received it
// in one arrival would.
DetectionResult DetectEncoding(const unsigned char* begin, const unsigned char* end,
                               DetectionLanguage language);
// Reads `input` until a candidate leads or the input ends; the bytes read are consumed.
DetectionResult DetectEncoding(CharSource& input, DetectionLanguage language);

}  // namespace varnel

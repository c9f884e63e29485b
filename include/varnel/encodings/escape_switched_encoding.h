// Byte encodings that switch between character sets with 3-byte escape sequences inside the
// text, each set decoded and encoded by another encoding object (ISO-2022-JP).
//
// The text starts and must end in the set of designation 0. An ESC that starts no known
// sequence is text (U+001B); the encoder never writes a raw ESC, since the reader would take
// it for the start of a designation, and returns to designation 0 before it reports a unit
// that no set can hold, so that a substitute written for it is read as itself.
#pragma once

#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/foundation/types.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {
namespace detail {
struct DoubleByteDecodeTables;
struct DoubleByteEncodeTables;
}  // namespace detail

// One character set of an escape-switched encoding: the 3 bytes that make it current and the
// encoding that decodes and encodes the bytes after them.
struct Designation {
    unsigned char sequence[3];
    const CodecEncoding* encoding;
};

class EscapeSwitchedEncoding : public CodecEncoding {
  public:
    bool IsByteOriented() const override { return true; }
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;

    // The designation to encode `unit` with while `current` is in force.
    virtual uint32_t SegmentFor(ky_wchar unit, uint32_t current) const = 0;
    virtual const Designation* Designations() const = 0;
    virtual uint32_t DesignationCount() const = 0;

    // SegmentFor of every unit for every current designation, built once on first use:
    // entry (current << 16) + unit. The encoders read it instead of a virtual call per unit.
    const uint8_t* SegmentTable() const;

  protected:
    using CodecEncoding::CodecEncoding;
    ~EscapeSwitchedEncoding() override;

  private:
    mutable std::unique_ptr<uint8_t[]> segments_;
};

// The sub-decoders are placed with the allocator; the decoder itself comes from the global
// heap. A designation resets only the sub-decoder it makes current; an ESC ends whatever the
// current sub-decoder left unfinished, which is reported as an illegal sequence.
class EscapeSwitchedDecoder final : public ExternalDecoder {
  public:
    EscapeSwitchedDecoder(const EscapeSwitchedEncoding& encoding, VarnelAllocator& allocator);
    ~EscapeSwitchedDecoder() override;
    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override;
    int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) override;
    void UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const override;
    void Reset() override;

  private:
    enum class Pending { kResolved, kNeedInput, kStop };
    Pending ResolveEscape(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                          ky_wchar* outEnd, int32_t& result);
    int32_t EndSegment(ky_wchar*& out, ky_wchar* outEnd);
    bool TakeEscape(const unsigned char*& in, ky_wchar*& out, ky_wchar* outEnd);
    bool IsEscapePrefix(const unsigned char* bytes, uint32_t length) const;
    void DecodeKnownSets(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                         ky_wchar* outEnd);
    bool TakeKnownDesignation(const unsigned char*& in, const unsigned char* inEnd);
    void Designate(uint32_t index);
    ExternalDecoder& Used(uint32_t index);

    // How Decode reads a set itself, without a call into its sub-decoder per segment.
    enum class Reading : uint8_t { kBySubDecoder, kASCII, kPairs };
    struct SetReading {
        Reading reading;
        // The designation's 3 bytes, the first in the low 8 bits.
        uint32_t sequence;
        // kPairs: the set's flat decode tables.
        const detail::DoubleByteDecodeTables* pairs;
    };

    const Designation* designations_;
    uint32_t count_;
    std::vector<ExternalDecoder*> decoders_;
    std::vector<SetReading> readings_;
    // A sub-decoder that has been given bytes since its last reset may hold part of a
    // character, so its segment is read by it until an escape ends the segment.
    std::vector<uint8_t> used_;
    // Per designation, whether its sub-decoder's behavior has a forced-direct set (asked once
    // per Decode call): the loop then leaves its pairs to it.
    std::vector<uint8_t> forcedSets_;
    uint32_t current_ = 0;
    // The start of an escape sequence that the input cut off: ESC and the bytes after it that
    // still match some designation.
    unsigned char escape_[3] = {};
    uint32_t escapeLength_ = 0;
    // Set once the held bytes turned out to start no designation and U+001B was written: the
    // bytes after the ESC still go to the current sub-decoder.
    bool escapeWritten_ = false;
    std::vector<unsigned char> unfinished_;
};

// The sub-encoders are placed with the allocator; the encoder itself comes from the global
// heap.
class EscapeSwitchedEncoder final : public ExternalEncoder {
  public:
    EscapeSwitchedEncoder(const EscapeSwitchedEncoding& encoding, VarnelAllocator& allocator);
    ~EscapeSwitchedEncoder() override;
    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override;
    int32_t Finish(unsigned char*& out, unsigned char* outEnd) override;
    int32_t ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) override;
    void Reset() override;

  private:
    int32_t Switch(const ky_wchar*& in, unsigned char*& out, unsigned char* outEnd, int32_t& budget,
                   uint32_t segment);
    int32_t EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                      unsigned char* outEnd, int32_t& budget);
    int32_t Refuse(const ky_wchar*& in, unsigned char*& out, unsigned char* outEnd,
                   int32_t& budget);
    void EncodeKnownSets(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                         unsigned char* outEnd);
    void EncodeKnownRun(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                        unsigned char* outEnd) const;
    uint32_t KnownCode(uint32_t segment, ky_wchar unit) const;

    // How Encode writes a set itself, without a call into its sub-encoder per segment.
    enum class Writing : uint8_t { kBySubEncoder, kASCII, kPairs };
    struct SetWriting {
        Writing writing;
        // kPairs: the set's flat encode tables.
        const detail::DoubleByteEncodeTables* pairs;
        // kASCII: a bit for each unit below 0x80 that the set writes as itself.
        uint64_t ascii[2];
    };

    const Designation* designations_;
    const uint8_t* segments_;
    std::vector<ExternalEncoder*> encoders_;
    std::vector<SetWriting> writings_;
    // A sub-encoder that has written since its last reset is reset before its set is next
    // designated by the loop.
    std::vector<uint8_t> used_;
    // Per designation, whether its sub-encoder's behavior has a forced-direct set (asked once
    // per Encode call): the loop then leaves its units to it.
    std::vector<uint8_t> forcedSets_;
    uint32_t current_ = 0;
    bool exhausted_ = false;
};

}  // namespace varnel

// The decoder and encoder of the double-byte encodings, as templates over the encoding class
// so that its hooks are called directly (the classes are final) rather than through the
// virtual slots.
//
// Real CJK text is runs of two-byte codes with ASCII islands, so both coders first run a flat
// loop: ASCII runs eight bytes at a time, one load per single byte, one load per byte pair
// (rows of 256 trail bytes for each lead byte whose sequences are two bytes long), one load per
// unit when encoding. Those flat tables are derived once per encoding from the grammar and the
// hooks, so they cannot disagree with them. Anything the flat tables have no answer for (a
// three- or four-byte sequence, a problem, a split pair, the behavior's forced set, a budget)
// goes through the exact loop, which steps the grammar one byte at a time; the flat loop takes
// over again as soon as the grammar is back in its initial state.
//
// The decoder keeps the bytes of an unfinished sequence: Finish reports them once as an
// illegal sequence (UnfinishedInput names them) instead of dropping them. A byte that breaks a
// sequence is left in the input and decoded afresh.
#pragma once

#include <varnel/encoding/conversion_result.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encodings/byte_grammar.h>
#include <varnel/encodings/detail/forced_direct_set.h>
#include <varnel/foundation/types.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "encodings/table_coding_loops.h"

namespace varnel {
namespace detail {

// The flat decode tables of one encoding. `single[b]` is the character of the one-byte code b,
// or kNoFlatAnswer; `rowOf[lead]` is the row of `pairs` holding the characters of lead's
// two-byte codes, 0 (a row of kNoFlatAnswer) when the lead byte is not one or its sequences are
// longer.
struct DoubleByteDecodeTables {
    static constexpr ky_wchar kNoFlatAnswer = 0xFFFF;

    ky_wchar single[256];
    uint16_t rowOf[256];
    std::vector<ky_wchar> pairs;
    // Bytes 0x00-0x7F are one-byte codes of the ASCII characters, so runs of them are copied.
    bool asciiRuns;
};

// The flat encode table: one page of 256 codes for every high byte, pages without a code
// sharing one page of sentinels. A code is the byte sequence as a big-endian number.
struct DoubleByteEncodeTables {
    static constexpr uint32_t kNoCode = 0x1A;

    const uint32_t* pages[256];
    std::vector<uint32_t> storage;
};

template <typename Encoding>
DoubleByteDecodeTables BuildDecodeTables(const Encoding& encoding) {
    const ByteGrammar& grammar = encoding.Grammar();
    DoubleByteDecodeTables t;
    t.pairs.assign(256, DoubleByteDecodeTables::kNoFlatAnswer);
    t.asciiRuns = true;
    for (uint32_t b = 0; b < 256; ++b) {
        t.single[b] = DoubleByteDecodeTables::kNoFlatAnswer;
        t.rowOf[b] = 0;
        ByteGrammarState state;
        uint32_t code = 0;
        const int32_t kind = grammar.Step(state, static_cast<unsigned char>(b), code);
        ky_wchar unit = 0;
        if (kind == ByteGrammar::kFinal && encoding.Encoding::CodeToUnicode(code, unit))
            t.single[b] = unit;
        if (b < 0x80 && t.single[b] != b) t.asciiRuns = false;
        if (kind != ByteGrammar::kLead) continue;
        std::vector<ky_wchar> row(256, DoubleByteDecodeTables::kNoFlatAnswer);
        bool any = false;
        for (uint32_t trail = 0; trail < 256; ++trail) {
            ByteGrammarState next = state;
            if (grammar.Step(next, static_cast<unsigned char>(trail), code) != ByteGrammar::kFinal)
                continue;
            if (encoding.Encoding::CodeToUnicode(code, unit)) {
                row[trail] = unit;
                any = true;
            }
        }
        if (!any) continue;
        t.rowOf[b] = static_cast<uint16_t>(t.pairs.size() / 256);
        t.pairs.insert(t.pairs.end(), row.begin(), row.end());
    }
    return t;
}

template <typename Encoding>
std::unique_ptr<DoubleByteEncodeTables> BuildEncodeTables(const Encoding& encoding) {
    auto t = std::make_unique<DoubleByteEncodeTables>();
    std::vector<uint32_t> codes(65536, DoubleByteEncodeTables::kNoCode);
    std::vector<bool> used(256, false);
    uint32_t pageCount = 1;
    for (uint32_t unit = 0; unit < 65536; ++unit) {
        uint32_t number = 0;
        if (!encoding.Encoding::UnicodeToCode(static_cast<ky_wchar>(unit), number)) continue;
        codes[unit] = number;
        if (!used[unit >> 8]) ++pageCount;
        used[unit >> 8] = true;
    }
    // Page 0 of the storage is the shared page of sentinels.
    t->storage.assign(pageCount * 256, DoubleByteEncodeTables::kNoCode);
    uint32_t next = 1;
    for (uint32_t page = 0; page < 256; ++page) {
        if (!used[page]) continue;
        std::memcpy(&t->storage[next * 256], &codes[page * 256], 256 * sizeof(uint32_t));
        ++next;
    }
    next = 1;
    for (uint32_t page = 0; page < 256; ++page)
        t->pages[page] = &t->storage[(used[page] ? next++ : 0) * 256];
    return t;
}

// Built on first use, once per encoding class (the encodings are single objects).
template <typename Encoding>
const DoubleByteDecodeTables& DecodeTablesOf(const Encoding& encoding) {
    static const DoubleByteDecodeTables tables = BuildDecodeTables(encoding);
    return tables;
}

template <typename Encoding>
const DoubleByteEncodeTables& EncodeTablesOf(const Encoding& encoding) {
    static const std::unique_ptr<DoubleByteEncodeTables> tables = BuildEncodeTables(encoding);
    return *tables;
}

// Widens whole blocks of eight ASCII bytes; stops at the first block holding any other byte.
inline void CopyAsciiRun(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                         ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    while (inEnd - p >= 8 && outEnd - o >= 8) {
        uint64_t block;
        std::memcpy(&block, p, 8);
        if ((block & 0x8080808080808080ULL) != 0) break;
        for (int i = 0; i < 8; ++i)
            o[i] = p[i];
        p += 8;
        o += 8;
    }
    in = p;
    out = o;
}

// The flat decode loop; stops where the flat tables have no answer, with nothing pending.
inline void DecodeFlat(const DoubleByteDecodeTables& t, const unsigned char*& in,
                       const unsigned char* inEnd, ky_wchar*& out, ky_wchar* outEnd) {
    const unsigned char* p = in;
    ky_wchar* o = out;
    for (;;) {
        if (t.asciiRuns && p != inEnd && *p < 0x80) CopyAsciiRun(p, inEnd, o, outEnd);
        if (p == inEnd || o == outEnd) break;
        const unsigned char b = *p;
        ky_wchar unit = t.single[b];
        if (unit != DoubleByteDecodeTables::kNoFlatAnswer) {
            *o++ = unit;
            ++p;
            continue;
        }
        const uint32_t row = t.rowOf[b];
        if (row == 0 || inEnd - p < 2) break;
        unit = t.pairs[row * 256 + p[1]];
        if (unit == DoubleByteDecodeTables::kNoFlatAnswer) break;
        *o++ = unit;
        p += 2;
    }
    in = p;
    out = o;
}

template <typename Encoding>
class DoubleByteDecoder final : public ExternalDecoder {
  public:
    explicit DoubleByteDecoder(const Encoding& encoding)
        : encoding_(encoding), tables_(DecodeTablesOf(encoding)) {}

    int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                   ky_wchar* outEnd) override {
        const ForcedDirectSet* forced = forced_.For(*this, encoding_.IsBasedOnASCII());
        const ByteGrammar& grammar = encoding_.Grammar();
        for (;;) {
            if (forced == nullptr && pendingLength_ == 0)
                DecodeFlat(tables_, in, inEnd, out, outEnd);
            if (in == inEnd) return kInputExhausted;
            if (out == outEnd) return kOutputFull;
            const int32_t result = StepExactly(grammar, forced, in, out);
            if (result != kContinue) return result;
        }
    }

    int32_t Finish(ky_wchar*&, ky_wchar*) override {
        unfinishedLength_ = pendingLength_;
        std::memcpy(unfinished_, pending_, sizeof pending_);
        ClearSequence();
        return unfinishedLength_ != 0 ? kIllegalByteSequence : kFinished;
    }

    void UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const override {
        begin = unfinishedLength_ != 0 ? unfinished_ : nullptr;
        end = unfinishedLength_ != 0 ? unfinished_ + unfinishedLength_ : nullptr;
    }

    void Reset() override {
        ClearSequence();
        unfinishedLength_ = 0;
    }

  private:
    static constexpr int32_t kContinue = -1;
    // The longest sequence of any grammar here is four bytes.
    static constexpr uint32_t kLongest = 4;

    // One byte through the grammar, as the table decoder does it; kContinue to go on.
    int32_t StepExactly(const ByteGrammar& grammar, const ForcedDirectSet* forced,
                        const unsigned char*& in, ky_wchar*& out) {
        const unsigned char byte = *in;
        const bool initial = state_.Initial() && pendingLength_ == 0;
        if (forced != nullptr && initial && forced->Has(byte)) {
            *out++ = byte;
            ++in;
            return kContinue;
        }
        uint32_t code = 0;
        const int32_t kind = grammar.Step(state_, byte, code);
        if (kind == ByteGrammar::kLead) {
            if (pendingLength_ < kLongest) pending_[pendingLength_++] = byte;
            ++in;
            return kContinue;
        }
        pendingLength_ = 0;
        if (kind == ByteGrammar::kFinal) {
            ++in;
            ky_wchar unit = 0;
            if (!encoding_.Encoding::CodeToUnicode(code, unit)) return kNoCharacterDefined;
            *out++ = unit;
            return kContinue;
        }
        // A byte illegal at the start of a sequence is consumed; one that breaks a sequence is
        // decoded afresh by the next step.
        if (initial) ++in;
        return kIllegalByteSequence;
    }

    void ClearSequence() {
        state_ = ByteGrammarState();
        pendingLength_ = 0;
    }

    const Encoding& encoding_;
    const DoubleByteDecodeTables& tables_;
    ByteGrammarState state_;
    ForcedDirectSet forced_;
    unsigned char pending_[kLongest] = {};
    uint32_t pendingLength_ = 0;
    unsigned char unfinished_[kLongest] = {};
    uint32_t unfinishedLength_ = 0;
};

// Writes `number` as 1 to 4 bytes, most significant first.
inline void PutCode(uint32_t number, unsigned char*& out) {
    if (number > 0xFFFFFF) *out++ = static_cast<unsigned char>(number >> 24);
    if (number > 0xFFFF) *out++ = static_cast<unsigned char>(number >> 16);
    if (number > 0xFF) *out++ = static_cast<unsigned char>(number >> 8);
    *out++ = static_cast<unsigned char>(number);
}

template <typename Encoding>
class DoubleByteEncoder final : public ExternalEncoder {
  public:
    explicit DoubleByteEncoder(const Encoding& encoding)
        : encoding_(encoding), tables_(EncodeTablesOf(encoding)) {}

    int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                   unsigned char* outEnd, int32_t budget) override {
        const ForcedDirectSet* forced = forced_.For(*this, encoding_.IsBasedOnASCII());
        if (forced == nullptr && budget == EncodeBudget::kUnlimited)
            EncodeFlat(in, inEnd, out, outEnd);
        const Encoding& encoding = encoding_;
        auto map = [&encoding](ky_wchar unit, uint32_t& number) {
            return encoding.Encoding::UnicodeToCode(unit, number);
        };
        return EncodeTableUnits(map, forced, budget_, budget, in, inEnd, out, outEnd);
    }

    int32_t Finish(unsigned char*&, unsigned char*) override { return kFinished; }
    void Reset() override { budget_.Reset(); }

  private:
    // Stops at the first unit without a code, with fewer than four bytes of room, or at the
    // end; the exact loop reports the problem and goes on from there.
    void EncodeFlat(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                    unsigned char* outEnd) const {
        const ky_wchar* p = in;
        unsigned char* o = out;
        while (p != inEnd && outEnd - o >= kTableEncoderRoom) {
            const ky_wchar unit = *p;
            const uint32_t number = tables_.pages[unit >> 8][unit & 0xFF];
            if (number == DoubleByteEncodeTables::kNoCode) break;
            ++p;
            if (number < 0x100) {
                *o++ = static_cast<unsigned char>(number);
            } else if (number < 0x10000) {
                o[0] = static_cast<unsigned char>(number >> 8);
                o[1] = static_cast<unsigned char>(number);
                o += 2;
            } else {
                PutCode(number, o);
            }
        }
        in = p;
        out = o;
    }

    const Encoding& encoding_;
    const DoubleByteEncodeTables& tables_;
    EncodeBudget budget_;
    ForcedDirectSet forced_;
};

}  // namespace detail
}  // namespace varnel

// The byte grammar of a table-driven encoding: which byte sequences are well formed, and a
// dense numbering of them (the codes that the encoding's tables are indexed by).
//
// A grammar is a static array of records grouped into states. A state is a run of records in
// increasing `lo`, closed by a terminator whose `lo` is 256 or more; a record covers the bytes
// from its `lo` up to the next record's. State 0, from record 0, is the initial state. Building
// the grammar fills in `base` and `mult` of the records in place (building the same records
// twice gives the same values) and lays out a flat table of 256 entries per state, so that one
// step is one table load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel {

struct ByteGrammarRecord {
    int32_t lo;
    // kFinal, kLead or anything else (illegal; 2 in every table).
    int32_t kind;
    // For a lead byte: the index of the first record of the state its next byte is read in.
    int32_t next;
    int32_t base;
    int32_t mult;
};

// Where a grammar walk stands between bytes. `row` is 256 times the current state, 0 in the
// initial state; `accumulated` is the part of the code that the bytes read so far contribute.
struct ByteGrammarState {
    uint32_t row = 0;
    uint32_t accumulated = 0;

    bool Initial() const { return row == 0 && accumulated == 0; }
};

// A set of bytes as at most six ranges, for scanners that classify a block of bytes by
// comparing it with each range's bounds.
struct ByteRanges {
    static constexpr int32_t kMost = 6;
    int32_t count = 0;
    unsigned char lo[kMost] = {};
    unsigned char hi[kMost] = {};

    // False, leaving the ranges empty, when the bytes take more than kMost ranges.
    bool Assign(const bool (&bytes)[256]);
    bool Has(unsigned char byte) const {
        for (int32_t i = 0; i < count; ++i) {
            if (byte >= lo[i] && byte <= hi[i]) return true;
        }
        return false;
    }
};

// How a scan table reads codes of several bytes, where it is simple enough for a scanner to
// settle whole blocks from the classes of their bytes. Most leads from the initial state ("pair
// leads") go to one row whose every byte either completes a pair or breaks it; the other leads
// are never read as a later byte of a code, so each begins a code wherever it stands and the
// scanner walks that code through the table.
struct ScanPairShape {
    bool usable = false;
    // The scan row the pair leads go to; 0 for a table without leads.
    uint32_t pairRow = 0;
    ByteRanges pairLeads;
    // The bytes that complete a pair.
    ByteRanges trails;
    // The bytes that are illegal from the initial state.
    ByteRanges illegal;
    ByteRanges otherLeads;
    // A scanner's own count (one bit of 8 at the shape's mark shift): the single-byte codes and
    // the pairs' last bytes that carry it.
    ByteRanges markedSingles;
    ByteRanges markedTrails;
};

class ByteGrammar final {
  public:
    static constexpr int32_t kFinal = 0;
    static constexpr int32_t kLead = 1;
    static constexpr int32_t kIllegal = 2;
    // The longest run of lead bytes a grammar may have before its final byte; deeper chains
    // are taken for a cycle.
    static constexpr int kMostLeadBytes = 8;

    struct Entry {
        uint32_t kind;
        uint32_t row;
        uint32_t base;
        uint32_t mult;
    };

    // `records` must outlive the grammar. Throws ky_logic_error for records that are not a
    // grammar (a state without terminator, a lead into no state, a cycle of lead bytes).
    explicit ByteGrammar(ByteGrammarRecord* records);
    ByteGrammar(const ByteGrammar&) = delete;
    ByteGrammar& operator=(const ByteGrammar&) = delete;

    // One byte. Final: stores the code, returns to the initial state and returns kFinal. Lead:
    // accumulates, moves to the next state and returns kLead. Illegal: returns to the initial
    // state and returns the record's kind.
    int32_t Step(ByteGrammarState& state, unsigned char byte, uint32_t& code) const {
        const Entry& e = table_[state.row + byte];
        if (e.kind == kFinal) {
            code = e.base + state.accumulated + byte;
            state = ByteGrammarState();
            return kFinal;
        }
        if (e.kind == kLead) {
            state.accumulated += e.mult * byte + e.base;
            state.row = e.row;
            return kLead;
        }
        state = ByteGrammarState();
        return static_cast<int32_t>(e.kind);
    }

    const Entry& EntryAt(uint32_t row, unsigned char byte) const { return table_[row + byte]; }

    // The step of a reader that reads a byte which breaks an unfinished sequence afresh from
    // the initial state, as the decoders do, packed for scanning. A scan state is a grammar
    // state together with how many lead bytes led to it, so that a scanner always knows where
    // the sequence it is in began. One entry per scan state and byte: bits 0-11 hold the next
    // scan row (256 times the next scan state; 0 is the initial state), bit 14 that a code
    // completes, bits 32-39 how many illegal bytes the step finds (a broken sequence counts
    // 1, the byte read afresh may count 1 more); bit 15 and bits 40-63 are left clear for the
    // scanner's own marks. The counts sit above bit 31 so that a scanner can add whole
    // entries: the rows and flags summed below them cannot carry into the counts for 65536
    // steps. Only grammars with at most kMostScanStates scan states have the
    // table; see HasScanTable.
    static constexpr uint32_t kMostScanStates = 16;
    static constexpr uint64_t kScanRowMask = 0x0FFF;
    static constexpr uint64_t kScanFinal = 0x4000;
    static constexpr int kScanIllegalShift = 32;
    static constexpr uint32_t ScanRowOf(uint64_t entry) {
        return static_cast<uint32_t>(entry & kScanRowMask);
    }
    static constexpr int32_t ScanIllegalOf(uint64_t entry) {
        return static_cast<int32_t>((entry >> kScanIllegalShift) & 0xFF);
    }
    bool HasScanTable() const { return !scan_.empty(); }
    const uint64_t* ScanTable() const { return scan_.data(); }
    uint32_t CountScanStates() const { return static_cast<uint32_t>(scanDepths_.size()); }
    // How many lead bytes lead to the scan state of `scanRow`.
    uint32_t DepthOfScanRow(uint32_t scanRow) const { return scanDepths_[scanRow / 256]; }
    // The grammar row (as in ByteGrammarState) of the scan state of `scanRow`.
    uint32_t GrammarRowOfScanRow(uint32_t scanRow) const { return scanRows_[scanRow / 256]; }
    // Whether the byte leaves every state for the initial one, so that scanning can begin
    // afresh after it whatever came before.
    bool IsSyncByte(unsigned char byte) const { return syncBytes_[byte]; }
    // The shape of `table` (`states` scan rows, laid out as ScanTable's, with a scanner's count
    // of 0 or 1 a step in bits markShift to markShift + 7); unusable where it is not one
    // ScanPairShape describes, or where an entry carries bit 15.
    static ScanPairShape PairShapeOf(const uint64_t* table, uint32_t states, int markShift);
    // The shape of ScanTable, without marks.
    const ScanPairShape& PairShape() const { return pairShape_; }

    // Dense codes run from 0 to CountCodes() - 1.
    uint32_t CountCodes() const { return codes_; }
    const ByteGrammarRecord* Records() const { return records_; }
    uint32_t CountRecords() const { return recordCount_; }
    bool IsLeadByte(unsigned char byte) const { return table_[byte].kind == kLead; }
    // Whether state 0 has any lead byte (false for the single-byte encodings).
    bool HasLeadBytes() const { return hasLeadBytes_; }

    // The code of the well-formed sequence at the start of [begin, end): the number of bytes
    // it took, or 0 when the bytes are illegal or end before the sequence does.
    std::size_t IndexOfSequence(const unsigned char* begin, const unsigned char* end,
                                uint32_t& code) const;
    // The same for a byte sequence given as a big-endian number (0x41, 0x8140, 0x8EA2A1A6):
    // true when all of its bytes form exactly one sequence.
    bool IndexOfCodeNumber(uint32_t number, uint32_t& code) const;

  private:
    uint32_t CountState(uint32_t first, int depth);
    uint32_t StateOfRecord(int32_t index) const;
    void BuildScanTable();

    ByteGrammarRecord* records_;
    uint32_t recordCount_ = 0;
    uint32_t codes_ = 0;
    bool hasLeadBytes_ = false;
    // First record of each state, in order of appearance.
    std::vector<uint32_t> stateStarts_;
    std::vector<Entry> table_;
    std::vector<uint64_t> scan_;
    // Per scan state: the grammar row and the depth.
    std::vector<uint32_t> scanRows_;
    std::vector<uint32_t> scanDepths_;
    bool syncBytes_[256] = {};
    ScanPairShape pairShape_;
};

// The grammar of every single-byte encoding: each byte is a sequence of its own, its code the
// byte itself.
ByteGrammarRecord* SingleByteGrammarRecords();

}  // namespace varnel

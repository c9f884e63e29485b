#include <varnel/detect/byte_grammar_detector.h>

#include <varnel/encoding/text_encoding_id.h>

#include <vector>

#include "detect/ascii_runs.h"
#include "detect/pair_blocks.h"

namespace varnel {
namespace {

// The marks a katakana-counting detector's table adds to the grammar's scan entries: a code
// that is a halfwidth katakana on every path to the entry counts in bits 40-47, one that is
// on some paths only sets bit 15 (the scanner then works the code out from its bytes).
constexpr int kKatakanaShift = 40;
constexpr uint64_t kAlwaysKatakana = 1ull << kKatakanaShift;
constexpr uint64_t kMaybeKatakana = 0x8000;

bool DecodesToHalfwidthKatakana(const TableDrivenEncoding& encoding, uint32_t code) {
    ky_wchar unit = 0;
    return encoding.CodeToUnicode(code, unit) && unit >= 0xFF61 && unit <= 0xFF9F;
}

// The grammar's scan table with the katakana marks. Every code of the grammar is visited once,
// by following the lead bytes from the initial state.
class KatakanaScanTable {
  public:
    explicit KatakanaScanTable(const TableDrivenEncoding& encoding)
        : encoding_(&encoding), grammar_(encoding.Grammar()) {
        if (!grammar_.HasScanTable()) return;
        const uint32_t entries = grammar_.CountScanStates() * 256;
        seen_.assign(entries, 0);
        Visit(0, 0);
        table_.assign(grammar_.ScanTable(), grammar_.ScanTable() + entries);
        for (uint32_t i = 0; i < entries; ++i) {
            table_[i] &= ~ByteGrammar::kScanFinal;
            // A byte read afresh after a broken sequence completes the code of its initial
            // entry.
            const uint32_t from = IsBreak(i) ? i % 256 : i;
            if (seen_[from] == kSomeKatakana) {
                table_[i] |= kMaybeKatakana;
                hasMaybe_ = true;
            }
            if (seen_[from] == kAllKatakana) table_[i] |= kAlwaysKatakana;
        }
        seen_.clear();
        shape_ =
            ByteGrammar::PairShapeOf(table_.data(), grammar_.CountScanStates(), kKatakanaShift);
    }

    const TableDrivenEncoding* Encoding() const { return encoding_; }
    const uint64_t* Table() const { return table_.empty() ? nullptr : table_.data(); }
    // Whether some entry's katakana depends on the lead bytes.
    bool HasMaybe() const { return hasMaybe_; }
    const ScanPairShape& Shape() const { return shape_; }

  private:
    static constexpr unsigned char kNone = 0;
    static constexpr unsigned char kNoKatakana = 1;
    static constexpr unsigned char kAllKatakana = 2;
    static constexpr unsigned char kSomeKatakana = 3;

    bool IsBreak(uint32_t i) const {
        const uint32_t row = grammar_.GrammarRowOfScanRow(i & ~0xFFu);
        const uint32_t kind = grammar_.EntryAt(row, static_cast<unsigned char>(i)).kind;
        return i >= 256 && kind != ByteGrammar::kFinal && kind != ByteGrammar::kLead;
    }

    void Visit(uint32_t scanRow, uint32_t accumulated) {
        const uint32_t row = grammar_.GrammarRowOfScanRow(scanRow);
        for (uint32_t byte = 0; byte < 256; ++byte) {
            const ByteGrammar::Entry& e = grammar_.EntryAt(row, static_cast<unsigned char>(byte));
            if (e.kind == ByteGrammar::kLead) {
                const uint32_t next =
                    grammar_.ScanTable()[scanRow + byte] & ByteGrammar::kScanRowMask;
                Visit(next, accumulated + e.mult * byte + e.base);
            } else if (e.kind == ByteGrammar::kFinal) {
                const bool katakana =
                    DecodesToHalfwidthKatakana(*encoding_, e.base + accumulated + byte);
                unsigned char& seen = seen_[scanRow + byte];
                const unsigned char now = katakana ? kAllKatakana : kNoKatakana;
                seen = seen == kNone || seen == now ? now : kSomeKatakana;
            }
        }
    }

    const TableDrivenEncoding* encoding_;
    const ByteGrammar& grammar_;
    std::vector<unsigned char> seen_;
    std::vector<uint64_t> table_;
    bool hasMaybe_ = false;
    ScanPairShape shape_;
};

const TableDrivenEncoding& TableEncoding(ExternalEncoding& encoding) {
    return static_cast<const TableDrivenEncoding&>(encoding);
}

// The table of `encoding` if it is one of the Japanese encodings with halfwidth katakana, else
// null. The three are built together, on the first detector that needs one.
const KatakanaScanTable* KatakanaScanFor(const TableDrivenEncoding& encoding) {
    static const KatakanaScanTable tables[] = {
        KatakanaScanTable(TableEncoding(ExternalEncoding::ShiftJIS())),
        KatakanaScanTable(TableEncoding(ExternalEncoding::CP932())),
        KatakanaScanTable(TableEncoding(ExternalEncoding::EUCPkdFmtJapanese()))};
    for (const KatakanaScanTable& table : tables) {
        if (table.Encoding() == &encoding) return &table;
    }
    return nullptr;
}

// Whether every byte below 0x80 read in the initial state is a code of its own that changes no
// count, so that a block of them there can be passed over.
bool AsciiIsPlain(const uint64_t* table) {
    for (uint32_t byte = 0; byte < 0x80; ++byte) {
        if ((table[byte] & ~ByteGrammar::kScanFinal) != 0) return false;
    }
    return true;
}

// Several stretches of the input are scanned in step, so that the processor overlaps the
// table loads of one stretch with those of the others instead of waiting on one chain.
constexpr int kLanes = 4;
// How far past an even cut a byte that resets every state is looked for.
constexpr std::ptrdiff_t kSyncSearch = 256;

struct Lane {
    const unsigned char* p;
    const unsigned char* end;
    uint32_t row;
};

struct ScanCounts {
    int32_t illegal = 0;
    int32_t katakana = 0;
};

}  // namespace

ByteGrammarDetector::ByteGrammarDetector(const TableDrivenEncoding& forEncoding)
    : ByteGrammarDetector(forEncoding, false) {}

ByteGrammarDetector::ByteGrammarDetector(const TableDrivenEncoding& forEncoding, bool countKatakana)
    : ExternalEncodingDetector(forEncoding, 0),
      tableEncoding(forEncoding),
      countKatakana_(countKatakana) {
    const ByteGrammar& grammar = forEncoding.Grammar();
    if (!grammar.HasScanTable()) return;
    if (!countKatakana) {
        scan_ = grammar.ScanTable();
        pairs_ = &grammar.PairShape();
    } else if (const KatakanaScanTable* katakana = KatakanaScanFor(forEncoding)) {
        scan_ = katakana->Table();
        maybeKatakana_ = katakana->HasMaybe();
        pairs_ = &katakana->Shape();
    }
    if (pairs_ != nullptr && !pairs_->usable) pairs_ = nullptr;
    asciiIsPlain_ = scan_ != nullptr && AsciiIsPlain(scan_);
}

bool ByteGrammarDetector::IsHalfwidthKatakana(uint32_t code) const {
    return DecodesToHalfwidthKatakana(tableEncoding, code);
}

void ByteGrammarDetector::ExamineBytes(const unsigned char* bufferStart,
                                       const unsigned char* firstNew, const unsigned char* end) {
    if (scan_ != nullptr)
        Scan(bufferStart, firstNew, end);
    else
        StepEachByte(firstNew, end);
}

// The reference reading, for grammars too large for a scan table.
void ByteGrammarDetector::StepEachByte(const unsigned char* firstNew, const unsigned char* end) {
    const ByteGrammar& grammar = tableEncoding.Grammar();
    for (const unsigned char* p = firstNew; p < end;) {
        const bool midSequence = !state.Initial();
        uint32_t code = 0;
        const int32_t kind = grammar.Step(state, *p, code);
        if (kind == ByteGrammar::kFinal) {
            if (countKatakana_ && IsHalfwidthKatakana(code)) --tieBreaker;
        } else if (kind != ByteGrammar::kLead) {
            --score;
            // The byte that broke a sequence starts afresh.
            if (midSequence) continue;
        }
        ++p;
    }
}

namespace {

// The code of the sequence that the byte at `p` completes, read back over its lead bytes.
bool CompletedCode(const ByteGrammar& grammar, const unsigned char* bufferStart,
                   const unsigned char* p, uint32_t row, uint32_t& code) {
    const uint32_t depth = grammar.DepthOfScanRow(row);
    if (static_cast<uint32_t>(p - bufferStart) < depth) return false;
    return grammar.IndexOfSequence(p - depth, p + 1, code) == depth + 1;
}

// One byte of one lane; `maybe` settles an entry whose code may or may not be a katakana.
template <typename Maybe>
inline uint32_t StepByte(const uint64_t* table, uint32_t row, const unsigned char* p,
                         ScanCounts& counts, Maybe& maybe) {
    const uint64_t entry = table[row | *p];
    counts.illegal += ByteGrammar::ScanIllegalOf(entry);
    counts.katakana += static_cast<int32_t>((entry >> kKatakanaShift) & 0xFF);
    if ((entry & kMaybeKatakana) != 0) counts.katakana += maybe(p, row);
    return ByteGrammar::ScanRowOf(entry);
}

// Where each lane of a scan begins and ends: cut at bytes that reset every state, so each lane
// after the first starts from the initial state exactly where the whole scan would be in it.
void CutLanes(const ByteGrammar& grammar, const unsigned char* firstNew, const unsigned char* end,
              uint32_t row, Lane (&lanes)[kLanes]) {
    const std::ptrdiff_t length = end - firstNew;
    const unsigned char* cut = firstNew;
    for (int i = 0; i < kLanes; ++i) {
        lanes[i].p = cut;
        lanes[i].row = cut == firstNew ? row : 0;
        const unsigned char* next = end;
        if (i + 1 < kLanes) {
            const unsigned char* even = firstNew + length / kLanes * (i + 1);
            const unsigned char* limit = end - even > kSyncSearch ? even + kSyncSearch : end;
            next = cut;
            for (const unsigned char* q = even > cut ? even : cut; q < limit; ++q) {
                if (grammar.IsSyncByte(*q)) {
                    next = q + 1;
                    break;
                }
            }
        }
        lanes[i].end = next;
        cut = next;
    }
}

constexpr std::ptrdiff_t kBlock = 16;

// 16 bytes of each of the four lanes, byte j of every lane before byte j + 1, so that the
// lanes' chains of table loads overlap. Whole entries are added up: the counts above bit 31
// come out exact (at most 2 illegal bytes and 1 katakana a step, 64 steps), and what the rows
// and flags sum to below them stays below bit 32. Returns whether an entry asked for its code
// to be worked out.
template <bool kMaybe>
inline bool StepBlock(const uint64_t* table, const unsigned char* const (&from)[kLanes],
                      uint32_t (&rows)[kLanes], ScanCounts& counts) {
    uint64_t r0 = rows[0], r1 = rows[1], r2 = rows[2], r3 = rows[3];
    const unsigned char* const f0 = from[0];
    const unsigned char* const f1 = from[1];
    const unsigned char* const f2 = from[2];
    const unsigned char* const f3 = from[3];
    uint64_t sum = 0;
    uint64_t marks = 0;
    for (std::ptrdiff_t j = 0; j < kBlock; ++j) {
        const uint64_t e0 = table[r0 | f0[j]];
        const uint64_t e1 = table[r1 | f1[j]];
        const uint64_t e2 = table[r2 | f2[j]];
        const uint64_t e3 = table[r3 | f3[j]];
        sum += e0 + e1 + e2 + e3;
        if (kMaybe) marks |= e0 | e1 | e2 | e3;
        r0 = e0 & ByteGrammar::kScanRowMask;
        r1 = e1 & ByteGrammar::kScanRowMask;
        r2 = e2 & ByteGrammar::kScanRowMask;
        r3 = e3 & ByteGrammar::kScanRowMask;
    }
    if (kMaybe && (marks & kMaybeKatakana) != 0) return true;
    rows[0] = static_cast<uint32_t>(r0);
    rows[1] = static_cast<uint32_t>(r1);
    rows[2] = static_cast<uint32_t>(r2);
    rows[3] = static_cast<uint32_t>(r3);
    counts.illegal += static_cast<int32_t>((sum >> ByteGrammar::kScanIllegalShift) & 0xFF);
    counts.katakana += static_cast<int32_t>((sum >> kKatakanaShift) & 0xFF);
    return false;
}

template <bool kMaybe, typename Maybe>
uint32_t ScanLanes(const uint64_t* table, const ByteGrammar& grammar, const unsigned char* firstNew,
                   const unsigned char* end, uint32_t row, bool asciiIsPlain, ScanCounts& counts,
                   Maybe& maybe) {
    Lane lanes[kLanes];
    CutLanes(grammar, firstNew, end, row, lanes);
    bool nonEmpty[kLanes];
    const unsigned char* p[kLanes];
    uint32_t rows[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        nonEmpty[i] = lanes[i].end > lanes[i].p;
        p[i] = lanes[i].p;
        rows[i] = lanes[i].row;
    }
    // A lane in the initial state at an ASCII block reads a block of zero bytes instead, which
    // changes nothing, so that the other lanes still step together with it.
    static const unsigned char kZeros[kBlock] = {};
    for (;;) {
        bool room = true;
        for (int i = 0; i < kLanes; ++i)
            room = room && lanes[i].end - p[i] >= kBlock;
        if (!room) break;
        const unsigned char* from[kLanes];
        bool allSkip = true;
        for (int i = 0; i < kLanes; ++i) {
            const bool skip = asciiIsPlain && rows[i] == 0 && detail::IsAscii16(p[i]);
            from[i] = skip ? kZeros : p[i];
            allSkip = allSkip && skip;
        }
        if (!allSkip && StepBlock<kMaybe>(table, from, rows, counts)) {
            // An entry whose katakana depends on the lead bytes: the block again, a byte at a
            // time.
            for (int i = 0; i < kLanes; ++i) {
                for (std::ptrdiff_t j = 0; j < kBlock; ++j)
                    rows[i] = StepByte(table, rows[i], from[i] + j, counts, maybe);
            }
        }
        for (int i = 0; i < kLanes; ++i)
            p[i] += kBlock;
    }
    uint32_t last = row;
    for (int i = 0; i < kLanes; ++i) {
        for (const unsigned char* q = p[i]; q < lanes[i].end; ++q)
            rows[i] = StepByte(table, rows[i], q, counts, maybe);
        if (nonEmpty[i]) last = rows[i];
    }
    return last;
}

}  // namespace

void ByteGrammarDetector::Scan(const unsigned char* bufferStart, const unsigned char* firstNew,
                               const unsigned char* end) {
    const ByteGrammar& grammar = tableEncoding.Grammar();
    ScanCounts counts;
    auto maybe = [&](const unsigned char* p, uint32_t row) -> int32_t {
        uint32_t code = 0;
        return CompletedCode(grammar, bufferStart, p, row, code) && IsHalfwidthKatakana(code);
    };
    uint32_t row = scanRow_;
    const unsigned char* from = firstNew;
    if (pairs_ != nullptr) {
        detail::PairBlockCounts blocks;
        from = detail::SettlePairBlocks(*pairs_, scan_, kKatakanaShift, asciiIsPlain_, firstNew,
                                        end, row, blocks);
        counts.illegal += blocks.illegal;
        counts.katakana += blocks.marked;
    }
    row = maybeKatakana_
              ? ScanLanes<true>(scan_, grammar, from, end, row, asciiIsPlain_, counts, maybe)
              : ScanLanes<false>(scan_, grammar, from, end, row, asciiIsPlain_, counts, maybe);
    score -= counts.illegal;
    tieBreaker -= counts.katakana;
    // Leave the state as stepping each byte would: the row, and what the lead bytes of the
    // unfinished sequence contribute to its code.
    scanRow_ = row;
    state = ByteGrammarState();
    const uint32_t depth = grammar.DepthOfScanRow(row);
    if (depth == 0) return;
    if (static_cast<uint32_t>(end - bufferStart) < depth) {
        state.row = grammar.GrammarRowOfScanRow(row);
        return;
    }
    uint32_t code = 0;
    for (const unsigned char* p = end - depth; p < end; ++p)
        grammar.Step(state, *p, code);
}

void ByteGrammarDetector::EndOfInput(const unsigned char*, const unsigned char*) {
    if (!state.Initial()) --score;
    state = ByteGrammarState();
    scanRow_ = 0;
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

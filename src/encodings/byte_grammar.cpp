#include <varnel/encodings/byte_grammar.h>

#include <varnel/foundation/exceptions.h>

namespace varnel {
namespace {

// Deeper than any real grammar (four bytes); a lead chain longer is a cycle. A state at depth
// d is read after d lead bytes, so a lead byte there makes d + 1.
constexpr int kMaxDepth = ByteGrammar::kMostLeadBytes;

ByteGrammarRecord gSingleByteGrammar[] = {{0, ByteGrammar::kFinal, 0, 0, 0},
                                          {256, ByteGrammar::kIllegal, 0, 0, 0}};

}  // namespace

ByteGrammarRecord* SingleByteGrammarRecords() {
    return gSingleByteGrammar;
}

ByteGrammar::ByteGrammar(ByteGrammarRecord* records) : records_(records) {
    // Find the states: runs closed by a terminator. A state is referenced by its first record;
    // the states are all runs up to the last one any lead byte refers to.
    uint32_t i = 0;
    uint32_t lastNeeded = 0;
    for (;;) {
        stateStarts_.push_back(i);
        uint32_t r = i;
        for (; records_[r].lo < 256; ++r) {
            if (r - i > 256) throw ky_logic_error();
            if (records_[r].kind == kLead && static_cast<uint32_t>(records_[r].next) > lastNeeded)
                lastNeeded = static_cast<uint32_t>(records_[r].next);
        }
        i = r + 1;
        if (i > lastNeeded) break;
    }
    recordCount_ = i;
    codes_ = CountState(0, 0);
    table_.resize(stateStarts_.size() * 256);
    for (uint32_t s = 0; s < stateStarts_.size(); ++s) {
        for (uint32_t r = stateStarts_[s]; records_[r].lo < 256; ++r) {
            const ByteGrammarRecord& rec = records_[r];
            Entry e{static_cast<uint32_t>(rec.kind), 0, static_cast<uint32_t>(rec.base),
                    static_cast<uint32_t>(rec.mult)};
            if (rec.kind == kLead) e.row = StateOfRecord(rec.next) * 256;
            int32_t hi = records_[r + 1].lo < 256 ? records_[r + 1].lo : 256;
            for (int32_t b = rec.lo < 0 ? 0 : rec.lo; b < hi; ++b)
                table_[s * 256 + b] = e;
        }
    }
    hasLeadBytes_ = false;
    for (uint32_t b = 0; b < 256; ++b)
        hasLeadBytes_ = hasLeadBytes_ || table_[b].kind == kLead;
    BuildScanTable();
}

void ByteGrammar::BuildScanTable() {
    // Number the pairs of state and depth that lead bytes reach, breadth first from the
    // initial state; the grammar has no cycle of lead bytes, so this ends.
    scanRows_.assign(1, 0);
    scanDepths_.assign(1, 0);
    std::vector<uint32_t> leadTo;  // per scan state and byte: the next scan state of a lead
    for (uint32_t k = 0; k < scanRows_.size(); ++k) {
        leadTo.resize((k + 1) * 256, 0);
        for (uint32_t b = 0; b < 256; ++b) {
            const Entry& e = table_[scanRows_[k] + b];
            if (e.kind != kLead) continue;
            uint32_t next = 0;
            while (next < scanRows_.size() &&
                   (scanRows_[next] != e.row || scanDepths_[next] != scanDepths_[k] + 1))
                ++next;
            if (next == scanRows_.size()) {
                if (next == kMostScanStates) {
                    // Too many for a scan table: the grammar is read a step at a time.
                    scanRows_.clear();
                    scanDepths_.clear();
                    return;
                }
                scanRows_.push_back(e.row);
                scanDepths_.push_back(scanDepths_[k] + 1);
            }
            leadTo[k * 256 + b] = next;
        }
    }
    const uint32_t states = static_cast<uint32_t>(scanRows_.size());
    const auto plain = [&](uint32_t k, uint32_t byte) -> uint64_t {
        const Entry& e = table_[scanRows_[k] + byte];
        if (e.kind == kFinal) return kScanFinal;
        if (e.kind == kLead) return leadTo[k * 256 + byte] * 256;
        return 1ull << kScanIllegalShift;
    };
    scan_.resize(states * 256);
    for (uint32_t b = 0; b < 256; ++b)
        syncBytes_[b] = true;
    for (uint32_t k = 0; k < states; ++k) {
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t kind = table_[scanRows_[k] + b].kind;
            uint64_t entry = plain(k, b);
            if (k != 0 && kind != kFinal && kind != kLead)
                entry = plain(0, b) + (1ull << kScanIllegalShift);
            scan_[k * 256 + b] = entry;
            if ((entry & kScanRowMask) != 0) syncBytes_[b] = false;
        }
    }
    // Plain entries have no marks; bit 40 is as good a place as any for none.
    pairShape_ = PairShapeOf(scan_.data(), states, 40);
}

bool ByteRanges::Assign(const bool (&bytes)[256]) {
    count = 0;
    for (uint32_t b = 0; b < 256;) {
        if (!bytes[b]) {
            ++b;
            continue;
        }
        uint32_t last = b;
        while (last + 1 < 256 && bytes[last + 1])
            ++last;
        if (count == kMost) {
            count = 0;
            return false;
        }
        lo[count] = static_cast<unsigned char>(b);
        hi[count] = static_cast<unsigned char>(last);
        ++count;
        b = last + 1;
    }
    return true;
}

namespace {

constexpr uint64_t kScannerFlag = 0x8000;

// The row most initial leads go to, or 0 without leads.
uint32_t MainLeadRow(const uint64_t* table, uint32_t states) {
    uint32_t counts[ByteGrammar::kMostScanStates] = {};
    for (uint32_t b = 0; b < 256; ++b)
        ++counts[ByteGrammar::ScanRowOf(table[b]) / 256];
    uint32_t best = 0;
    uint32_t most = 0;
    for (uint32_t k = 1; k < states; ++k) {
        if (counts[k] <= most) continue;
        most = counts[k];
        best = k;
    }
    return best * 256;
}

}  // namespace

ScanPairShape ByteGrammar::PairShapeOf(const uint64_t* table, uint32_t states, int markShift) {
    const auto marks = [markShift](uint64_t entry) {
        return static_cast<uint32_t>((entry >> markShift) & 0xFF);
    };
    const uint32_t pairRow = MainLeadRow(table, states);
    bool leads[256] = {};
    bool trails[256] = {};
    bool illegal[256] = {};
    bool others[256] = {};
    bool markedSingles[256] = {};
    bool markedTrails[256] = {};
    for (uint32_t k = 0; k < states; ++k) {
        for (uint32_t b = 0; b < 256; ++b) {
            const uint64_t entry = table[k * 256 + b];
            if ((entry & kScannerFlag) != 0 || marks(entry) > 1) return {};
        }
    }
    for (uint32_t b = 0; b < 256; ++b) {
        const uint64_t entry = table[b];
        const uint32_t row = ScanRowOf(entry);
        if (row == 0) {
            illegal[b] = ScanIllegalOf(entry) != 0;
            markedSingles[b] = marks(entry) != 0;
        } else if (marks(entry) != 0) {
            return {};
        } else {
            (row == pairRow ? leads : others)[b] = true;
        }
    }
    if (pairRow != 0) {
        for (uint32_t b = 0; b < 256; ++b) {
            const uint64_t entry = table[pairRow + b];
            const uint64_t initial = table[b];
            if (ScanIllegalOf(entry) == 0) {
                // A lead here would make codes of three bytes.
                if (ScanRowOf(entry) != 0) return {};
                trails[b] = true;
                markedTrails[b] = marks(entry) != 0;
            } else if (ScanRowOf(entry) != ScanRowOf(initial) ||
                       ScanIllegalOf(entry) != ScanIllegalOf(initial) + 1 ||
                       marks(entry) != marks(initial)) {
                return {};
            }
        }
    }
    // Every other lead breaks whatever code it meets, so it always begins one.
    for (uint32_t b = 0; b < 256; ++b) {
        if (!others[b]) continue;
        for (uint32_t k = 1; k < states; ++k) {
            if (ScanIllegalOf(table[k * 256 + b]) == 0) return {};
        }
    }
    ScanPairShape shape;
    shape.pairRow = pairRow;
    shape.usable = shape.pairLeads.Assign(leads) && shape.trails.Assign(trails) &&
                   shape.illegal.Assign(illegal) && shape.otherLeads.Assign(others) &&
                   shape.markedSingles.Assign(markedSingles) &&
                   shape.markedTrails.Assign(markedTrails);
    return shape;
}

uint32_t ByteGrammar::StateOfRecord(int32_t index) const {
    for (uint32_t s = 0; s < stateStarts_.size(); ++s) {
        if (stateStarts_[s] == static_cast<uint32_t>(index)) return s;
    }
    throw ky_logic_error();
}

uint32_t ByteGrammar::CountState(uint32_t first, int depth) {
    if (depth > kMaxDepth) throw ky_logic_error();
    StateOfRecord(static_cast<int32_t>(first));
    // Arithmetic is modulo 2^32, as the codes are: bases may be negative.
    uint32_t count = 0;
    for (uint32_t r = first; records_[r].lo < 256; ++r) {
        ByteGrammarRecord& rec = records_[r];
        uint32_t width = static_cast<uint32_t>(records_[r + 1].lo - rec.lo);
        uint32_t lo = static_cast<uint32_t>(rec.lo);
        if (rec.kind == kFinal) {
            rec.base = static_cast<int32_t>(count - lo);
            count += width;
        } else if (rec.kind == kLead) {
            uint32_t s = CountState(static_cast<uint32_t>(rec.next), depth + 1);
            rec.mult = static_cast<int32_t>(s);
            rec.base = static_cast<int32_t>(count - lo * s);
            count += width * s;
        }
    }
    return count;
}

std::size_t ByteGrammar::IndexOfSequence(const unsigned char* begin, const unsigned char* end,
                                         uint32_t& code) const {
    ByteGrammarState state;
    for (const unsigned char* p = begin; p != end; ++p) {
        int32_t kind = Step(state, *p, code);
        if (kind == kFinal) return static_cast<std::size_t>(p - begin) + 1;
        if (kind != kLead) return 0;
    }
    return 0;
}

bool ByteGrammar::IndexOfCodeNumber(uint32_t number, uint32_t& code) const {
    unsigned char bytes[4];
    std::size_t n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char b = static_cast<unsigned char>(number >> shift);
        if (n == 0 && b == 0 && shift != 0) continue;
        bytes[n++] = b;
    }
    return IndexOfSequence(bytes, bytes + n, code) == n;
}

}  // namespace varnel

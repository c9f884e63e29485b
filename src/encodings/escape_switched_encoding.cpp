#include <varnel/encodings/escape_switched_encoding.h>

#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/encodings/table_driven_encoding.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "encodings/double_byte_coders.h"

namespace varnel {
namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr uint32_t kEscapeLength = 3;
// Each of the few encodings of this kind builds its table once; the lock only guards that.
std::mutex segmentTableMutex;

uint32_t SequenceValue(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16;
}

// True when `coder` has a forced-direct set to honour, which only its own loop applies.
bool HasForcedSet(const VarnelActor& coder) {
    const VarnelBehavior* behavior = coder.GetBehavior();
    return behavior != nullptr && behavior->ForcedDirectMapping() != nullptr;
}

// Bytes below 0x80 other than ESC are ASCII text.
void CopyASCII(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
               ky_wchar* outEnd) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    detail::WidenRun(
        in, inEnd, out, outEnd,
        [](uint64_t bytes) {
            const uint64_t escapes = bytes ^ (kOnes * kEscape);
            // The lowest flag is exact: a borrow only runs upwards from an ESC.
            return (bytes | ((escapes - kOnes) & ~escapes)) & kHighBits;
        },
        [](unsigned char byte) { return byte >= 0x80 || byte == kEscape; });
}

// The units below 0x80 that ASCII writes as themselves: not every one has a code.
struct ASCIIUnits {
    uint64_t bits[2] = {0, 0};
};

const ASCIIUnits& ASCIIUnitsWrittenAsThemselves() {
    static const ASCIIUnits units = [] {
        ASCIIUnits found;
        const auto& ascii = dynamic_cast<const TableDrivenEncoding&>(ExternalEncoding::ASCII());
        for (uint32_t unit = 0; unit < 0x80; ++unit) {
            uint32_t code = 0;
            if (ascii.UnicodeToCode(static_cast<ky_wchar>(unit), code) && code == unit)
                found.bits[unit >> 6] |= uint64_t{1} << (unit & 63);
        }
        return found;
    }();
    return units;
}

void DeleteAll(std::vector<ExternalDecoder*>& coders) {
    for (ExternalDecoder* coder : coders)
        delete coder;
    coders.clear();
}

void DeleteAll(std::vector<ExternalEncoder*>& coders) {
    for (ExternalEncoder* coder : coders)
        delete coder;
    coders.clear();
}

}  // namespace

EscapeSwitchedEncoding::~EscapeSwitchedEncoding() = default;

ExternalDecoder* EscapeSwitchedEncoding::CreateDecoder(VarnelAllocator& allocator) const {
    return new EscapeSwitchedDecoder(*this, allocator);
}

ExternalEncoder* EscapeSwitchedEncoding::CreateEncoder(VarnelAllocator& allocator) const {
    return new EscapeSwitchedEncoder(*this, allocator);
}

const uint8_t* EscapeSwitchedEncoding::SegmentTable() const {
    std::lock_guard<std::mutex> lock(segmentTableMutex);
    if (segments_) return segments_.get();
    const uint32_t count = DesignationCount();
    std::unique_ptr<uint8_t[]> table(new uint8_t[count << 16]);
    for (uint32_t current = 0; current < count; ++current)
        for (uint32_t unit = 0; unit < 0x10000; ++unit)
            table[(current << 16) + unit] =
                static_cast<uint8_t>(SegmentFor(static_cast<ky_wchar>(unit), current));
    segments_ = std::move(table);
    return segments_.get();
}

EscapeSwitchedDecoder::EscapeSwitchedDecoder(const EscapeSwitchedEncoding& encoding,
                                             VarnelAllocator& allocator)
    : designations_(encoding.Designations()),
      count_(encoding.DesignationCount()),
      used_(count_, false),
      forcedSets_(count_, false) {
    try {
        for (uint32_t i = 0; i < count_; ++i)
            decoders_.push_back(designations_[i].encoding->CreateDecoder(allocator));
    } catch (...) {
        DeleteAll(decoders_);
        throw;
    }
    // ASCII and bare JIS X 0208 are read in the loop itself; what they have no answer for
    // still goes to their sub-decoders.
    for (uint32_t i = 0; i < count_; ++i) {
        const CodecEncoding* set = designations_[i].encoding;
        SetReading reading{Reading::kBySubDecoder, SequenceValue(designations_[i].sequence),
                           nullptr};
        if (set == &ExternalEncoding::ASCII()) reading.reading = Reading::kASCII;
        if (const auto* jis = dynamic_cast<const ISO87JISX0208Encoding*>(set)) {
            reading.reading = Reading::kPairs;
            reading.pairs = &detail::DecodeTablesOf(*jis);
        }
        readings_.push_back(reading);
    }
}

EscapeSwitchedDecoder::~EscapeSwitchedDecoder() {
    DeleteAll(decoders_);
}

bool EscapeSwitchedDecoder::IsEscapePrefix(const unsigned char* bytes, uint32_t length) const {
    for (uint32_t i = 0; i < count_; ++i)
        if (std::memcmp(designations_[i].sequence, bytes, length) == 0) return true;
    return false;
}

// A sub-decoder that has not been given a byte since its last reset holds nothing to reset.
inline void EscapeSwitchedDecoder::Designate(uint32_t index) {
    current_ = index;
    if (!used_[index]) return;
    decoders_[index]->Reset();
    used_[index] = false;
}

// The sets the loop reads itself, segment after segment while the escapes between them are
// designations: stops at anything else (a byte or pair the set's table has no answer for, an
// escape cut off or starting nothing, a set read by its sub-decoder, a full output), which the
// sub-decoders and the escape handling take from there.
void EscapeSwitchedDecoder::DecodeKnownSets(const unsigned char*& in, const unsigned char* inEnd,
                                            ky_wchar*& out, ky_wchar* outEnd) {
    // Local positions, so that they stay in registers across the segments.
    const unsigned char* p = in;
    ky_wchar* o = out;
    for (;;) {
        if (used_[current_] != 0) break;
        const SetReading& reading = readings_[current_];
        if (reading.reading == Reading::kASCII) {
            CopyASCII(p, inEnd, o, outEnd);
        } else if (reading.reading == Reading::kPairs && forcedSets_[current_] == 0) {
            // A forced-direct set of the sub-decoder changes what a lead byte means.
            detail::DecodeFlat(*reading.pairs, p, inEnd, o, outEnd);
        } else {
            break;
        }
        if (!TakeKnownDesignation(p, inEnd)) break;
    }
    in = p;
    out = o;
}

inline bool EscapeSwitchedDecoder::TakeKnownDesignation(const unsigned char*& in,
                                                        const unsigned char* inEnd) {
    if (inEnd - in < static_cast<std::ptrdiff_t>(kEscapeLength) || *in != kEscape) return false;
    const uint32_t sequence = SequenceValue(in);
    for (uint32_t i = 0; i < count_; ++i) {
        if (readings_[i].sequence != sequence) continue;
        Designate(i);
        in += kEscapeLength;
        return true;
    }
    return false;
}

ExternalDecoder& EscapeSwitchedDecoder::Used(uint32_t index) {
    used_[index] = true;
    return *decoders_[index];
}

// Ends the segment in force at an ESC: a character its sub-decoder holds unfinished is
// reported now rather than paired with the bytes of the escape sequence.
int32_t EscapeSwitchedDecoder::EndSegment(ky_wchar*& out, ky_wchar* outEnd) {
    if (!used_[current_]) return kFinished;
    ExternalDecoder& decoder = *decoders_[current_];
    const int32_t result = decoder.Finish(out, outEnd);
    if (result == kFinished) return kFinished;
    if (result == kOutputFull) return kOutputFull;
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    decoder.UnfinishedInput(begin, end);
    unfinished_.assign(begin, end);
    decoder.Reset();
    return result;
}

// Goes on with held escape bytes. kResolved: nothing is held any more. kNeedInput: the
// input ended inside what may still be a designation. kStop: return `result`.
EscapeSwitchedDecoder::Pending EscapeSwitchedDecoder::ResolveEscape(const unsigned char*& in,
                                                                    const unsigned char* inEnd,
                                                                    ky_wchar*& out,
                                                                    ky_wchar* outEnd,
                                                                    int32_t& result) {
    while (escapeLength_ != 0 && !escapeWritten_) {
        if (in == inEnd) return Pending::kNeedInput;
        escape_[escapeLength_] = *in;
        if (IsEscapePrefix(escape_, escapeLength_ + 1)) {
            ++in;
            if (++escapeLength_ < kEscapeLength) continue;
            for (uint32_t i = 0; i < count_; ++i) {
                if (std::memcmp(designations_[i].sequence, escape_, kEscapeLength) != 0) continue;
                Designate(i);
                break;
            }
            escapeLength_ = 0;
            return Pending::kResolved;
        }
        if (out == outEnd) {
            result = kOutputFull;
            return Pending::kStop;
        }
        *out++ = kEscape;
        escapeWritten_ = true;
    }
    if (!escapeWritten_) return Pending::kResolved;
    // The bytes after an ESC that starts nothing are text of the current set.
    const unsigned char* held = escape_ + 1;
    const unsigned char* const heldEnd = escape_ + escapeLength_;
    const int32_t decoded = Used(current_).Decode(held, heldEnd, out, outEnd);
    const uint32_t left = static_cast<uint32_t>(heldEnd - held);
    std::memmove(escape_ + 1, held, left);
    escapeLength_ = left + 1;
    if (left == 0) {
        escapeLength_ = 0;
        escapeWritten_ = false;
    }
    if (decoded == kInputExhausted) return Pending::kResolved;
    result = decoded;
    return Pending::kStop;
}

int32_t EscapeSwitchedDecoder::Decode(const unsigned char*& in, const unsigned char* inEnd,
                                      ky_wchar*& out, ky_wchar* outEnd) {
    for (uint32_t i = 0; i < count_; ++i)
        forcedSets_[i] = readings_[i].reading == Reading::kPairs && HasForcedSet(*decoders_[i]);
    int32_t result = kInputExhausted;
    for (;;) {
        // Held escape bytes are rare: only an escape cut off by the end of a call leaves any.
        if (escapeLength_ != 0) {
            switch (ResolveEscape(in, inEnd, out, outEnd, result)) {
                case Pending::kNeedInput:
                    return kInputExhausted;
                case Pending::kStop:
                    return result;
                case Pending::kResolved:
                    break;
            }
        }
        if (in == inEnd) return kInputExhausted;
        DecodeKnownSets(in, inEnd, out, outEnd);
        if (in == inEnd) return kInputExhausted;
        // Without room the sub-decoder would take nothing; an escape may still be taken.
        if (out == outEnd && *in != kEscape) return kOutputFull;
        const void* found = std::memchr(in, kEscape, static_cast<std::size_t>(inEnd - in));
        const unsigned char* segmentEnd =
            found != nullptr ? static_cast<const unsigned char*>(found) : inEnd;
        if (segmentEnd != in) {
            result = Used(current_).Decode(in, segmentEnd, out, outEnd);
            if (result != kInputExhausted) return result;
            if (in == inEnd) return kInputExhausted;
        }
        result = EndSegment(out, outEnd);
        if (result != kFinished) return result;
        if (inEnd - in >= static_cast<std::ptrdiff_t>(kEscapeLength) && TakeEscape(in, out, outEnd))
            continue;
        escape_[0] = *in++;
        escapeLength_ = 1;
    }
}

// The usual case of an ESC with all its bytes in the input: the designation it makes current,
// or U+001B with the bytes after it left to the current set. False when there is no room.
bool EscapeSwitchedDecoder::TakeEscape(const unsigned char*& in, ky_wchar*& out, ky_wchar* outEnd) {
    for (uint32_t i = 0; i < count_; ++i) {
        if (std::memcmp(designations_[i].sequence, in, kEscapeLength) != 0) continue;
        Designate(i);
        in += kEscapeLength;
        return true;
    }
    if (out == outEnd) return false;
    *out++ = kEscape;
    ++in;
    return true;
}

int32_t EscapeSwitchedDecoder::Finish(ky_wchar*& out, ky_wchar* outEnd) {
    if (escapeLength_ != 0 && !escapeWritten_) {
        // An escape sequence that the end of the input cut off.
        unfinished_.assign(escape_, escape_ + escapeLength_);
        escapeLength_ = 0;
        return kIllegalByteSequence;
    }
    const unsigned char* none = nullptr;
    int32_t result = kInputExhausted;
    if (ResolveEscape(none, none, out, outEnd, result) == Pending::kStop) return result;
    result = EndSegment(out, outEnd);
    return result;
}

void EscapeSwitchedDecoder::UnfinishedInput(const unsigned char*& begin,
                                            const unsigned char*& end) const {
    begin = unfinished_.data();
    end = unfinished_.data() + unfinished_.size();
}

void EscapeSwitchedDecoder::Reset() {
    current_ = 0;
    escapeLength_ = 0;
    escapeWritten_ = false;
    unfinished_.clear();
    for (ExternalDecoder* decoder : decoders_)
        decoder->Reset();
    std::fill(used_.begin(), used_.end(), uint8_t{0});
}

EscapeSwitchedEncoder::EscapeSwitchedEncoder(const EscapeSwitchedEncoding& encoding,
                                             VarnelAllocator& allocator)
    : designations_(encoding.Designations()),
      segments_(encoding.SegmentTable()),
      used_(encoding.DesignationCount(), true),
      forcedSets_(encoding.DesignationCount(), false) {
    try {
        for (uint32_t i = 0; i < encoding.DesignationCount(); ++i)
            encoders_.push_back(designations_[i].encoding->CreateEncoder(allocator));
    } catch (...) {
        DeleteAll(encoders_);
        throw;
    }
    // ASCII and bare JIS X 0208 are written in the loop itself; what they have no flat code
    // for still goes to their sub-encoders.
    for (uint32_t i = 0; i < encoding.DesignationCount(); ++i) {
        const CodecEncoding* set = designations_[i].encoding;
        SetWriting writing{Writing::kBySubEncoder, nullptr, {0, 0}};
        if (set == &ExternalEncoding::ASCII()) {
            writing.writing = Writing::kASCII;
            const ASCIIUnits& units = ASCIIUnitsWrittenAsThemselves();
            writing.ascii[0] = units.bits[0];
            writing.ascii[1] = units.bits[1];
        }
        if (const auto* jis = dynamic_cast<const ISO87JISX0208Encoding*>(set)) {
            writing.writing = Writing::kPairs;
            writing.pairs = &detail::EncodeTablesOf(*jis);
        }
        writings_.push_back(writing);
    }
}

// The bytes the set of `segment` writes for `unit`, the first in the low 8 bits, or 0 when
// the loop leaves the unit to the sub-encoder: ASCII writes the units it has as themselves
// (ESC never reaches here), and a pair set writes what its flat table holds in two bytes.
// A sub-encoder with a forced-direct set writes all of its units itself.
uint32_t EscapeSwitchedEncoder::KnownCode(uint32_t segment, ky_wchar unit) const {
    const SetWriting& writing = writings_[segment];
    if (forcedSets_[segment]) return 0;
    if (writing.writing == Writing::kASCII) {
        if (unit >= 0x80 || ((writing.ascii[unit >> 6] >> (unit & 63)) & 1) == 0) return 0;
        return unit | 0x10000u;
    }
    if (writing.writing != Writing::kPairs) return 0;
    const uint32_t code = writing.pairs->CodeOf(unit);
    if (code == detail::DoubleByteEncodeTables::kNoFlatCode || code <= 0xFF) return 0;
    return code;
}

// The units from `in` that stay in the current set, while it is one the loop writes and each
// has a code there, leaving room for the way back to designation 0.
void EscapeSwitchedEncoder::EncodeKnownRun(const ky_wchar*& in, const ky_wchar* inEnd,
                                           unsigned char*& out, unsigned char* outEnd) const {
    const SetWriting& writing = writings_[current_];
    if (forcedSets_[current_]) return;
    const ky_wchar* p = in;
    unsigned char* o = out;
    const uint8_t* const segments = segments_ + (current_ << 16);
    const uint8_t current = static_cast<uint8_t>(current_);
    // The escape back to designation 0 must still fit after the run.
    const std::ptrdiff_t room = outEnd - o - (current_ != 0 ? kEscapeLength : 0);
    if (writing.writing == Writing::kASCII) {
        const uint64_t low = writing.ascii[0] & ~(uint64_t{1} << kEscape);
        const uint64_t high = writing.ascii[1];
        const ky_wchar* const end = p + std::max<std::ptrdiff_t>(std::min(inEnd - p, room), 0);
        while (p != end) {
            const uint32_t unit = *p;
            if (unit >= 0x80 || segments[unit] != current ||
                (((unit < 64 ? low : high) >> (unit & 63)) & 1) == 0)
                break;
            *o++ = static_cast<unsigned char>(unit);
            ++p;
        }
    } else if (writing.writing == Writing::kPairs) {
        // A local copy: the byte stores below could alias the table's fields.
        const uint16_t* const codes = writing.pairs->codes.data();
        const ky_wchar* const end = p + std::max<std::ptrdiff_t>(std::min(inEnd - p, room / 2), 0);
        while (p != end) {
            const ky_wchar unit = *p;
            const uint32_t code = codes[unit];
            if (segments[unit] != current || code == detail::DoubleByteEncodeTables::kNoFlatCode ||
                code <= 0xFF)
                break;
            o[0] = static_cast<unsigned char>(code);
            o[1] = static_cast<unsigned char>(code >> 8);
            o += 2;
            ++p;
        }
    }
    in = p;
    out = o;
}

// Runs in the sets the loop writes itself, and the designations between them, while the units
// have codes there and the output has room for a unit and the way back; stops at anything
// else (ESC, a unit without a flat code, a set written by its sub-encoder), which the run and
// switch steps take from there.
void EscapeSwitchedEncoder::EncodeKnownSets(const ky_wchar*& in, const ky_wchar* inEnd,
                                            unsigned char*& out, unsigned char* outEnd) {
    while (in != inEnd) {
        const ky_wchar* const from = in;
        EncodeKnownRun(in, inEnd, out, outEnd);
        if (in == inEnd) return;
        const ky_wchar unit = *in;
        if (unit == kEscape) return;
        const uint32_t segment = segments_[(current_ << 16) + unit];
        // What the run left in the current set is the run and switch steps' to take.
        if (segment == current_ && in != from) return;
        const uint32_t code = KnownCode(segment, unit);
        if (code == 0) return;
        // A one-byte code carries bit 16 to tell it from none.
        const std::ptrdiff_t length = code > 0xFFFF ? 1 : 2;
        const std::ptrdiff_t closing = segment != 0 ? kEscapeLength : 0;
        const std::ptrdiff_t escape = segment != current_ ? kEscapeLength : 0;
        if (outEnd - out < escape + length + closing) return;
        if (escape != 0) {
            std::memcpy(out, designations_[segment].sequence, kEscapeLength);
            out += kEscapeLength;
            if (used_[segment]) {
                encoders_[segment]->Reset();
                used_[segment] = false;
            }
            current_ = segment;
        }
        out[0] = static_cast<unsigned char>(code);
        if (length == 2) out[1] = static_cast<unsigned char>(code >> 8);
        out += length;
        ++in;
    }
}

EscapeSwitchedEncoder::~EscapeSwitchedEncoder() {
    DeleteAll(encoders_);
}

int32_t EscapeSwitchedEncoder::ReturnToInitialState(unsigned char*& out, unsigned char* outEnd) {
    if (current_ == 0) return kFinished;
    if (outEnd - out < static_cast<std::ptrdiff_t>(kEscapeLength)) return kOutputFull;
    std::memcpy(out, designations_[0].sequence, kEscapeLength);
    out += kEscapeLength;
    current_ = 0;
    encoders_[0]->Reset();
    used_[0] = false;
    return kFinished;
}

int32_t EscapeSwitchedEncoder::Finish(unsigned char*& out, unsigned char* outEnd) {
    return ReturnToInitialState(out, outEnd);
}

// A unit without a code: back to designation 0 first, so that whatever is written for the
// unit is read in it, then the unit is consumed and reported.
int32_t EscapeSwitchedEncoder::Refuse(const ky_wchar*& in, unsigned char*& out,
                                      unsigned char* outEnd, int32_t& budget) {
    unsigned char* const from = out;
    if (ReturnToInitialState(out, outEnd) == kOutputFull) return kOutputFull;
    // The budget kept room for this escape.
    if (budget != EncodeBudget::kUnlimited) budget -= static_cast<int32_t>(out - from);
    ++in;
    return kCharacterNotInRepertoire;
}

// Writes the designation of `segment` and the one unit at `in`, or neither when the set has
// no code for the unit.
int32_t EscapeSwitchedEncoder::Switch(const ky_wchar*& in, unsigned char*& out,
                                      unsigned char* outEnd, int32_t& budget, uint32_t segment) {
    ExternalEncoder& encoder = *encoders_[segment];
    encoder.Reset();
    used_[segment] = true;
    unsigned char bytes[16];
    unsigned char* written = bytes;
    const ky_wchar* probe = in;
    const int32_t result =
        encoder.Encode(probe, in + 1, written, bytes + sizeof bytes, EncodeBudget::kUnlimited);
    if (result != kInputExhausted) {
        encoder.Reset();
        return result == kCharacterNotInRepertoire ? Refuse(in, out, outEnd, budget) : result;
    }
    const std::ptrdiff_t length = written - bytes;
    const std::ptrdiff_t closing = segment != 0 ? kEscapeLength : 0;
    const std::ptrdiff_t bytesNeeded = kEscapeLength + length;
    if (outEnd - out < bytesNeeded + closing) return kOutputFull;
    if (budget != EncodeBudget::kUnlimited) {
        if (exhausted_ || budget < bytesNeeded + closing) {
            exhausted_ = true;
            return kBudgetExhausted;
        }
        budget -= static_cast<int32_t>(bytesNeeded);
    }
    std::memcpy(out, designations_[segment].sequence, kEscapeLength);
    std::memcpy(out + kEscapeLength, bytes, static_cast<std::size_t>(length));
    out += bytesNeeded;
    current_ = segment;
    ++in;
    return kInputExhausted;
}

// The units from `in` that stay in the current set, handed to its encoder at once. The
// output end it gets leaves room for the escape back to designation 0.
int32_t EscapeSwitchedEncoder::EncodeRun(const ky_wchar*& in, const ky_wchar* inEnd,
                                         unsigned char*& out, unsigned char* outEnd,
                                         int32_t& budget) {
    const uint8_t* segments = segments_ + (current_ << 16);
    const ky_wchar* runEnd = in;
    while (runEnd != inEnd && segments[*runEnd] == current_ && *runEnd != kEscape)
        ++runEnd;
    const std::ptrdiff_t closing = current_ != 0 ? kEscapeLength : 0;
    if (outEnd - out <= closing) return kOutputFull;
    int32_t runBudget = budget;
    if (budget != EncodeBudget::kUnlimited) {
        if (exhausted_ || budget < closing) {
            exhausted_ = true;
            return kBudgetExhausted;
        }
        runBudget = budget - static_cast<int32_t>(closing);
    }
    unsigned char* const from = out;
    used_[current_] = true;
    const int32_t result =
        encoders_[current_]->Encode(in, runEnd, out, outEnd - closing, runBudget);
    if (budget != EncodeBudget::kUnlimited) budget -= static_cast<int32_t>(out - from);
    if (result == kBudgetExhausted) exhausted_ = true;
    if (result != kCharacterNotInRepertoire) return result;
    // Room for the escape was kept back, in the output and in the budget.
    return Refuse(--in, out, outEnd, budget);
}

int32_t EscapeSwitchedEncoder::Encode(const ky_wchar*& in, const ky_wchar* inEnd,
                                      unsigned char*& out, unsigned char* outEnd, int32_t budget) {
    // Under a budget every write is counted by the steps below.
    const bool known = budget == EncodeBudget::kUnlimited;
    for (std::size_t i = 0; i < writings_.size(); ++i)
        forcedSets_[i] =
            writings_[i].writing != Writing::kBySubEncoder && HasForcedSet(*encoders_[i]);
    while (in != inEnd) {
        if (known) {
            EncodeKnownSets(in, inEnd, out, outEnd);
            if (in == inEnd) break;
        }
        if (outEnd - out < static_cast<std::ptrdiff_t>(kEscapeLength)) return kOutputFull;
        // Once exhausted, nothing more is written, not even the escape before a refusal.
        if (exhausted_ && budget != EncodeBudget::kUnlimited) return kBudgetExhausted;
        const ky_wchar unit = *in;
        // A raw ESC would be read as the start of a designation.
        if (unit == kEscape) return Refuse(in, out, outEnd, budget);
        const uint32_t segment = segments_[(current_ << 16) + unit];
        const int32_t result = segment == current_ ? EncodeRun(in, inEnd, out, outEnd, budget)
                                                   : Switch(in, out, outEnd, budget, segment);
        if (result != kInputExhausted) return result;
    }
    return kInputExhausted;
}

void EscapeSwitchedEncoder::Reset() {
    current_ = 0;
    exhausted_ = false;
    for (ExternalEncoder* encoder : encoders_)
        encoder->Reset();
    std::fill(used_.begin(), used_.end(), uint8_t{0});
}

}  // namespace varnel

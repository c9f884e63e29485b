/*
 * Rewrites kanji numbers as decimal digits and maps other digits through a delta table. A number
 * is gathered in `pendingDigit`, the last kanji digit, and `groupValue`, the sum within the
 * current group of four places, while `owedDigits` counts the places still to be written after the
 * digits already out. FillBuffer sends units that matter to numbers through Step and copies runs
 * of the rest with CopyPlainRun. A number may run on from one refill to the next, so whatever ends
 * it must call CompleteKanjiNumber before writing anything else.
 */
#include <varnel/tables/delta_table.h>
#include <varnel/transforms/latin_number_transform.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "transforms/kanji_number_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kDigitZero = 0x30;
constexpr int32_t kMaxGroup = 9999;

const detail::KanjiNumeral* FindKanjiNumeral(ky_wchar unit) {
    // Every kanji numeral lies in U+3007-U+767E; most text never gets past this test.
    if (unit < 0x3007 || unit > 0x767E) return nullptr;
    const auto* begin = std::begin(detail::kKanjiNumerals);
    const auto* end = std::end(detail::kKanjiNumerals);
    // The search needs `kKanjiNumerals` sorted by ascending code.
    const auto* found = std::lower_bound(
        begin, end, unit, [](const detail::KanjiNumeral& k, ky_wchar u) { return k.code < u; });
    return found != end && found->code == unit ? found : nullptr;
}

// One bit per BMP unit: set for the units the transform rewrites or reads as part of a number
// (the kanji numerals and the digits that map to other digits). Every other unit ends a
// pending number and passes unchanged whatever the test says, so runs of them are copied.
class SpecialUnits {
  public:
    SpecialUnits() {
        for (const detail::KanjiNumeral& k : detail::kKanjiNumerals)
            Set(k.code);
        for (const ChunkTableEntryUSL& e : detail::kLatinDigitDeltas) {
            if (e.value == 0) continue;  // ASCII digits map to themselves
            // The counter is 32 bits wide, so even a range ending at 0xFFFF would end the loop.
            for (uint32_t u = e.first; u <= e.last; ++u)
                Set(static_cast<ky_wchar>(u));
        }
    }
    bool operator()(ky_wchar unit) const { return (bits_[unit >> 6] >> (unit & 63)) & 1; }

  private:
    void Set(ky_wchar unit) { bits_[unit >> 6] |= uint64_t{1} << (unit & 63); }
    std::array<uint64_t, 0x10000 / 64> bits_{};
};

const SpecialUnits& Specials() {
    static const SpecialUnits specials;
    return specials;
}

ky_wchar* WriteDigit(ky_wchar* out, int32_t digit) {
    *out = static_cast<ky_wchar>(kDigitZero + digit);
    return out + 1;
}

}  // namespace

// `place` is the number of digits that follow this one. A zero is written only when an earlier
// digit calls for it: 203 writes nothing for the thousands, then 2 with two places owed, then 0,
// which leaves one place for the units.
void ToLatinNumberTransform::OutputDigit(ky_wchar*& out, int32_t place, int32_t divisor) {
    const int32_t digit = (groupValue / divisor) % 10;
    if (digit != 0) {
        out = WriteDigit(out, digit);
        owedDigits = place;
    } else if (owedDigits > place) {
        out = WriteDigit(out, 0);
        owedDigits = place;
    }
}

void ToLatinNumberTransform::CompleteKanjiNumber(ky_wchar*& out) {
    groupValue += pendingDigit;
    pendingDigit = 0;
    if (groupValue != 0) {
        // After 一億 eight places are owed. A following 二 first needs four zeros here, then 0002
        // from the steps below, giving 100000002.
        for (; owedDigits > 4; --owedDigits)
            out = WriteDigit(out, 0);
        OutputDigit(out, 3, 1000);
        OutputDigit(out, 2, 100);
        OutputDigit(out, 1, 10);
        const int32_t units = groupValue % 10;
        if (units != 0 || owedDigits >= 1) out = WriteDigit(out, units);
        owedDigits = 0;
        groupValue = 0;
    }
    // With no group left to write, the places still owed are zeros: 一万 has written 1 and owes
    // four, giving 10000.
    for (; owedDigits > 0; --owedDigits)
        out = WriteDigit(out, 0);
}

void ToLatinNumberTransform::WriteGroup(ky_wchar*& out, int32_t exponent) {
    groupValue += pendingDigit;
    pendingDigit = 0;
    if (exponent != 16) {
        // Fills the groups skipped between two big units: in 一兆二万 twelve places are owed on
        // reaching 万, and four zeros bring them to eight, the width of its group and the one
        // below.
        for (; owedDigits > exponent + 4; --owedDigits)
            out = WriteDigit(out, 0);
    }
    // A big unit with nothing before it counts as one, so 万 alone becomes 10000.
    if (groupValue == 0) groupValue = 1;
    OutputDigit(out, exponent + 3, 1000);
    OutputDigit(out, exponent + 2, 100);
    OutputDigit(out, exponent + 1, 10);
    OutputDigit(out, exponent, 1);
    groupValue = 0;
}

void ToLatinNumberTransform::Multiply(ky_wchar*& out, int32_t multiplier) {
    // A multiplier without a digit counts once: 百 adds 100, 二百 adds 200.
    const int32_t added = pendingDigit != 0 ? pendingDigit * multiplier : multiplier;
    if (groupValue + added > kMaxGroup) {
        // Too large for one group: the number so far ends here, and this multiplier (with the
        // digit before it) starts the next one.
        const int32_t digit = pendingDigit;
        // Cleared so that CompleteKanjiNumber does not add the digit to the number it closes: 九千二千
        // writes 9000 first, then holds 2000.
        pendingDigit = 0;
        CompleteKanjiNumber(out);
        pendingDigit = digit;
    }
    groupValue += added;
    pendingDigit = 0;
}

ky_wchar* ToLatinNumberTransform::Step(ky_wchar unit, ky_wchar* out) {
    if (!Accepts(unit)) {
        CompleteKanjiNumber(out);
        *out = unit;
        return out + 1;
    }
    const detail::KanjiNumeral* kanji = FindKanjiNumeral(unit);
    if (kanji == nullptr) {
        CompleteKanjiNumber(out);
        uint32_t mapped = unit;
        DeltaTableLookup(detail::kLatinDigitDeltas, detail::kLatinDigitDeltaCount, unit, mapped);
        *out = static_cast<ky_wchar>(mapped);
        return out + 1;
    }
    switch (kanji->role) {
        case detail::KanjiRole::kDigit:
            // Consecutive kanji digits are consecutive decimal digits.
            if (pendingDigit != 0) CompleteKanjiNumber(out);
            pendingDigit = kanji->value;
            break;
        case detail::KanjiRole::kZero:
            if (pendingDigit != 0) CompleteKanjiNumber(out);
            out = WriteDigit(out, 0);
            break;
        case detail::KanjiRole::kMultiplier:
            Multiply(out, kanji->value);
            break;
        case detail::KanjiRole::kBigUnit:
            WriteGroup(out, kanji->value);
            break;
    }
    return out;
}

ky_wchar* ToLatinNumberTransform::CopyPlainRun(const ky_wchar*& p, const ky_wchar* available,
                                               ky_wchar* out, const ky_wchar* end) {
    CompleteKanjiNumber(out);
    const SpecialUnits& special = Specials();
    // Measured after CompleteKanjiNumber has written, since its digits use up part of the room.
    const ky_wchar* stop = p + std::min(available - p, end - out);
    while (p < stop && !special(*p))
        *out++ = *p++;
    return out;
}

bool ToLatinNumberTransform::FillBuffer() {
    const SpecialUnits& special = Specials();
    ky_wchar* out = buffer;
    ky_wchar* const end = buffer + kBufferSize;
    while (end - out >= kLongestStep) {
        const ky_wchar* begin = nullptr;
        const ky_wchar* available = nullptr;
        if (!source.GetBuffer(begin, available)) {
            // No further unit will come to close a number still held, so it is written here.
            CompleteKanjiNumber(out);
            break;
        }
        const ky_wchar* p = begin;
        while (p < available && end - out >= kLongestStep) {
            if (special(*p)) {
                out = Step(*p++, out);
            } else {
                out = CopyPlainRun(p, available, out, end);
            }
        }
        source.DoneWith(p);
    }
    return Publish(out);
}

}  // namespace varnel

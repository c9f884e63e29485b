/*
 * Turns romaji into hiragana or katakana, one input unit at a time. FillBuffer hands the units to
 * Step, a state machine: the letters of an unfinished prefix wait in pendingLetters while state
 * holds their table row, and a fitting vowel replaces them with kana. Letters that lead to no
 * syllable go out as typed. State and pending letters outlast a FillBuffer call, so a syllable may
 * straddle two refills. Both scripts run the same code and differ in the RomajiMachine they point
 * to.
 */
#include <varnel/transforms/romaji_to_kana_transforms.h>

#include <cstring>
#include <string>

#include "transforms/refill_loop.h"
#include "transforms/romaji_kana_tables.h"

namespace varnel {
namespace detail {

// The romaji machine of one kana script: which prefixes it knows and the kana it writes. Built
// once, read-only afterwards, shared by every transform of its kind.
class RomajiMachine {
  public:
    explicit RomajiMachine(bool katakana) : katakana_(katakana) {}

    bool Katakana() const { return katakana_; }
    ky_wchar SmallTsu() const { return katakana_ ? 0x30C3 : 0x3063; }
    ky_wchar SyllabicN() const { return katakana_ ? 0x30F3 : 0x3093; }

    // The row of `prefix` if this machine can enter it (aliases read as their row), the
    // pseudo-row kC for c, the way to ch; -1 otherwise.
    int Find(const std::string& prefix) const {
        std::string p = prefix;
        for (const RomajiAlias& a : kRomajiAliases)
            if (p == a.prefix) p = a.readsAs;
        if (p == "c") return kC;
        for (int i = 0; i < kRomajiRowCount; ++i) {
            if (p != kRomajiRows[i].prefix) continue;
            // A row without any kana in this script counts as unknown, so the table may hold rows
            // that just one machine enters.
            for (int v = 0; v < 5; ++v)
                if (Kana(i, v)[0] != 0) return i;
            return -1;
        }
        return -1;
    }
    const ky_wchar* Kana(int row, int vowel) const {
        static constexpr ky_wchar kNone[2] = {0, 0};
        // kC and a failed Find (-1) end here, so callers can test the first kana for 0 without
        // checking the row.
        if (row < 0 || row >= kRomajiRowCount) return kNone;
        return katakana_ ? kRomajiRows[row].kata[vowel] : kRomajiRows[row].hira[vowel];
    }
    static std::string Prefix(int row) { return row == kC ? "c" : kRomajiRows[row].prefix; }

    static constexpr int kC = kRomajiRowCount;

  private:
    bool katakana_;
};

}  // namespace detail

namespace {

// State layout: 0 the start; 1-5 the vowel just written (katakana); kPrefix + row, with
// kDoubled for a doubled prefix.
constexpr uint16_t kStart = 0;
constexpr uint16_t kPrefix = 0x100;
// Rows, kC = 35 included, stay below 0x80, so this bit never mixes with the row: a doubled c is
// 0x100 + 35 + 0x80 = 0x1A3.
constexpr uint16_t kDoubled = 0x80;
constexpr ky_wchar kProlonged = 0x30FC;
constexpr char kVowels[] = "aiueo";

const detail::RomajiMachine& HiraganaMachine() {
    static const detail::RomajiMachine machine(false);
    return machine;
}

const detail::RomajiMachine& KatakanaMachine() {
    static const detail::RomajiMachine machine(true);
    return machine;
}

int VowelIndex(char c) {
    // strchr also finds the terminating zero, so without this test a letter of 0 would come back
    // as vowel 5.
    const char* p = c != '\0' ? std::strchr(kVowels, c) : nullptr;
    return p != nullptr ? static_cast<int>(p - kVowels) : -1;
}

ky_wchar* Put(ky_wchar* out, ky_wchar u) {
    *out = u;
    return out + 1;
}

ky_wchar* PutKana(ky_wchar* out, const ky_wchar* kana) {
    out = Put(out, kana[0]);
    if (kana[1] != 0) out = Put(out, kana[1]);
    return out;
}

}  // namespace

RomajiToKanaTransform::RomajiToKanaTransform(Char16Source& upstream,
                                             const InternalEncoding& unitsEncoding,
                                             const CharacterTest& selection,
                                             const detail::RomajiMachine& machine)
    : UnicodeTransform(upstream, unitsEncoding, selection), machine_(&machine) {}

RomajiToHiraganaTransform::RomajiToHiraganaTransform(Char16Source& upstream,
                                                     const InternalEncoding& unitsEncoding,
                                                     const CharacterTest& selection)
    : RomajiToKanaTransform(upstream, unitsEncoding, selection, HiraganaMachine()) {}

RomajiToKatakanaTransform::RomajiToKatakanaTransform(Char16Source& upstream,
                                                     const InternalEncoding& unitsEncoding,
                                                     const CharacterTest& selection)
    : RomajiToKanaTransform(upstream, unitsEncoding, selection, KatakanaMachine()) {}

// Writes the waiting letters in the case they were typed and returns to the start; the current
// unit is left to the caller.
ky_wchar* RomajiToKanaTransform::WritePending(ky_wchar* out) {
    for (int32_t i = 0; i < pendingCount; ++i)
        out = Put(out, pendingLetters[i]);
    pendingCount = 0;
    state = kStart;
    return out;
}

// One call writes at most the pending letters plus the unit, or small tsu plus two kana;
// kRoomPerStep has to cover both.
ky_wchar* RomajiToKanaTransform::Step(ky_wchar unit, ky_wchar* out) {
    const detail::RomajiMachine& m = *machine_;
    // The letter the unit reads as, or 0 for "other" (l and q are no romaji letters).
    char letter = 0;
    // A letter the selection refuses reads as "other", so it ends a prefix just as a digit does.
    if (unit < 0x7F && Accepts(unit)) {
        const char c = static_cast<char>(unit >= 'A' && unit <= 'Z' ? unit + 32 : unit);
        if (c >= 'a' && c <= 'z' && c != 'l' && c != 'q') letter = c;
    }
    const int vowel = VowelIndex(letter);
    const auto append = [this](ky_wchar u) { pendingLetters[pendingCount++] = u; };
    const auto syllable = [&](int row, bool doubled) {
        if (doubled) out = Put(out, m.SmallTsu());
        out = PutKana(out, m.Kana(row, vowel));
        pendingCount = 0;
        // Katakana remembers the vowel to spot a repeat: ka leaves state 1, ko state 5.
        state = m.Katakana() ? static_cast<uint16_t>(1 + vowel) : kStart;
    };
    for (;;) {
        if (state == kStart) {
            if (vowel >= 0) {
                syllable(m.Find(""), false);
            } else if (letter != 0) {
                append(unit);
                state = static_cast<uint16_t>(kPrefix + m.Find(std::string(1, letter)));
            } else {
                out = Put(out, unit);
            }
            return out;
        }
        if (state < kPrefix) {
            // Katakana: the vowel just written, typed again, is a long vowel.
            const bool again = vowel == state - 1;
            // Cleared before the return too, so ooo gives the kana o, the long mark and the kana o
            // again.
            state = kStart;
            if (again) return Put(out, kProlonged);
            continue;
        }
        const bool doubled = (state & kDoubled) != 0;
        const int row = (state & ~kDoubled) - kPrefix;
        // This is the row's own spelling; after an alias it differs from the typed letters, which
        // pendingLetters keeps.
        const std::string core = detail::RomajiMachine::Prefix(row);
        if (core == "n" || core == "m") {
            if (vowel >= 0) {
                syllable(row, false);
                return out;
            }
            if (letter == 'y') {
                append(unit);
                state = static_cast<uint16_t>(kPrefix + m.Find(core + "y"));
                return out;
            }
            // Before anything but a vowel or y, n is the syllabic n; m is so only before b, p or
            // m. In nna the second n writes the syllabic n, then starts na.
            if (core == "n" || letter == 'b' || letter == 'p' || letter == 'm') {
                pendingCount = 0;
                state = kStart;
                out = Put(out, m.SyllabicN());
            } else {
                out = WritePending(out);
            }
            continue;  // the unit starts afresh
        }
        if (vowel >= 0 && m.Kana(row, vowel)[0] != 0) {
            syllable(row, doubled);
            return out;
        }
        // append does not check for room, so this bound protects pendingLetters; once it is full,
        // a further consonant breaks the prefix.
        if (letter != 0 && vowel < 0 && pendingCount < kPendingLetters) {
            if (core == "j" && letter == 'y') {  // jy is j; more y are absorbed
                append(unit);
                return out;
            }
            // In kka the second k sets kDoubled, and the vowel then writes small tsu before ka.
            if (!doubled && core.size() == 1 && letter == core[0] && core != "x") {
                append(unit);
                state = static_cast<uint16_t>(state | kDoubled);
                return out;
            }
            const int next = m.Find(core + letter);
            if (next >= 0) {
                append(unit);
                // The doubling moves on to the longer prefix, so cch still gets its small tsu when
                // the vowel comes.
                state = static_cast<uint16_t>(kPrefix + next + (doubled ? kDoubled : 0));
                return out;
            }
        }
        // The unit breaks the prefix: it is written with the letters before it.
        out = WritePending(out);
        // Unlike after n or m, the unit is not read again: c and then a come out as plain ca.
        return Put(out, unit);
    }
}

bool RomajiToKanaTransform::FillBuffer() {
    const detail::RefillEnd end =
        detail::RunRefill(source, buffer, buffer + kBufferSize, kRoomPerStep,
                          [this](ky_wchar unit, ky_wchar* out) { return Step(unit, out); });
    ky_wchar* out = end.out;
    if (end.ended) {
        // With no more input a lone n is the syllabic n, while other letters go out as typed. The
        // state is tested first because Prefix needs a valid row.
        if (state >= kPrefix && pendingCount == 1 &&
            detail::RomajiMachine::Prefix((state & ~kDoubled) - kPrefix) == "n") {
            out = Put(out, machine_->SyllabicN());
            pendingCount = 0;
        }
        out = WritePending(out);
    }
    return Publish(out);
}

}  // namespace varnel

/*
 * Spells kana in Latin letters, reading hiragana as katakana so that one syllable table serves
 * both. A syllable is written except for its last letter, which stays in `heldLetter` because the
 * next unit may replace or double it. A doubling mark likewise waits in `sokuonPending` for the
 * syllable after it, and `palatalMark` remembers how the last syllable was spelled. These members
 * live on between refills, and Finish releases the held ones at the end of the data or before a
 * unit that fails the selection test.
 */
#include <varnel/transforms/kana_to_romaji_transform.h>

#include "transforms/refill_loop.h"
#include "transforms/romaji_tables.h"

namespace varnel {
namespace {

constexpr ky_wchar kSokuon = 0x30C3;
constexpr ky_wchar kProlonged = 0x30FC;
constexpr ky_wchar kBlock = 0x30A0;

ky_wchar ToKatakana(ky_wchar u) {
    // Hiragana sits 0x60 below its katakana: U+304B becomes U+30AB. The two iteration marks U+309D
    // and U+309E move by the same distance.
    const bool kana = (u >= 0x3041 && u <= 0x3094) || u == 0x309D || u == 0x309E;
    return kana ? static_cast<ky_wchar>(u + 0x60) : u;
}

// The vowel of small ャ, ュ, ョ, and of small ァ, ィ, ェ, ォ; 0 for anything else.
ky_wchar SmallYVowel(ky_wchar k) {
    switch (k) {
        case 0x30E3:
            return 'a';
        case 0x30E5:
            return 'u';
        case 0x30E7:
            return 'o';
        default:
            return 0;
    }
}

ky_wchar SmallVowel(ky_wchar k) {
    switch (k) {
        case 0x30A1:
            return 'a';
        case 0x30A3:
            return 'i';
        case 0x30A7:
            return 'e';
        case 0x30A9:
            return 'o';
        default:
            return 0;
    }
}

ky_wchar* Put(ky_wchar* out, ky_wchar u) {
    *out = u;
    return out + 1;
}

}  // namespace

KanaToRomajiTransform::KanaToRomajiTransform(Char16Source& upstream,
                                             const InternalEncoding& unitsEncoding,
                                             const CharacterTest& selection, bool hepburn)
    : UnicodeTransform(upstream, unitsEncoding, selection),
      syllableTable(hepburn ? detail::kHepburnSyllables : detail::kKunreiSyllables) {}

ky_wchar* KanaToRomajiTransform::Step(ky_wchar unit, ky_wchar* out) {
    if (!Accepts(unit)) {
        palatalMark = 0;
        out = Finish(out);
        return Put(out, unit);
    }
    const ky_wchar k = ToKatakana(unit);
    if (k == kProlonged) {
        // The long mark doubles the held letter: a held 'a' gives "aa". With nothing held the mark
        // is written as it stands.
        if (heldLetter != 0) {
            out = Put(Put(out, heldLetter), heldLetter);
            heldLetter = 0;
        } else {
            out = Put(out, kProlonged);
        }
        palatalMark = 0;
        return out;
    }
    if (const ky_wchar vowel = SmallYVowel(k)) {
        // The held letter is dropped unwritten and the small kana's vowel takes its place. After a
        // syllable spelled "ki", 'k' is out and 'i' held, so small ャ adds 'y' and holds 'a':
        // "kya". After "shi" the 'y' is left out, giving "sha".
        if (palatalMark != 'h' && palatalMark != 'j') out = Put(out, 'y');
        heldLetter = vowel;
        palatalMark = 0;
        return out;
    }
    if (const ky_wchar vowel = SmallVowel(k)) {
        // A held 'u' gives way: フ and small ァ is fa.
        if (heldLetter != 0 && heldLetter != 'u') out = Put(out, heldLetter);
        heldLetter = vowel;
        palatalMark = 0;
        return out;
    }
    if (k == kSokuon) {
        if (heldLetter != 0) out = Put(out, heldLetter);
        heldLetter = 0;
        // Two marks in a row: the first is written as it stands.
        if (sokuonPending != 0) out = Put(out, kSokuon);
        sokuonPending = kSokuon;
        palatalMark = 0;
        return out;
    }
    palatalMark = 0;
    if (heldLetter != 0) out = Put(out, heldLetter);
    heldLetter = 0;
    const char* syllable =
        k >= kBlock && k < kBlock + detail::kSyllableSlots ? syllableTable[k - kBlock] : nullptr;
    if (syllable == nullptr) {
        if (sokuonPending != 0) out = Put(out, kSokuon);
        sokuonPending = 0;
        return Put(out, k);
    }
    // The pending mark doubles the first letter: before a syllable spelled "ka" it writes an extra
    // 'k', giving "kka".
    if (sokuonPending != 0) out = Put(out, static_cast<unsigned char>(syllable[0]));
    sokuonPending = 0;
    const char* p = syllable;
    for (; p[1] != '\0'; ++p)
        out = Put(out, static_cast<unsigned char>(*p));
    heldLetter = static_cast<unsigned char>(*p);
    if (syllable[0] != '\0' && syllable[1] == 'h') {
        palatalMark = 'h';
    } else if (syllable[0] == 'j') {
        palatalMark = 'j';
    }
    return out;
}

// Releases what is held: the doubling mark first, then the held letter.
ky_wchar* KanaToRomajiTransform::Finish(ky_wchar* out) {
    if (sokuonPending != 0) out = Put(out, kSokuon);
    sokuonPending = 0;
    if (heldLetter != 0) out = Put(out, heldLetter);
    heldLetter = 0;
    return out;
}

bool KanaToRomajiTransform::FillBuffer() {
    const detail::RefillEnd end =
        detail::RunRefill(source, buffer, buffer + kBufferSize, kRoomPerStep,
                          [this](ky_wchar unit, ky_wchar* out) { return Step(unit, out); });
    ky_wchar* out = end.out;
    // Only the end of the data releases what is held; a buffer that is merely full leaves it for
    // the next refill.
    if (end.ended) {
        palatalMark = 0;
        out = Finish(out);
    }
    return Publish(out);
}

}  // namespace varnel

/*
 * Describes each language as weighted character classes, a spacing flag and punctuation, which
 * GenerateText turns into text. Alphabets are written out or built from code ranges, while the
 * large ideograph and hangul sets are read out of iconv's tables at run time. The weights of a
 * profile add up to 1. Order inside a class matters, as the generator draws the earlier characters
 * far more often. Punctuation is drawn evenly, so a mark is made commoner by repeating it.
 */
#include "profiles.h"

#include <iconv.h>

namespace varnel_bench {
namespace {

// Lower-case letters in the order of their frequency in English text.
const char16_t kLatinByFrequency[] = u"etaoinshrdlcumwfgypbvkjxqz";

std::vector<char16_t> Latin() {
    return Chars(kLatinByFrequency);
}
std::vector<char16_t> LatinCapitals() {
    return Chars(u"TAOSHIWCBPMFDRLEGNYUKVJQXZ");
}
std::vector<char16_t> Digits() {
    return Range(u'0', u'9');
}
// Of these eight marks the full stop and the comma stand twice, so each has a chance of 2/8 and
// the others 1/8.
std::vector<char16_t> Sentence() {
    return Chars(u".,.,;:?!");
}

// The accented share is taken from the plain letters: a weight of 0.04 leaves them 0.86, and the
// total stays 1. Since the generator keeps a word to one class, this is the share of words made up
// of accented letters alone.
LanguageProfile LatinScript(const std::u16string& accented, double accented_weight) {
    return {{{Latin(), 0.90 - accented_weight},
             {Chars(accented), accented_weight},
             {LatinCapitals(), 0.07},
             {Digits(), 0.03}},
            true,
            Sentence()};
}

// The ideographs or syllables of a double-byte set, in code order, read out of the set by
// decoding each two-byte code of the given rows with iconv. Code order roughly follows
// frequency for the level-1 rows used here, which suits the skewed pick.
std::vector<char16_t> DoubleByteRows(const char* encoding, unsigned first_lead, unsigned last_lead,
                                     unsigned first_trail, unsigned last_trail) {
    std::vector<char16_t> out;
    iconv_t cd = iconv_open("UTF-16LE", encoding);
    // An encoding iconv doesn't know gives an empty list, and GenerateText gives an empty class
    // the weight zero.
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    for (unsigned lead = first_lead; lead <= last_lead; ++lead) {
        for (unsigned trail = first_trail; trail <= last_trail; ++trail) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t unit = 0;
            char* in_ptr = in;
            std::size_t in_left = 2;
            char* out_ptr = reinterpret_cast<char*>(&unit);
            std::size_t out_left = 2;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Keeps a code only if it yields exactly one 16-bit unit. Unassigned codes make iconv
            // fail, and a character that needs a surrogate pair doesn't fit in the two bytes of
            // `unit`, so both are skipped.
            if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == 0 && out_left == 0) {
                out.push_back(unit);
            }
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

LanguageProfile EnglishProfile() {
    return LatinScript(u"", 0.0);
}
LanguageProfile WesternEuropeanProfile() {
    // The list holds 23 letters, so the skewed pick gives the first one, é, ln 2 / ln 24 or about
    // 22% of the accented draws.
    return LatinScript(u"éèàçêâôûîëïüäößñáíóúÉÀÇ", 0.04);
}
LanguageProfile CentralEuropeanProfile() {
    return LatinScript(u"ąćęłńóśźżčďěňřšťůžáéíýŁŚŽ", 0.06);
}
LanguageProfile SouthEuropeanProfile() {
    return LatinScript(u"ċġħżàèìòùĉĝĥĵŝŭĦŻ", 0.05);
}
LanguageProfile BalticProfile() {
    return LatinScript(u"āčēėģīįķļņōŗšūųžĀŠŽ", 0.06);
}
LanguageProfile TurkishProfile() {
    return LatinScript(u"ıçğöşüİÇŞÖÜâ", 0.06);
}
LanguageProfile NordicProfile() {
    return LatinScript(u"åäöæøáðíóúýþéÅÆØ", 0.05);
}

LanguageProfile CyrillicProfile() {
    return {{{Chars(u"оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъё"), 0.90},
             {Range(u'\u0410', u'\u042F'), 0.05},
             {Digits(), 0.02},
             {Latin(), 0.03}},
            true,
            Sentence()};
}

LanguageProfile GreekProfile() {
    return {{{Chars(u"αοετινσκπρυλμηςγδωθχφβξζψάέήίόύώϊϋΐΰ"), 0.92},
             {Range(u'\u0391', u'\u03A9'), 0.05},
             {Digits(), 0.03}},
            true,
            Chars(u".,;·")};
}

LanguageProfile ArabicProfile() {
    std::vector<char16_t> letters = Range(u'\u0621', u'\u063A');
    // The second range is added separately to leave out U+063B to U+0640, which lie between the
    // two blocks of letters.
    for (char16_t c : Range(u'\u0641', u'\u064A'))
        letters.push_back(c);
    return {{{letters, 0.97}, {Digits(), 0.03}}, true, Chars(u".\u060C\u061B\u061F")};
}

LanguageProfile HebrewProfile() {
    return {{{Range(u'\u05D0', u'\u05EA'), 0.97}, {Digits(), 0.03}}, true, Sentence()};
}

LanguageProfile ThaiProfile() {
    std::vector<char16_t> vowels = Range(u'\u0E30', u'\u0E39');
    for (char16_t c : Range(u'\u0E40', u'\u0E44'))
        vowels.push_back(c);
    return {{{Range(u'\u0E01', u'\u0E2E'), 0.62},
             {vowels, 0.30},
             {Range(u'\u0E48', u'\u0E4B'), 0.06},
             {Range(u'\u0E50', u'\u0E59'), 0.02}},
            true,
            Chars(u".")};
}

LanguageProfile HalfwidthKatakanaProfile() {
    return {{{Range(u'\uFF66', u'\uFF9F'), 0.85}, {Latin(), 0.10}, {Digits(), 0.05}},
            true,
            Chars(u"\uFF61\uFF64.")};
}

// With no spaces between words, the generator makes runs of 4 to 18 characters, each from one
// class. The EUC-JP rows 0xB0 to 0xCF are the level-1 kanji of JIS X 0208.
LanguageProfile JapaneseProfile() {
    return {{{Range(u'\u3041', u'\u3093'), 0.50},
             {DoubleByteRows("EUC-JP", 0xB0, 0xCF, 0xA1, 0xFE), 0.30},
             {Range(u'\u30A1', u'\u30F6'), 0.12},
             {Latin(), 0.05},
             {Digits(), 0.03}},
            false,
            Chars(u"\u3001\u3002\u3001\u300C\u300D")};
}

LanguageProfile KoreanProfile() {
    return {{{DoubleByteRows("EUC-KR", 0xB0, 0xC8, 0xA1, 0xFE), 0.93},
             {Digits(), 0.03},
             {Latin(), 0.04}},
            true,
            Sentence()};
}

// The rows 0xB0 to 0xD7 are 40 × 94 = 3760 codes; the last five are unassigned and dropped, which
// leaves 3755 ideographs.
LanguageProfile SimplifiedChineseProfile() {
    return {{{DoubleByteRows("GB2312", 0xB0, 0xD7, 0xA1, 0xFE), 0.95}, {Digits(), 0.05}},
            false,
            Chars(u"\uFF0C\u3002\uFF0C\u3001")};
}

LanguageProfile TraditionalChineseProfile() {
    // Big5 trail bytes fall into two ranges with a gap from 0x7F to 0xA0, hence two calls. The
    // second list is appended whole, so its characters stand behind those of the first and are
    // drawn less often.
    std::vector<char16_t> hanzi = DoubleByteRows("BIG5", 0xA4, 0xC6, 0x40, 0x7E);
    for (char16_t c : DoubleByteRows("BIG5", 0xA4, 0xC6, 0xA1, 0xFE))
        hanzi.push_back(c);
    return {{{hanzi, 0.95}, {Digits(), 0.05}}, false, Chars(u"\uFF0C\u3002\uFF0C\u3001")};
}

LanguageProfile TaiwaneseProfile() {
    // Plane 1 of CNS 11643 in its EUC form: the frequently used ideographs.
    return {{{DoubleByteRows("EUC-TW", 0xC4, 0xFD, 0xA1, 0xFE), 0.95}, {Digits(), 0.05}},
            false,
            Chars(u"\uFF0C\u3002\uFF0C\u3001")};
}

}  // namespace varnel_bench

/*
 * Supplies hand-written expected names, MIME names and code pages that the registry's answers are
 * compared with. Each alias list is a null-terminated array in static storage, and two tables
 * select lists by numeric id, so a row's position in a table is its key. Base encodings and
 * variations are reached by direct indexing, while variants with names of their own are found by
 * comparing composed ids one after another. Callers get references or pointers into this constant
 * data and free nothing.
 */
#include "encoding/reference_names.h"

namespace varnel {
namespace testing {
namespace {

// Holds only the terminator, so a walk over the names of id 0 ends at once instead of needing a
// null check.
const char* const kNoNames[] = {nullptr};

const char* const kUnicode11[] = {"Unicode11", "csUnicode11", "UNICODE-1-1", "Unicode 1.1",
                                  nullptr};
const char* const kUnicode20[] = {"Unicode20",   "Unicode 2.0",     "Unicode", "csUnicode",
                                  "csUnicode20", "ISO-10646-UCS-2", nullptr};
const char* const kASCII[] = {
    "ASCII", "ANSI_X3.4-1968", "iso-ir-6", "ANSI_X3.4-1986", "ISO_646.irv:1991", "ISO646-US",
    "us",    "IBM367",         "csASCII",  nullptr};
const char* const kBig5[] = {"Big5", "csBig5", nullptr};
const char* const kChineseAutoDetect[] = {"ChineseAutoDetect", "csChineseAutoDetect", nullptr};
// The undated names, such as "EUC-TW", go with the 1992 set. The 1986 set has its own list further
// down, where each name carries its year.
const char* const kCNS11643EUC[] = {"CNS-11643",      "EUC-H",       "csCNS11643EUC",
                                    "EUC-TW",         "TW-EUC",      "H-EUC",
                                    "CNS-11643-1992", "EUC-H-1992",  "csCNS11643-1992-EUC",
                                    "EUC-TW-1992",    "TW-EUC-1992", "H-EUC-1992",
                                    nullptr};
const char* const kCP1251[] = {"cp1251", "csCP1251", "cp1251_WinCyrillic", "WinCyrillic", nullptr};
const char* const kCP1252[] = {"cp1252", "csCP1252", nullptr};
const char* const kEUCKR[] = {"EUC-KR", "csEUCKR", "KS_C_5861-1992", "K-EUC", nullptr};
const char* const kEUCPkdFmtJapanese[] = {"EUC-J",
                                          "csEUCPkdFmtJapanese",
                                          "Extended_UNIX_Code_Packed_Format_for_Japanese",
                                          "J-EUC",
                                          "JP-EUC",
                                          nullptr};
const char* const kGB2312[] = {"GB2312", "csGB2312", nullptr};
const char* const kHalfWidthKatakana[] = {"JIS_X0201", "X0201", "csHalfWidthKatakana", nullptr};
const char* const kHZGB2312[] = {"HZ", "HZ-GB-2312", "csHZGB2312", nullptr};
const char* const kISO2022JP[] = {"ISO-2022-JP", "csISO2022JP", nullptr};
const char* const kISO2022KR[] = {"ISO-2022-KR", "csISO2022KR", nullptr};
const char* const kISO87JISX0208[] = {"JIS_X_0208",      "JIS-X-0208", "JIS_X0208-1983",
                                      "csISO87JISX0208", "x0208",      "iso-ir-87",
                                      "JIS_C6226-1983",  nullptr};
// The colon in "ISO_8859-1:1987" is part of the alias, although a colon also separates parent from
// variation in composed names. "ISO_8859-1" equals the MIME name "ISO-8859-1" once underscores and
// hyphens are ignored.
const char* const kISOLatin1[] = {"Latin1",          "l1",         "IBM819",     "csISOLatin1",
                                  "ISO_8859-1:1987", "iso-ir-100", "ISO_8859-1", nullptr};
const char* const kISOLatin2[] = {"Latin2",     "l2",         "csISOLatin2", "ISO_8859-2:1987",
                                  "iso-ir-101", "ISO_8859-2", nullptr};
const char* const kISOLatin3[] = {"Latin3",     "l3",         "csISOLatin3", "ISO_8859-3:1988",
                                  "iso-ir-109", "ISO_8859-3", nullptr};
const char* const kISOLatin4[] = {"Latin4",     "l4",         "csISOLatin4", "ISO_8859-4:1988",
                                  "iso-ir-110", "ISO_8859-4", nullptr};
// The Latin number and the ISO part number differ from here on: Latin5 is ISO 8859-9 and Latin6 is
// ISO 8859-10, while parts 5 and 6 are Cyrillic and Arabic.
const char* const kISOLatin5[] = {"Latin5",     "l5",         "csISOLatin5", "ISO_8859-9:1989",
                                  "iso-ir-148", "ISO_8859-9", nullptr};
const char* const kISOLatin6[] = {"Latin6",           "l6",         "csISOLatin6",
                                  "ISO_8859-10:1992", "iso-ir-157", nullptr};
const char* const kISOLatinArabic[] = {
    "Arabic",     "csISOLatinArabic", "ISO_8859-6:1987", "iso-ir-127",
    "ISO_8859-6", "ECMA-114",         "ASMO-708",        nullptr};
const char* const kISOLatinCyrillic[] = {
    "ISOLatinCyrillic", "Cyrillic", "csISOLatinCyrillic", "ISO_8859-5:1988", "iso-ir-144",
    "ISO_8859-5",       nullptr};
const char* const kISOLatinGreek[] = {"Greek",           "greek8",     "csISOLatinGreek",
                                      "ISO_8859-7:1988", "iso-ir-126", "ISO_8859-7",
                                      "ELOT_928",        "ECMA-118",   nullptr};
const char* const kISOLatinHebrew[] = {"Hebrew",     "csISOLatinHebrew", "ISO_8859-8:1988",
                                       "iso-ir-138", "ISO_8859-8",       nullptr};
const char* const kISOLatinThai[] = {"Thai", "csISOLatinThai", nullptr};
const char* const kJapaneseAutoDetect[] = {"JapaneseAutoDetect", "csJapaneseAutoDetect", nullptr};
const char* const kKoreanAutoDetect[] = {"KoreanAutoDetect", "csKoreanAutoDetect", nullptr};
const char* const kPC850Multilingual[] = {"cp850", "IBM850", "850", "csPC850Multilingual", nullptr};
const char* const kPC8CodePage437[] = {"cp437", "IBM437", "437", "csPC8CodePage437", nullptr};
// Three of these spellings differ only in a hyphen or blank and so match the same input, but each
// still counts as a separate nickname, because the lists are compared element by element and in
// order.
const char* const kShiftJIS[] = {"Shift-JIS", "MS_Kanji",  "csShiftJIS", "SJIS",
                                 "ShiftJIS",  "Shift JIS", "X-SJIS",     nullptr};
const char* const kCP932[] = {"cp932", nullptr};
const char* const kCNS11643_1986_EUC[] = {"CNS-11643-1986", "EUC-H-1986",  "csCNS11643-1986-EUC",
                                          "EUC-TW-1986",    "TW-EUC-1986", "H-EUC-1986",
                                          nullptr};
const char* const kIBM037[] = {"EBCDIC",       "IBM037",       "cp037",
                               "ebcdic-cp-us", "ebcdic-cp-ca", "ebcdic-cp-wt",
                               "ebcdic-cp-nl", "csIBM037",     nullptr};
const char* const kEBCDIK[] = {"EBCDIK", "csEBCDIK", nullptr};

// Indexed by base encoding id.
const EncodingNaming kBaseNamings[TextEncodingID::kBaseEncodingCount] = {
    {kNoNames, nullptr, 0},
    {kUnicode11, nullptr, 0},
    {kUnicode20, nullptr, 0},
    {kASCII, "US-ASCII", 367},
    {kBig5, "Big5", 0},
    {kChineseAutoDetect, nullptr, 0},
    {kCNS11643EUC, nullptr, 0},
    {kCP1251, nullptr, 1251},
    {kCP1252, nullptr, 1252},
    {kEUCKR, "EUC-KR", 0},
    {kEUCPkdFmtJapanese, "EUC-JP", 0},
    {kGB2312, "GB2312", 0},
    {kHalfWidthKatakana, nullptr, 0},
    {kHZGB2312, nullptr, 0},
    {kISO2022JP, "ISO-2022-JP", 0},
    {kISO2022KR, "ISO-2022-KR", 0},
    {kISO87JISX0208, nullptr, 0},
    {kISOLatin1, "ISO-8859-1", 819},
    {kISOLatin2, "ISO-8859-2", 0},
    {kISOLatin3, "ISO-8859-3", 0},
    {kISOLatin4, "ISO-8859-4", 0},
    {kISOLatin5, "ISO-8859-9", 0},
    {kISOLatin6, nullptr, 0},
    {kISOLatinArabic, "ISO-8859-6", 0},
    {kISOLatinCyrillic, "ISO-8859-5", 0},
    {kISOLatinGreek, "ISO-8859-7", 0},
    {kISOLatinHebrew, "ISO-8859-8", 0},
    {kISOLatinThai, nullptr, 0},
    {kJapaneseAutoDetect, nullptr, 0},
    {kKoreanAutoDetect, nullptr, 0},
    {kPC850Multilingual, nullptr, 850},
    {kPC8CodePage437, nullptr, 437},
    {kShiftJIS, "Shift_JIS", 0},
    {kCP932, nullptr, 932},
    {kCNS11643_1986_EUC, nullptr, 0},
    {kIBM037, nullptr, 37},
    // EBCDIK shares IBM037's code page number.
    {kEBCDIK, nullptr, 37},
};

const char* const kByteOrderMark[] = {"BOM", "ByteOrderMark", nullptr};
const char* const kUTF7[] = {"UTF7", "UTF-7", nullptr};
// Serves twice: as the names of the variation and as the names of the Unicode20 variant made with
// it, so an edit changes both expectations.
const char* const kUTF8[] = {"UTF8", "UTF-8", nullptr};
const char* const kBigEndian[] = {"big-endian", "BigEndian", "68k",  "PowerPC",
                                  "Mac",        "Macintosh", nullptr};
const char* const kLittleEndian[] = {"little-endian", "LittleEndian", "x86", nullptr};
const char* const kPlatformByteOrder[] = {"UCS2", "UCS-2", nullptr};
const char* const kJava[] = {"Java", nullptr};

// Indexed by variation id.
const char* const* const kVariationNames[] = {
    nullptr, kByteOrderMark, kUTF7, kUTF8, kBigEndian, kLittleEndian, kPlatformByteOrder, kJava,
};

// Names a variant and not a variation: Unicode20 in big-endian order without a byte order mark.
// With the mark, the variant takes the big-endian list above.
const char* const kBMP[] = {"BMP", "BMPstring", nullptr};

struct NamedVariant {
    TextEncodingID id;
    const char* const* names;
};

}  // namespace

// The base part of the id is the row number, for example 3 for ASCII, which gives "US-ASCII" and
// 367. The caller must pass an id whose base lies below kBaseEncodingCount.
const EncodingNaming& ReferenceNamingOf(TextEncodingID id) {
    return kBaseNamings[id.GetBaseEncodingID()];
}

// The id converts to the row number, so it must be a single variation from 0 to 7; a sum of two
// variations is not a row. None is 0 and yields the null entry.
const char* const* ReferenceVariationNames(EncodingVariationID variation) {
    return kVariationNames[variation];
}

const char* const* ReferenceVariantNames(TextEncodingID variant) {
    using T = TextEncodingID;
    using V = EncodingVariationID;
    // The byte order mark goes on first, and the byte-order variations are then added to the
    // marked id. That makes "UCS2" a name of the marked variant and not of plain Unicode20 plus
    // PlatformByteOrder.
    const T marked = T::Unicode20() + V::ByteOrderMark();
    // This array lives only for the call. Returning names from it is still valid because the
    // member points at a static list, not into the array.
    const NamedVariant named[] = {
        {T::Unicode20() + V::UTF8(), kUTF8},
        {T::Unicode20() + V::UTF7(), kUTF7},
        {T::Unicode20() + V::Java(), kJava},
        {T::Unicode20() + V::BigEndian(), kBMP},
        {marked + V::PlatformByteOrder(), kPlatformByteOrder},
        {marked + V::BigEndian(), kBigEndian},
        {marked + V::LittleEndian(), kLittleEndian},
    };
    for (const NamedVariant& n : named) {
        if (n.id == variant) return n.names;
    }
    // Null tells the caller the variant has no names of its own, as for Unicode11 with UTF8, which
    // goes by the composed name "Unicode11:UTF8".
    return nullptr;
}

}  // namespace testing
}  // namespace varnel

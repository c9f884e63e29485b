/*
 * Builds the single-byte encodings as function-local statics, each joining an identifier, a
 * generated table set and a flag that is true for the EBCDIC kind. Single characters are converted
 * through the stored tables by CodeToUnicode and UnicodeToCode. Streams go through the decoders
 * and encoders made here, which share the coding derived from the same tables in the constructor.
 * The flag settles both the substitute byte and what the coding is told about ASCII, so a wrong
 * one at a definition below affects both.
 */
#include "encodings/single_byte_encoding.h"

#include <varnel/encoding/encoding_names.h>

namespace varnel {
namespace detail {
namespace {

// The two values are not interchangeable: 0x3F is the substitute control in EBCDIC, but a question
// mark in ASCII.
constexpr unsigned char kEbcdicSubstitute = 0x3F;
constexpr unsigned char kAsciiSubstitute = 0x1A;

}  // namespace

// Both this object and its coding keep a reference to `tables`, so the tables must outlive the
// encoding. The coding takes the flag inverted: `ebcdic` false becomes `basedOnASCII` true.
SingleByteEncoding::SingleByteEncoding(TextEncodingID identifier, const SingleByteTableSet& tables,
                                       bool ebcdic)
    : TableDrivenEncoding(identifier, SingleByteGrammarRecords()),
      tables_(tables),
      ebcdic_(ebcdic),
      coding_(tables, !ebcdic) {}

unsigned char SingleByteEncoding::SubstituteChar() const {
    return ebcdic_ ? kEbcdicSubstitute : kAsciiSubstitute;
}

bool SingleByteEncoding::IsBasedOnASCII() const {
    // Has to stay the same expression that the constructor hands to the coding, or callers and
    // coders would disagree about the encoding.
    return !ebcdic_;
}

bool SingleByteEncoding::CodeToUnicode(uint32_t code, ky_wchar& result) const {
    // The range test comes before the cast, which keeps only the low eight bits: without it code
    // 0x141 would be looked up as 0x41 and seem valid. A code of 256 or more returns false with
    // `result` untouched.
    return code < 256 && DecodeByTable(tables_.decode, static_cast<uint8_t>(code), result);
}

bool SingleByteEncoding::UnicodeToCode(ky_wchar character, uint32_t& result) const {
    return EncodeByTable(tables_.encode, character, result);
}

ExternalDecoder* SingleByteEncoding::CreateDecoder(VarnelAllocator& allocator) const {
    // The decoder holds a reference to `coding_`, not a copy, so this encoding must outlive it.
    return new (allocator) SingleByteDecoder(coding_);
}

ExternalEncoder* SingleByteEncoding::CreateEncoder(VarnelAllocator& allocator) const {
    // Budget and forced set belong to each encoder, while the shared coding is reached only
    // through a const reference, so encoders of one encoding keep their progress apart.
    return new (allocator) SingleByteEncoder(coding_);
}

}  // namespace detail

namespace {

using detail::SingleByteEncoding;

}  // namespace

// Each is built on first use and registers itself then; attach calls them in the fixed order.
ExternalEncoding& ExternalEncoding::ASCII() {
    // The language runs this initialisation once; later calls return the same object, whose
    // address stays fixed for the coders that refer into it.
    static SingleByteEncoding encoding(TextEncodingID::ASCII(), detail::kASCIITables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::CP1251() {
    static SingleByteEncoding encoding(TextEncodingID::CP1251(), detail::kCP1251Tables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::CP1252() {
    static SingleByteEncoding encoding(TextEncodingID::CP1252(), detail::kCP1252Tables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::EBCDIK() {
    static SingleByteEncoding encoding(TextEncodingID::EBCDIK(), detail::kEBCDIKTables, true);
    return encoding;
}

ExternalEncoding& ExternalEncoding::HalfWidthKatakana() {
    static SingleByteEncoding encoding(TextEncodingID::HalfWidthKatakana(),
                                       detail::kHalfWidthKatakanaTables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::IBM037() {
    // True because letters sit elsewhere than in ASCII: "A" is 0xC1 here, not 0x41.
    static SingleByteEncoding encoding(TextEncodingID::IBM037(), detail::kIBM037Tables, true);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatin1() {
    // Every byte is its own unit in this encoding, so 0xE9 decodes to U+00E9 and the coders can
    // widen and narrow instead of looking up.
    static SingleByteEncoding encoding(TextEncodingID::ISOLatin1(), detail::kISOLatin1Tables,
                                       false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatin2() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatin2(), detail::kISOLatin2Tables,
                                       false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatin3() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatin3(), detail::kISOLatin3Tables,
                                       false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatin4() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatin4(), detail::kISOLatin4Tables,
                                       false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatin5() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatin5(), detail::kISOLatin5Tables,
                                       false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatin6() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatin6(), detail::kISOLatin6Tables,
                                       false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatinArabic() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatinArabic(),
                                       detail::kISOLatinArabicTables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatinCyrillic() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatinCyrillic(),
                                       detail::kISOLatinCyrillicTables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatinGreek() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatinGreek(),
                                       detail::kISOLatinGreekTables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatinHebrew() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatinHebrew(),
                                       detail::kISOLatinHebrewTables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::ISOLatinThai() {
    static SingleByteEncoding encoding(TextEncodingID::ISOLatinThai(), detail::kISOLatinThaiTables,
                                       false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::PC850Multilingual() {
    static SingleByteEncoding encoding(TextEncodingID::PC850Multilingual(),
                                       detail::kPC850MultilingualTables, false);
    return encoding;
}

ExternalEncoding& ExternalEncoding::PC8CodePage437() {
    // The flag is false although the upper half differs from the Latin encodings, since ASCII
    // covers only bytes below 0x80: U+00E9 is byte 0x82 here, but 0xE9 in ISOLatin1.
    static SingleByteEncoding encoding(TextEncodingID::PC8CodePage437(),
                                       detail::kPC8CodePage437Tables, false);
    return encoding;
}

}  // namespace varnel

// The base encodings, built in their attach order.
//
// Each accessor builds its encoding on first call, and the encoding registers itself as it is
// built; so this list fixes the registration order, with whatever an encoding's constructor
// needs (the auto-detect encodings name their candidates, the UTF-8 and UCS-2 variants of
// Unicode 2.0 among them) pulled forward. EBCDIK must stay ahead of IBM037: both carry code
// page 37, and a code-page lookup answers with the first registered.
//
// The full order, one accessor per line; an encoding's author adds its line in place when
// landing it (lines still missing are marked "not yet built"):
//   ExternalEncoding::ASCII()              built
//   ExternalEncoding::Big5()               not yet built
//   ExternalEncoding::ChineseAutoDetect()  not yet built
//   ExternalEncoding::CNS11643_1986_EUC()  not yet built
//   ExternalEncoding::CNS11643EUC()        not yet built
//   ExternalEncoding::CP1251()             built
//   ExternalEncoding::CP1252()             built
//   ExternalEncoding::CP932()              not yet built
//   ExternalEncoding::EBCDIK()             built
//   ExternalEncoding::EUCKR()              not yet built
//   ExternalEncoding::EUCPkdFmtJapanese()  not yet built
//   ExternalEncoding::GB2312()             not yet built
//   ExternalEncoding::HalfWidthKatakana()  built
//   ExternalEncoding::HZGB2312()           not yet built
//   ExternalEncoding::IBM037()             built
//   ExternalEncoding::ISO2022JP()          not yet built
//   ExternalEncoding::ISO2022KR()          not yet built
//   ExternalEncoding::ISO87JISX0208()      not yet built
//   ExternalEncoding::ISOLatin1() to ISOLatin6()   built
//   ExternalEncoding::ISOLatinArabic()     built
//   ExternalEncoding::ISOLatinCyrillic()   built
//   ExternalEncoding::ISOLatinGreek()      built
//   ExternalEncoding::ISOLatinHebrew()     built
//   ExternalEncoding::ISOLatinThai()       built
//   ExternalEncoding::JapaneseAutoDetect() not yet built
//   ExternalEncoding::KoreanAutoDetect()   not yet built
//   ExternalEncoding::PC850Multilingual()  built
//   ExternalEncoding::PC8CodePage437()     built
//   ExternalEncoding::ShiftJIS()           not yet built
//   InternalEncoding::Unicode11()          built
//   InternalEncoding::Unicode20()          built
// The variations are not built here: src/foundation/startup.cpp places each of them.
#include "encoding/attach_encodings.h"

#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel {
namespace detail {

void AttachBaseEncodings() {
    // Lines are added in place as encodings land; absent ones are built on first use.
    ExternalEncoding::ASCII();
    ExternalEncoding::CP1251();
    ExternalEncoding::CP1252();
    ExternalEncoding::EBCDIK();
    ExternalEncoding::HalfWidthKatakana();
    ExternalEncoding::IBM037();
    ExternalEncoding::ISOLatin1();
    ExternalEncoding::ISOLatin2();
    ExternalEncoding::ISOLatin3();
    ExternalEncoding::ISOLatin4();
    ExternalEncoding::ISOLatin5();
    ExternalEncoding::ISOLatin6();
    ExternalEncoding::ISOLatinArabic();
    ExternalEncoding::ISOLatinCyrillic();
    ExternalEncoding::ISOLatinGreek();
    ExternalEncoding::ISOLatinHebrew();
    ExternalEncoding::ISOLatinThai();
    ExternalEncoding::PC850Multilingual();
    ExternalEncoding::PC8CodePage437();
    InternalEncoding::Unicode11();
    InternalEncoding::Unicode20();
}

}  // namespace detail
}  // namespace varnel

// The order in which the library attaches its base encodings, written out independently of
// the library so that tests can hold the registry to it.
#pragma once

#include <varnel/encoding/text_encoding_id.h>

#include <vector>

namespace varnel {
namespace testing {

inline std::vector<TextEncodingID> BaseEncodingsInAttachOrder() {
    using T = TextEncodingID;
    return {
        T::ASCII(),
        T::Big5(),
        T::ChineseAutoDetect(),
        T::CNS11643_1986_EUC(),
        T::CNS11643EUC(),
        T::CP1251(),
        T::CP1252(),
        T::CP932(),
        T::EBCDIK(),
        T::EUCKR(),
        T::EUCPkdFmtJapanese(),
        T::GB2312(),
        T::HalfWidthKatakana(),
        T::HZGB2312(),
        T::IBM037(),
        T::ISO2022JP(),
        T::ISO2022KR(),
        T::ISO87JISX0208(),
        T::ISOLatin1(),
        T::ISOLatin2(),
        T::ISOLatin3(),
        T::ISOLatin4(),
        T::ISOLatin5(),
        T::ISOLatin6(),
        T::ISOLatinArabic(),
        T::ISOLatinCyrillic(),
        T::ISOLatinGreek(),
        T::ISOLatinHebrew(),
        T::ISOLatinThai(),
        T::JapaneseAutoDetect(),
        T::KoreanAutoDetect(),
        T::PC850Multilingual(),
        T::PC8CodePage437(),
        T::ShiftJIS(),
        T::Unicode11(),
        T::Unicode20(),
    };
}

// An auto-detect encoding builds its candidate encodings as it is built itself.
inline bool IsAutoDetect(uint32_t base) {
    return base == TextEncodingID::ChineseAutoDetect() ||
           base == TextEncodingID::JapaneseAutoDetect() ||
           base == TextEncodingID::KoreanAutoDetect();
}

}  // namespace testing
}  // namespace varnel

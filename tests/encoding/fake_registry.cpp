#include "fake_registry.h"

namespace varnel {
namespace testing {

FakeVariation::FakeVariation(EncodingVariationID id) : EncodingVariation(id, VariationNamesOf(id)) {
    GenerateVariantsForExistingEncodings();
}

FakeVariation::~FakeVariation() = default;

void FakeVariation::GenerateVariantOf(const InternalEncoding& encoding) {
    if (AlreadyAppliedTo(encoding)) {
        ++refused_;
        return;
    }
    const EncodingVariationID id = GetEncodingVariationID();
    const char* const* names = VariantNamesOf(encoding.GetTextEncodingID() + id);
    if (id == EncodingVariationID::ByteOrderMark()) {
        internal_.push_back(std::make_unique<FakeInternalEncoding>(encoding, *this, names));
        variants_.Append(internal_.back().get());
    } else {
        external_.push_back(std::make_unique<FakeExternalEncoding>(encoding, *this, names));
        variants_.Append(external_.back().get());
    }
}

FakeRegistry::FakeRegistry() = default;

// Variants go with their variations, before the encodings they were made from; none of the
// destructors touches the registry, so the order matters only for tidiness.
FakeRegistry::~FakeRegistry() = default;

TextEncoding& FakeRegistry::Base(TextEncodingID id) {
    const uint32_t base = id.GetBaseEncodingID();
    if (base == TextEncodingID::Unicode11() || base == TextEncodingID::Unicode20()) {
        if (!internal_[base])
            internal_[base] = std::make_unique<FakeInternalEncoding>(TextEncodingID(base),
                                                                     BaseEncodingNamingOf(id));
        return *internal_[base];
    }
    if (!external_[base]) {
        const bool autoDetect = base == TextEncodingID::ChineseAutoDetect() ||
                                base == TextEncodingID::JapaneseAutoDetect() ||
                                base == TextEncodingID::KoreanAutoDetect();
        if (autoDetect) PullAutoDetectCandidates();
        external_[base] =
            std::make_unique<FakeExternalEncoding>(TextEncodingID(base), BaseEncodingNamingOf(id));
    }
    return *external_[base];
}

FakeVariation& FakeRegistry::Variation(EncodingVariationID id) {
    if (!variations_[id]) variations_[id] = std::make_unique<FakeVariation>(id);
    return *variations_[id];
}

void FakeRegistry::PullAutoDetectCandidates() {
    Base(TextEncodingID::Unicode20());
    Variation(EncodingVariationID::UTF8());
    Variation(EncodingVariationID::PlatformByteOrder());
}

void FakeRegistry::BuildInAttachOrder() {
    using V = EncodingVariationID;
    using T = TextEncodingID;
    Variation(V::ByteOrderMark());
    const TextEncodingID bases[] = {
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
    for (TextEncodingID id : bases)
        Base(id);
    const EncodingVariationID later[] = {
        V::Java(), V::PlatformByteOrder(), V::BigEndian(), V::LittleEndian(), V::UTF7(), V::UTF8()};
    for (EncodingVariationID id : later)
        Variation(id);
}

void FakeRegistry::BuildVariationsFirstInReverse() {
    for (uint32_t v = EncodingVariation::kVariationSlots - 1; v > 0; --v)
        Variation(EncodingVariationID(v));
    for (uint32_t b = TextEncodingID::kBaseEncodingCount - 1; b > 0; --b)
        Base(TextEncodingID(b));
}

}  // namespace testing
}  // namespace varnel

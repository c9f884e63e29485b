/*
 * Builds test encodings and variations on demand, each kept in a slot indexed by its identifier. A
 * new variation generates variants of the encodings that already exist, and owns them. The two
 * Build methods only fix the order of first use, since a later call for the same id returns the
 * object made earlier.
 */
#include "fake_registry.h"

#include "encoding/base_attach_order.h"
#include "encoding/reference_names.h"

namespace varnel {
namespace testing {

FakeVariation::FakeVariation(EncodingVariationID id)
    : EncodingVariation(id, ReferenceVariationNames(id)) {
    // Called from this constructor's body, when the members exist and virtual calls reach the
    // override below; from the base constructor they would not.
    GenerateVariantsForExistingEncodings();
}

FakeVariation::~FakeVariation() = default;

void FakeVariation::GenerateVariantOf(const InternalEncoding& encoding) {
    if (AlreadyAppliedTo(encoding)) {
        ++refused_;
        return;
    }
    const EncodingVariationID id = GetEncodingVariationID();
    const char* const* names = ReferenceVariantNames(encoding.GetTextEncodingID() + id);
    if (id == EncodingVariationID::ByteOrderMark()) {
        // The list holds plain pointers to objects owned by unique_ptr, which stay valid when the
        // vector grows.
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
            internal_[base] =
                std::make_unique<FakeInternalEncoding>(TextEncodingID(base), ReferenceNamingOf(id));
        return *internal_[base];
    }
    if (!external_[base]) {
        // The candidates must exist before the auto-detect encoding is constructed. The recursion
        // ends at once, as Unicode 2.0 takes the branch above and pulls nothing.
        if (IsAutoDetect(base)) PullAutoDetectCandidates();
        external_[base] =
            std::make_unique<FakeExternalEncoding>(TextEncodingID(base), ReferenceNamingOf(id));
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

// Some objects are built ahead of their place: ChineseAutoDetect, third in the list, pulls in
// Unicode 2.0, UTF8 and PlatformByteOrder, so their own calls later just return them.
void FakeRegistry::BuildInAttachOrder() {
    using V = EncodingVariationID;
    Variation(V::ByteOrderMark());
    for (TextEncodingID id : BaseEncodingsInAttachOrder())
        Base(id);
    const EncodingVariationID later[] = {
        V::Java(), V::PlatformByteOrder(), V::BigEndian(), V::LittleEndian(), V::UTF7(), V::UTF8()};
    for (EncodingVariationID id : later)
        Variation(id);
}

void FakeRegistry::BuildVariationsFirstInReverse() {
    // Index 0 is no variation and is skipped, as is base 0 below; the unsigned counter would wrap
    // if it went past 0.
    for (uint32_t v = EncodingVariation::kVariationSlots - 1; v > 0; --v)
        Variation(EncodingVariationID(v));
    for (uint32_t b = TextEncodingID::kBaseEncodingCount - 1; b > 0; --b)
        Base(TextEncodingID(b));
}

}  // namespace testing
}  // namespace varnel

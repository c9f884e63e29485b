// The variations themselves: one template for all of them. A variation makes, of every
// internal encoding that does not carry it yet, one variant of its own encoding class, keeps
// it for the life of the process and lists it behind CountVariants and GetVariant.
//
//     using UTF8Variation = VariationOf<UTF8Encoding, 3>;
//
// `Variant` is constructed as Variant(parent, variation, names), where names come from
// VariantNamesOf (null for an unnamed variant); `Id` is the variation's id, which also picks
// its names (VariationNamesOf). A variant is made while its parent may still be inside its own
// constructor: the variant may keep a reference to the parent but must not call its virtual
// operations.
#pragma once

#include <cstdint>

#include <varnel/encoding/encoding_names.h>
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/text_encoding_list.h>

namespace varnel {

template <typename Variant, uint32_t Id>
class VariationOf final : public EncodingVariation {
  public:
    VariationOf()
        : EncodingVariation(EncodingVariationID(Id), VariationNamesOf(EncodingVariationID(Id))) {
        // Here rather than in the base: only now does GenerateVariantOf reach this class.
        GenerateVariantsForExistingEncodings();
    }
    // The variants live as long as the variation, which lives until the library is unloaded.
    ~VariationOf() override {
        for (uint32_t i = 0; i < variants_.Count(); ++i)
            delete static_cast<Variant*>(variants_.At(i));
    }
    VariationOf(const VariationOf&) = delete;
    VariationOf& operator=(const VariationOf&) = delete;

    uint32_t CountVariants() const override { return variants_.Count(); }
    TextEncoding* GetVariant(uint32_t index) const override { return variants_.At(index); }

  protected:
    using EncodingVariation::GenerateVariantOf;
    void GenerateVariantOf(const InternalEncoding& encoding) override {
        if (AlreadyAppliedTo(encoding)) return;
        const TextEncodingID id = encoding.GetTextEncodingID() + GetEncodingVariationID();
        variants_.Append(new Variant(encoding, *this, VariantNamesOf(id)));
    }

  private:
    TextEncodingList variants_;
};

}  // namespace varnel

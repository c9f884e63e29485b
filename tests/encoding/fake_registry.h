// Encodings and variations that exist only in these tests, and a whole registry built from
// them inside a RegistrySandbox: the 36 base encodings and 7 variations with their real names,
// built in the library's attach order or in any other.
#pragma once

#include <varnel/chardata/character_script.h>
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

#include <functional>
#include <memory>
#include <vector>

#include "encoding/reference_names.h"
#include "encoding/registry_sandbox.h"

namespace varnel {
namespace testing {

class FakeInternalEncoding final : public InternalEncoding {
  public:
    FakeInternalEncoding(TextEncodingID id, const EncodingNaming& naming)
        : InternalEncoding(id, naming.names, naming.mimeName, naming.codePage) {}
    FakeInternalEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                         const char* const* names)
        : InternalEncoding(parent, variation, names, nullptr, 0) {}

    CharacterScript ScriptOf(uint32_t code) const override { return CharacterScript::Of(code); }
    uint32_t ToUnicode20(uint32_t code) const override { return code; }
    uint32_t FromUnicode20(uint32_t code) const override { return code; }
    unsigned char LineBreakBeforeLevel(uint32_t) const override { return 0; }
    unsigned char LineBreakAfterLevel(uint32_t) const override { return 0; }
    Char16Source* CreateDecodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Source* CreateEncodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Sink* CreateDecodingSink(Char16Sink&, VarnelAllocator&) const override { return nullptr; }
    Char16Sink* CreateEncodingSink(Char16Sink&, VarnelAllocator&) const override { return nullptr; }
};

class FakeExternalEncoding final : public ExternalEncoding {
  public:
    FakeExternalEncoding(TextEncodingID id, const EncodingNaming& naming)
        : ExternalEncoding(id, naming.names, naming.mimeName, naming.codePage) {}
    FakeExternalEncoding(const TextEncoding& parent, const EncodingVariation& variation,
                         const char* const* names)
        : ExternalEncoding(parent, variation, names, nullptr, 0) {}

    bool IsByteOriented() const override { return true; }
    EncodingReporter* CreateDecodingSource(CharSource&, VarnelAllocator&) const override {
        return nullptr;
    }
    CharSource* CreateEncodingSource(Char16Source&, VarnelAllocator&) const override {
        return nullptr;
    }
    Char16Sink* CreateEncodingSink(CharSink&, VarnelAllocator&) const override { return nullptr; }
    CharSink* CreateDecodingSink(Char16Sink&, VarnelAllocator&) const override { return nullptr; }
};

// ByteOrderMark makes internal variants, every other variation external ones; the variants
// take the names of the named-variant table.
class FakeVariation final : public EncodingVariation {
  public:
    explicit FakeVariation(EncodingVariationID id);
    ~FakeVariation() override;

    uint32_t CountVariants() const override { return variants_.Count(); }
    TextEncoding* GetVariant(uint32_t index) const override { return variants_.At(index); }

    // How often GenerateVariantOf was offered an encoding it had already applied.
    int RefusedOffers() const { return refused_; }

  protected:
    using EncodingVariation::GenerateVariantOf;
    void GenerateVariantOf(const InternalEncoding& encoding) override;

  private:
    TextEncodingList variants_;
    std::vector<std::unique_ptr<FakeInternalEncoding>> internal_;
    std::vector<std::unique_ptr<FakeExternalEncoding>> external_;
    int refused_ = 0;
};

// Every base encoding and variation, each made on first use of its accessor as the library's
// function-local statics are. Must outlive nothing that refers to it; owns its sandbox.
class FakeRegistry final {
  public:
    FakeRegistry();
    ~FakeRegistry();

    TextEncoding& Base(TextEncodingID id);
    FakeVariation& Variation(EncodingVariationID id);

    // The library's attach order (variations and base encodings interleaved as it does them).
    void BuildInAttachOrder();
    // Variations first, then the base encodings from the highest id down.
    void BuildVariationsFirstInReverse();

  private:
    // The auto-detect encodings need the UTF-8 and UCS-2 variants of Unicode 2.0.
    void PullAutoDetectCandidates();

    detail::RegistrySandbox sandbox_;
    std::unique_ptr<FakeVariation> variations_[EncodingVariation::kVariationSlots];
    std::unique_ptr<FakeInternalEncoding> internal_[3];
    std::unique_ptr<FakeExternalEncoding> external_[TextEncodingID::kBaseEncodingCount];
};

}  // namespace testing
}  // namespace varnel

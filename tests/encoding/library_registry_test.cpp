// The registry the library fills at attach, with whatever encodings it holds so far.
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

#include <gtest/gtest.h>

#include "encoding/base_attach_order.h"
#include "encoding/reference_names.h"

#include <string>
#include <vector>

namespace varnel {
namespace {

uint32_t PositionOf(const TextEncoding* encoding) {
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i)
        if (TextEncoding::Lookup(i) == encoding) return i;
    return TextEncoding::Count();
}

bool EveryBaseEncodingIsBuilt() {
    for (uint32_t id = 1; id < TextEncodingID::kBaseEncodingCount; ++id)
        if (TextEncoding::Lookup(TextEncodingID(id)) == nullptr) return false;
    return true;
}

TEST(LibraryRegistry, EveryEncodingIsFoundByIdentifierAndName) {
    EXPECT_EQ(TextEncoding::Count(), ExternalEncoding::Count() + InternalEncoding::Count());
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i) {
        TextEncoding* e = TextEncoding::Lookup(i);
        EXPECT_EQ(TextEncoding::Lookup(e->GetTextEncodingID()), e) << e->Name();
        // A name finds this encoding or one registered earlier that has it too.
        TextEncoding* byName = TextEncoding::Lookup(e->Name());
        ASSERT_NE(byName, nullptr) << e->Name();
        EXPECT_LE(PositionOf(byName), i) << e->Name();
        EXPECT_TRUE(e->HasName(e->Name())) << e->Name();
        for (uint32_t n = 0; n < e->CountNicknames(); ++n)
            EXPECT_TRUE(e->HasName(e->GetNickname(n))) << e->GetNickname(n);
        if (e->IsVariantEncoding()) {
            EXPECT_EQ(e->GetParentEncoding()->LookupVariant(
                          e->GetParentVariation()->GetEncodingVariationID()),
                      e);
        }
    }
}

std::vector<std::string> ListOf(const char* const* names) {
    std::vector<std::string> list;
    for (; names != nullptr && *names != nullptr; ++names)
        list.emplace_back(*names);
    return list;
}

std::vector<std::string> NicknamesOf(const TextEncoding& e) {
    std::vector<std::string> list;
    for (uint32_t n = 0; n < e.CountNicknames(); ++n)
        list.emplace_back(e.GetNickname(n));
    return list;
}

std::string OrNone(const char* text) {
    return text != nullptr ? text : "(none)";
}

// Every encoding and variation the library holds carries exactly the names, MIME name and code
// page written out apart from it.
TEST(LibraryRegistry, NamesAreTheReferenceOnes) {
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i) {
        const TextEncoding& e = *TextEncoding::Lookup(i);
        const TextEncodingID id = e.GetTextEncodingID();
        SCOPED_TRACE(e.Name());
        if (e.IsBaseEncoding()) {
            const EncodingNaming& naming = testing::ReferenceNamingOf(id);
            EXPECT_EQ(NicknamesOf(e), ListOf(naming.names));
            EXPECT_EQ(OrNone(e.MimeName()), OrNone(naming.mimeName));
            EXPECT_EQ(e.CodePage(), naming.codePage);
        } else {
            EXPECT_EQ(NicknamesOf(e), ListOf(testing::ReferenceVariantNames(id)));
            EXPECT_EQ(e.MimeName(), nullptr);
            EXPECT_EQ(e.CodePage(), 0u);
        }
    }
    for (uint32_t v = 1; v < EncodingVariation::kVariationSlots; ++v) {
        const EncodingVariation* variation = EncodingVariation::Lookup(EncodingVariationID(v));
        if (variation == nullptr) continue;
        std::vector<std::string> names;
        for (uint32_t n = 0; n < variation->CountNames(); ++n)
            names.emplace_back(variation->GetName(n));
        EXPECT_EQ(names, ListOf(testing::ReferenceVariationNames(EncodingVariationID(v))));
    }
}

std::vector<ky_wchar> Wide(const std::string& text) {
    std::vector<ky_wchar> wide(text.begin(), text.end());
    wide.push_back(0);
    return wide;
}

// Every name an encoding answers to: its aliases and its MIME name.
std::vector<std::string> SimpleNamesOf(const TextEncoding& e) {
    std::vector<std::string> names;
    for (uint32_t n = 0; n < e.CountNicknames(); ++n)
        names.emplace_back(e.GetNickname(n));
    if (e.MimeName() != nullptr) names.emplace_back(e.MimeName());
    return names;
}

// Each alias finds, in either width and through the kind filters, an encoding registered no
// later than its owner that answers to it.
TEST(LibraryRegistry, EveryAliasIsFoundInBothWidths) {
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i) {
        const TextEncoding* e = TextEncoding::Lookup(i);
        for (const std::string& name : SimpleNamesOf(*e)) {
            SCOPED_TRACE(name);
            TextEncoding* found = TextEncoding::Lookup(name.c_str());
            ASSERT_NE(found, nullptr);
            EXPECT_LE(PositionOf(found), i);
            EXPECT_TRUE(found->HasName(name.c_str()));
            EXPECT_EQ(TextEncoding::Lookup(Wide(name).data()), found);
            EXPECT_EQ(TextEncoding::Lookup(ky_string(name.c_str())), found);
            EXPECT_TRUE(e->HasName(Wide(name).data()));
            const TextEncoding* ofKind =
                e->IsExternalEncoding()
                    ? static_cast<const TextEncoding*>(ExternalEncoding::Lookup(name.c_str()))
                    : InternalEncoding::Lookup(name.c_str());
            ASSERT_NE(ofKind, nullptr);
            EXPECT_EQ(ofKind->TokenSize(), e->TokenSize());
        }
    }
}

// A variant is found as "parent:variation" under every name of its parent and of its
// variation, however deep the parent's own variant name goes.
TEST(LibraryRegistry, EveryVariantIsFoundByItsComposedNames) {
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i) {
        const TextEncoding* e = TextEncoding::Lookup(i);
        if (!e->IsVariantEncoding()) continue;
        const TextEncoding& parent = *e->GetParentEncoding();
        const EncodingVariation& variation = *e->GetParentVariation();
        std::vector<std::string> parentNames = SimpleNamesOf(parent);
        parentNames.emplace_back(parent.Name());
        for (const std::string& parentName : parentNames) {
            for (uint32_t v = 0; v < variation.CountNames(); ++v) {
                const std::string name = parentName + ":" + variation.GetName(v);
                SCOPED_TRACE(name);
                EXPECT_EQ(TextEncoding::Lookup(name.c_str()), e);
                EXPECT_EQ(TextEncoding::Lookup(Wide(name).data(), e->TokenSize()), e);
                EXPECT_TRUE(e->HasName(name.c_str()));
            }
        }
    }
}

// The base encodings register in the attach order, except that an auto-detect encoding builds
// its candidates as it is built itself: a candidate may then stand ahead of the encodings
// attached between the auto-detect encoding and the candidate's own place.
TEST(LibraryRegistry, BaseEncodingsRegisterInTheAttachOrder) {
    const std::vector<TextEncodingID> attachOrder = testing::BaseEncodingsInAttachOrder();
    struct Built {
        TextEncodingID id;
        uint32_t position;
    };
    std::vector<Built> built;  // in attach order
    for (TextEncodingID id : attachOrder) {
        if (const TextEncoding* e = TextEncoding::Lookup(id)) built.push_back({id, PositionOf(e)});
    }
    uint32_t bases = 0;
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i)
        bases += TextEncoding::Lookup(i)->IsBaseEncoding() ? 1 : 0;
    ASSERT_EQ(built.size(), bases) << "every registered base encoding is in the attach order";
    for (std::size_t b = 0; b < built.size(); ++b) {
        for (std::size_t a = 0; a < b; ++a) {
            if (built[a].position < built[b].position) continue;
            // built[b] came first although attached later: an auto-detect encoding attached no
            // later than built[a] must have pulled it forward.
            bool pulled = false;
            for (std::size_t d = 0; d <= a; ++d)
                pulled = pulled || (testing::IsAutoDetect(built[d].id) &&
                                    built[b].position < built[d].position);
            EXPECT_TRUE(pulled) << TextEncoding::Lookup(built[b].id)->Name()
                                << " registered before "
                                << TextEncoding::Lookup(built[a].id)->Name();
        }
    }
    // The byte-order-mark variation exists before any internal encoding, so each internal base
    // encoding is followed at once by its byte-order-mark variant.
    for (uint32_t i = 0; i < InternalEncoding::Count(); ++i) {
        const InternalEncoding* e = InternalEncoding::Lookup(i);
        if (!e->IsBaseEncoding()) continue;
        const TextEncoding* bom = e->LookupVariant(EncodingVariationID::ByteOrderMark());
        ASSERT_NE(bom, nullptr) << e->Name();
        EXPECT_EQ(PositionOf(bom), PositionOf(e) + 1) << e->Name();
    }
}

TEST(LibraryRegistry, EbcdikAnswersForCodePage37) {
    TextEncoding* ebcdik = TextEncoding::Lookup(TextEncodingID::EBCDIK());
    if (ebcdik == nullptr) GTEST_SKIP() << "EBCDIK is not built yet";
    EXPECT_EQ(ExternalEncoding::LookupCodePage(37), ebcdik);
}

TEST(LibraryRegistry, FullCounts) {
    if (!EveryBaseEncodingIsBuilt()) GTEST_SKIP() << "not every base encoding is built yet";
    EXPECT_EQ(TextEncoding::Count(), 62u);
    EXPECT_EQ(ExternalEncoding::Count(), 58u);
    EXPECT_EQ(InternalEncoding::Count(), 4u);
}

}  // namespace
}  // namespace varnel

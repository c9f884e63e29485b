// The registry the library fills at attach, with whatever encodings it holds so far.
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

#include <gtest/gtest.h>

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

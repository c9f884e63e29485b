/*
 * Checks the encoding registry against a fake set of encodings and variations: what gets
 * registered and in what order, how names, ids and code pages are looked up, and how variant names
 * are composed. The registry is static state shared by the whole process; constructing a
 * FakeRegistry empties it and destroying the fake brings the former contents back. Two fakes
 * therefore live one after the other, not together. Fixture tests get a freshly built fake each,
 * while the order and sandbox tests make their own to control when it is built and destroyed.
 */
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_registry.h"

namespace varnel {
namespace {

using testing::FakeRegistry;
using EVID = EncodingVariationID;
using TEID = TextEncodingID;

// Widens byte by byte through unsigned char, so a byte above 0x7F cannot turn into a large
// sign-extended unit. The result includes the terminator: "Latin1" gives seven elements.
std::vector<ky_wchar> Wide(const char* text) {
    std::vector<ky_wchar> wide;
    for (const char* p = text; *p != '\0'; ++p)
        wide.push_back(static_cast<unsigned char>(*p));
    wide.push_back(0);
    return wide;
}

// Sorted, so that two registries compare as sets whatever their registration order. Duplicates are
// kept and would show up as a mismatch.
std::vector<uint32_t> RegisteredIds() {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i)
        ids.push_back(TextEncoding::Lookup(i)->GetTextEncodingID());
    std::sort(ids.begin(), ids.end());
    return ids;
}

class Registry : public ::testing::Test {
  protected:
    void SetUp() override { fake_.BuildInAttachOrder(); }
    TextEncoding& Unicode20() { return fake_.Base(TEID::Unicode20()); }
    TextEncoding& Unicode11() { return fake_.Base(TEID::Unicode11()); }

    // Its constructor empties the shared registry before SetUp runs, and its destructor puts the
    // library's own entries back after the test.
    FakeRegistry fake_;
};

TEST_F(Registry, HoldsEveryBaseEncodingAndVariant) {
    // 36 base encodings and 26 variants make 62. The variants are 2 from ByteOrderMark and 4 from
    // each of the other six variations.
    EXPECT_EQ(TextEncoding::Count(), 62u);
    EXPECT_EQ(ExternalEncoding::Count(), 58u);
    EXPECT_EQ(InternalEncoding::Count(), 4u);
    for (uint32_t v = 1; v < EncodingVariation::kVariationSlots; ++v) {
        // ByteOrderMark applies to Unicode20 and Unicode11 alone. Any other variation applies to
        // these two and to their marked forms, which makes four.
        const uint32_t expected = v == EVID::ByteOrderMark() ? 2 : 4;
        EXPECT_EQ(fake_.Variation(EVID(v)).CountVariants(), expected) << v;
        EXPECT_EQ(fake_.Variation(EVID(v)).GetVariant(expected), nullptr);
    }
    // Every identifier leads back to its encoding, and the kind lists hold only their kind.
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i) {
        TextEncoding* e = TextEncoding::Lookup(i);
        EXPECT_EQ(TextEncoding::Lookup(e->GetTextEncodingID()), e) << e->Name();
    }
    for (uint32_t i = 0; i < ExternalEncoding::Count(); ++i)
        EXPECT_TRUE(ExternalEncoding::Lookup(i)->IsExternalEncoding());
    for (uint32_t i = 0; i < InternalEncoding::Count(); ++i)
        EXPECT_TRUE(InternalEncoding::Lookup(i)->IsInternalEncoding());
    EXPECT_EQ(TextEncoding::Lookup(TextEncoding::Count()), nullptr);
    EXPECT_EQ(ExternalEncoding::Lookup(ExternalEncoding::Count()), nullptr);
    EXPECT_EQ(InternalEncoding::Lookup(InternalEncoding::Count()), nullptr);
    EXPECT_EQ(TextEncoding::Lookup(TEID::Unknown()), nullptr);
}

TEST_F(Registry, NoVariationIsOfferedToItsOwnVariantsTwice) {
    // Each variation refuses the encodings it already carries: ByteOrderMark its own two
    // variants, the others nothing, since nothing offers them an encoding twice.
    EXPECT_EQ(fake_.Variation(EVID::ByteOrderMark()).RefusedOffers(), 2);
    EXPECT_EQ(fake_.Variation(EVID::UTF8()).RefusedOffers(), 0);
}

TEST(RegistryOrder, VariantSetDoesNotDependOnConstructionOrder) {
    std::vector<uint32_t> attachOrder;
    {
        // The inner scope ends this fake before the next one starts, so that the two builds do not
        // share a registry.
        FakeRegistry fake;
        fake.BuildInAttachOrder();
        attachOrder = RegisteredIds();
    }
    FakeRegistry fake;
    fake.BuildVariationsFirstInReverse();
    EXPECT_EQ(RegisteredIds(), attachOrder);
    EXPECT_EQ(ExternalEncoding::Count(), 58u);
    EXPECT_EQ(InternalEncoding::Count(), 4u);
}

TEST(RegistryOrder, AutoDetectPullsItsCandidatesForward) {
    FakeRegistry fake;
    fake.BuildInAttachOrder();
    uint32_t utf8 = 0, chinese = 0, big5 = 0;
    const TEID utf8Id = TEID::Unicode20() + EVID::UTF8();
    for (uint32_t i = 0; i < TextEncoding::Count(); ++i) {
        const TEID id = TextEncoding::Lookup(i)->GetTextEncodingID();
        if (id == utf8Id) utf8 = i;
        if (id == TEID::ChineseAutoDetect()) chinese = i;
        if (id == TEID::Big5()) big5 = i;
    }
    // Building ChineseAutoDetect builds its candidates first, so it ends up with a higher position
    // than both Big5 and the UTF-8 variant.
    EXPECT_LT(big5, utf8);
    EXPECT_LT(utf8, chinese);
}

TEST_F(Registry, SimpleNamesIgnoreCaseHyphensUnderscoresAndBlanks) {
    TextEncoding* sjis = &fake_.Base(TEID::ShiftJIS());
    // Not all of these are spellings of one alias: "x sjis" matches "X-SJIS" and "MS kanji"
    // matches "MS_Kanji", while "s-h-i-f-t-j-i-s" shows that hyphens are dropped anywhere in the
    // name.
    const char* const sameNames[] = {"Shift_JIS", "SJIS",     "Shift JIS",       "shift jis",
                                     "SHIFT_JIS", "ShiftJIS", "s-h-i-f-t-j-i-s", " Shift-JIS ",
                                     "x sjis",    "MS kanji"};
    for (const char* name : sameNames) {
        EXPECT_EQ(ExternalEncoding::Lookup(name), sjis) << name;
        EXPECT_EQ(TextEncoding::Lookup(name, 0), sjis) << name;
        EXPECT_EQ(ExternalEncoding::Lookup(Wide(name).data()), sjis) << name;
        EXPECT_TRUE(sjis->HasName(name)) << name;
    }
    EXPECT_EQ(InternalEncoding::Lookup("Shift_JIS"), nullptr);
    // The second argument filters by token size. Zero accepts any size, whereas 2 rules out
    // Shift-JIS.
    EXPECT_EQ(TextEncoding::Lookup("Shift_JIS", 2), nullptr);
    // A prefix and an extension of a real name both fail, names that fold to nothing match no
    // encoding, and a trailing colon asks for a variation with an empty name.
    const char* const otherNames[] = {"Shift-JI", "Shift-JISX", "", "-", "ShiftJIS:"};
    for (const char* name : otherNames)
        EXPECT_EQ(TextEncoding::Lookup(name), nullptr) << name;
    EXPECT_EQ(TextEncoding::Lookup(static_cast<const char*>(nullptr)), nullptr);
}

// Exercises the comparison alone. Two empty names are the same here, even though looking up an
// empty name finds nothing.
TEST(SameName, Rules) {
    struct Case {
        const char* stored;
        const char* candidate;
        bool same;
    };
    // The pairs "UTF-8"/"utf" and "UTF"/"utf8" check both directions, so neither side may stop
    // early on a common prefix. 0xC9 and 0xE9 differ by 0x20, the distance between ASCII cases,
    // and must not be folded together.
    const Case cases[] = {
        {"Shift-JIS", "shiftjis", true},
        {"ISO_8859-1:1987", "iso88591:1987", true},
        {"UTF-8", "utf8", true},
        {"UTF-8", "utf-8-", true},
        {"UTF-8", "utf", false},
        {"UTF", "utf8", false},
        {"", "", true},
        {"-_ ", "", true},
        {"", "a", false},
        {"ISO", "I S O", true},
        // Bytes outside ASCII compare exactly.
        {"\xC9", "\xE9", false},
        {"\xC9", "\xC9", true},
    };
    for (const Case& c : cases) {
        const char* end = c.candidate + std::char_traits<char>::length(c.candidate);
        EXPECT_EQ(TextEncoding::SameName(c.stored, c.candidate, end), c.same)
            << c.stored << " / " << c.candidate;
    }
    // The candidate is a range: what lies past `end` does not count.
    const char* text = "UTF-8 and more";
    EXPECT_TRUE(TextEncoding::SameName("UTF8", text, text + 5));
}

TEST_F(Registry, VariantNames) {
    TextEncoding& u20 = Unicode20();
    TextEncoding* bom = u20.LookupVariant(EVID::ByteOrderMark());
    ASSERT_NE(bom, nullptr);
    TextEncoding* ucs2 = bom->LookupVariant(EVID::PlatformByteOrder());
    ASSERT_NE(ucs2, nullptr);
    EXPECT_EQ(ucs2->GetTextEncodingID(),
              TEID::Unicode() + EVID::ByteOrderMark() + EVID::PlatformByteOrder());
    // The bare name belongs to the variant with the byte order mark, but "Unicode:UCS-2" below
    // names the one without it. That is why HasName rejects "Unicode20:UCS2" for this encoding.
    EXPECT_EQ(TextEncoding::Lookup("UCS-2", 0), ucs2);
    EXPECT_EQ(TextEncoding::Lookup("Unicode20:BOM:UCS2", 0), ucs2);
    EXPECT_EQ(TextEncoding::Lookup("unicode 2.0 : byte order mark : ucs_2", 0), ucs2);
    EXPECT_EQ(TextEncoding::Lookup("Unicode:UCS-2"), u20.LookupVariant(EVID::PlatformByteOrder()));
    EXPECT_TRUE(ucs2->HasName("Unicode20:BOM:UCS2"));
    EXPECT_TRUE(ucs2->HasName("UCS2"));
    EXPECT_FALSE(ucs2->HasName("Unicode20:UCS2"));

    TextEncoding* u11utf8 = ExternalEncoding::Lookup("Unicode 1.1:utf-8");
    ASSERT_NE(u11utf8, nullptr);
    EXPECT_EQ(u11utf8, Unicode11().LookupVariant(EVID::UTF8()));
    EXPECT_STREQ(u11utf8->Name(), "Unicode11:UTF8");
    EXPECT_EQ(u11utf8->MimeName(), nullptr);
    EXPECT_EQ(u11utf8->CountNicknames(), 0u);

    // In turn: parts swapped, an empty part at the end, an empty parent, an empty variation, a
    // parent without variants, a variation stacked on one other than the mark, and a mark applied
    // twice.
    const char* const notFound[] = {"UTF-8:Unicode",    "Unicode:UTF-8:", ":UTF8",
                                    "Unicode:",         "Shift_JIS:UTF8", "Unicode20:Java:UTF8",
                                    "Unicode20:BOM:BOM"};
    for (const char* name : notFound)
        EXPECT_EQ(TextEncoding::Lookup(name), nullptr) << name;
    // A variant is found under its parent's aliases too, and with the kind filter.
    EXPECT_EQ(InternalEncoding::Lookup("csUnicode:BOM"), bom);
    EXPECT_EQ(ExternalEncoding::Lookup("csUnicode:BOM"), nullptr);
}

TEST_F(Registry, ComposedAndNamedVariantNames) {
    struct Case {
        TEID id;
        const char* name;
    };
    // A variant with names of its own answers with the first of them, as "BMP" does. Others join
    // the parent's Name() and the variation's first name with a colon, so Unicode11 with mark and
    // big-endian grows in two steps: "Unicode11:BOM", then ":big-endian".
    const Case cases[] = {
        {TEID::Unicode20() + EVID::ByteOrderMark(), "Unicode20:BOM"},
        {TEID::Unicode20() + EVID::ByteOrderMark() + EVID::UTF8(), "Unicode20:BOM:UTF8"},
        {TEID::Unicode11() + EVID::PlatformByteOrder(), "Unicode11:UCS2"},
        {TEID::Unicode11() + EVID::ByteOrderMark() + EVID::BigEndian(), "Unicode11:BOM:big-endian"},
        {TEID::Unicode20() + EVID::UTF8(), "UTF8"},
        {TEID::Unicode20() + EVID::BigEndian(), "BMP"},
        {TEID::Unicode20() + EVID::ByteOrderMark() + EVID::LittleEndian(), "little-endian"},
        {TEID::Unicode20() + EVID::PlatformByteOrder(), "Unicode20:UCS2"},
    };
    for (const Case& c : cases) {
        TextEncoding* e = TextEncoding::Lookup(c.id);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_STREQ(e->Name(), c.name);
        // Both sides are char pointers, so this compares addresses: a second call must return the
        // same buffer and not compose a new one.
        EXPECT_EQ(e->Name(), e->Name()) << "composed once and kept";
        EXPECT_EQ(TextEncoding::Lookup(c.name), e) << c.name;
        const std::vector<ky_wchar> wide = Wide(c.name);
        EXPECT_TRUE(std::equal(wide.begin(), wide.end(), e->NameInUnicode()));
    }
}

TEST_F(Registry, SixteenBitNamesMustBeShortAscii) {
    TextEncoding* latin1 = &fake_.Base(TEID::ISOLatin1());
    std::vector<ky_wchar> name = Wide("Latin1");
    EXPECT_EQ(TextEncoding::Lookup(name.data()), latin1);
    for (ky_wchar bad : {ky_wchar{0x7F}, ky_wchar{0xE9}, ky_wchar{0x131}, ky_wchar{0xFF4C}}) {
        std::vector<ky_wchar> withBad = name;
        // Places the unit inside the word, after "La". It must spoil the match and not be skipped
        // the way a blank is. 0x7F is refused too, although it is still ASCII.
        withBad.insert(withBad.begin() + 2, bad);
        EXPECT_EQ(TextEncoding::Lookup(withBad.data()), nullptr) << bad;
        EXPECT_FALSE(latin1->HasName(withBad.data())) << bad;
    }
    // Blanks are ignored, so a long name can still match: 1022 units fit, 1023 do not.
    std::vector<ky_wchar> padded(1022 - 6, ' ');
    padded.insert(padded.end(), name.begin(), name.end());
    // 1016 blanks, six letters and the terminator: 1022 units before the zero. The insertion below
    // adds a blank and makes 1023, which is too long.
    ASSERT_EQ(padded.size(), 1023u);
    EXPECT_EQ(TextEncoding::Lookup(padded.data()), latin1);
    EXPECT_TRUE(latin1->HasName(padded.data()));
    padded.insert(padded.begin(), ' ');
    EXPECT_EQ(TextEncoding::Lookup(padded.data()), nullptr);
    EXPECT_FALSE(latin1->HasName(padded.data()));
    EXPECT_EQ(TextEncoding::Lookup(static_cast<const ky_wchar*>(nullptr)), nullptr);
}

TEST_F(Registry, CountedStringNames) {
    TextEncoding* sjis = &fake_.Base(TEID::ShiftJIS());
    const std::vector<ky_wchar> wide = Wide("shift jis");
    EXPECT_EQ(TextEncoding::Lookup(ky_string("shift jis")), sjis);
    EXPECT_EQ(ExternalEncoding::Lookup(ky_wstring(wide.data())), sjis);
    EXPECT_EQ(InternalEncoding::Lookup(ky_string("shift jis")), nullptr);
    EXPECT_TRUE(sjis->HasName(ky_string("SJIS")));
    EXPECT_TRUE(sjis->HasName(ky_wstring(wide.data())));
    // The whole string counts: a zero unit inside does not end the name early.
    EXPECT_EQ(TextEncoding::Lookup(ky_string("SJIS\0x", 6)), nullptr);
    // The length is passed explicitly, so the trailing zero is a fifth character of the name, not
    // a terminator, and the match fails.
    EXPECT_EQ(TextEncoding::Lookup(ky_string("SJIS\0", 5)), nullptr);
    const ky_wchar withZero[] = {'S', 'J', 'I', 'S', 0, 'x'};
    EXPECT_EQ(TextEncoding::Lookup(ky_wstring(withZero, 6)), nullptr);
    EXPECT_FALSE(sjis->HasName(ky_wstring(withZero, 6)));
    EXPECT_EQ(TextEncoding::Lookup(ky_string("Unicode 1.1:utf-8")),
              Unicode11().LookupVariant(EVID::UTF8()));
    EXPECT_EQ(EncodingVariation::Lookup(ky_string("byte order mark")),
              &fake_.Variation(EVID::ByteOrderMark()));
    EXPECT_EQ(EncodingVariation::Lookup(ky_string("BOM\0", 4)), nullptr);
}

TEST_F(Registry, AliasesWithAColonOfTheirOwn) {
    struct Case {
        const char* name;
        TEID id;
    };
    // Folding removes the hyphens, underscores and blanks but leaves the colon, so the alias has
    // to match as a whole and must not be read as a parent and a variation.
    const Case cases[] = {
        {"ISO_8859-1:1987", TEID::ISOLatin1()}, {"iso 8859 1:1987", TEID::ISOLatin1()},
        {"ISO_646.irv:1991", TEID::ASCII()},    {"ISO_8859-10:1992", TEID::ISOLatin6()},
        {"ISO_8859-9:1989", TEID::ISOLatin5()}, {"ISO_8859-5:1988", TEID::ISOLatinCyrillic()},
    };
    for (const Case& c : cases) {
        TextEncoding* e = &fake_.Base(c.id);
        EXPECT_EQ(TextEncoding::Lookup(c.name), e) << c.name;
        EXPECT_EQ(ExternalEncoding::Lookup(Wide(c.name).data()), e) << c.name;
        EXPECT_TRUE(e->HasName(c.name)) << c.name;
    }
    // Neither an alias nor a parent with a variation: "ISO_8859-1" exists, but no variation is
    // called "1988".
    EXPECT_EQ(TextEncoding::Lookup("ISO_8859-1:1988"), nullptr);
    EXPECT_EQ(InternalEncoding::Lookup("ISO_8859-1:1987"), nullptr);
}

TEST_F(Registry, CodePages) {
    EXPECT_EQ(ExternalEncoding::LookupCodePage(1252), &fake_.Base(TEID::CP1252()));
    EXPECT_EQ(InternalEncoding::LookupCodePage(1252), nullptr);
    // IBM037 also carries 37 in the reference names, and EBCDIK is the one that must win.
    EXPECT_EQ(TextEncoding::LookupCodePage(37), &fake_.Base(TEID::EBCDIK()));
    EXPECT_EQ(TextEncoding::LookupCodePage(819), &fake_.Base(TEID::ISOLatin1()));
    // Zero marks an encoding without a code page. Many entries hold it, so a search for it must
    // return null and not the first of them.
    EXPECT_EQ(TextEncoding::LookupCodePage(0), nullptr);
    EXPECT_EQ(TextEncoding::LookupCodePage(65001), nullptr);
}

TEST_F(Registry, FieldsAndNicknames) {
    TextEncoding& ascii = fake_.Base(TEID::ASCII());
    EXPECT_STREQ(ascii.Name(), "ASCII");
    EXPECT_STREQ(ascii.MimeName(), "US-ASCII");
    EXPECT_EQ(ascii.CodePage(), 367u);
    EXPECT_EQ(ascii.CountNicknames(), 9u);
    EXPECT_STREQ(ascii.GetNickname(8), "csASCII");
    EXPECT_EQ(ascii.GetNickname(ascii.CountNicknames()), nullptr);
    EXPECT_TRUE(ascii.IsBaseEncoding());
    EXPECT_EQ(ascii.GetParentEncoding(), nullptr);
    EXPECT_EQ(ascii.AsInternalEncoding(), nullptr);
    EXPECT_EQ(ascii.AsExternalEncoding(), &ascii);
    EXPECT_TRUE(ascii.HasTokenSize(0));
    EXPECT_TRUE(ascii.HasTokenSize(1));
    EXPECT_FALSE(ascii.HasTokenSize(2));
    EXPECT_TRUE(ascii == fake_.Base(TEID::ASCII()));
    EXPECT_TRUE(ascii != Unicode20());
    // The MIME name is a name too, tried first.
    EXPECT_EQ(TextEncoding::Lookup("us ascii"), &ascii);
    const std::vector<ky_wchar> mime = Wide("US-ASCII");
    EXPECT_TRUE(std::equal(mime.begin(), mime.end(), ascii.MimeNameInUnicode()));
    EXPECT_EQ(fake_.Base(TEID::CP932()).MimeNameInUnicode(), nullptr);

    TextEncoding* utf8 = Unicode20().LookupVariant(EVID::UTF8());
    ASSERT_NE(utf8, nullptr);
    EXPECT_TRUE(utf8->IsVariantEncoding());
    EXPECT_EQ(utf8->GetParentEncoding(), &Unicode20());
    EXPECT_EQ(utf8->GetParentVariation(), &fake_.Variation(EVID::UTF8()));
    EXPECT_EQ(utf8->CodePage(), 0u);
    EXPECT_EQ(utf8->AsExternalEncoding(), utf8);
    EXPECT_EQ(InternalEncoding::Lookup(utf8->GetTextEncodingID()), nullptr);
    EXPECT_EQ(ExternalEncoding::Lookup(utf8->GetTextEncodingID()), utf8);
}

TEST_F(Registry, VariationLookups) {
    const EncodingVariation* bom = &fake_.Variation(EVID::ByteOrderMark());
    for (const char* name : {"BOM", "bom", "byte-order-mark", "BYTE ORDER MARK", "ByteOrderMark"})
        EXPECT_EQ(EncodingVariation::Lookup(name), bom) << name;
    EXPECT_EQ(EncodingVariation::Lookup("Unicode"), nullptr);
    // Variation names are single parts and are not split at a colon. Likewise a sum of two
    // variation ids, tested below, is not a variation.
    EXPECT_EQ(EncodingVariation::Lookup("BOM:UTF8"), nullptr);
    EXPECT_EQ(EncodingVariation::Lookup(EVID::ByteOrderMark()), bom);
    EXPECT_EQ(EncodingVariation::Lookup(EVID::None()), nullptr);
    EXPECT_EQ(EncodingVariation::Lookup(EVID::UTF8() + EVID::Java()), nullptr);
    EXPECT_EQ(EncodingVariation::Lookup("PowerPC"), &fake_.Variation(EVID::BigEndian()));
    EXPECT_STREQ(bom->Name(), "BOM");
    EXPECT_EQ(bom->CountNames(), 2u);
    EXPECT_EQ(bom->GetName(2), nullptr);
    const std::vector<ky_wchar> wide = Wide("BOM");
    EXPECT_TRUE(std::equal(wide.begin(), wide.end(), bom->NameInUnicode()));
}

TEST(RegistrySandbox, RestoresTheLibraryRegistry) {
    const uint32_t all = TextEncoding::Count();
    const uint32_t external = ExternalEncoding::Count();
    TextEncoding* first = TextEncoding::Lookup(0u);
    {
        FakeRegistry fake;
        EXPECT_EQ(TextEncoding::Count(), 0u);
        // Base() builds the encoding on demand, and ASCII brings no variants along, so exactly one
        // entry appears.
        fake.Base(TEID::ASCII());
        EXPECT_EQ(TextEncoding::Count(), 1u);
    }
    EXPECT_EQ(TextEncoding::Count(), all);
    EXPECT_EQ(ExternalEncoding::Count(), external);
    // The same pointer shows that the original object is back and was not rebuilt. The literal 0u
    // picks the index overload; a plain 0 could also be a null name.
    EXPECT_EQ(TextEncoding::Lookup(0u), first);
}

TEST(TextEncodingList, GrowsByTheGoldenRatio) {
    TextEncodingList list;
    EXPECT_EQ(list.Capacity(), 0u);
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 62; ++i) {
        list.Append(nullptr);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // Storage starts at 10 and each step multiplies by about 1.618 and drops the fraction: 16
    // becomes 25.9, hence 25, and 40 becomes 64.7, hence 64.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{10, 16, 25, 40, 64}));
    EXPECT_EQ(list.Count(), 62u);
    EXPECT_EQ(list.At(62), nullptr);
}

}  // namespace
}  // namespace varnel

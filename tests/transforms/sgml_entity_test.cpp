// SGML references to characters, at every split of the upstream; the names against the HTML 4
// set that Python ships; unencodable characters written as references and read back.
#include <varnel/varnel.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/chunked_sources.h"
#include "transform_driver.h"

namespace varnel {
namespace {

using testing::U;
using testing::Units;

testing::TransformFactory Entities() {
    return [](Char16Source& s, const InternalEncoding& e, const CharacterTest&) {
        return std::unique_ptr<Char16Source>(new FromSGMLEntityTransform(s, e));
    };
}

struct Case {
    std::u16string in;
    std::u16string out;
};

TEST(FromSGMLEntityTransform, DecodesReferencesAtEverySplit) {
    const Case cases[] = {
        {u"&lt;b&gt;", u"<b>"},
        {u"&eacute;", u"\u00E9"},
        {u"&Eacute;", u"\u00C9"},
        {u"&EACUTE;", u"&EACUTE;"},
        {u"&#233;", u"\u00E9"},
        {u"&#xE9;", u"\u00E9"},
        {u"&#xe9;", u"\u00E9"},
        {u"&#XE9;", u"&#XE9;"},
        {u"&#65535;", u"\uFFFF"},
        {u"&#65536;", u"&#65536;"},
        {u"&#12a;", u"&#12a;"},
        {u"&#;", std::u16string(1, 0)},
        {u"&#x;", std::u16string(1, 0)},
        {u"&# 12;", u"&# 12;"},
        {u"&#-1;", u"&#-1;"},
        {u"&#x0x1F;", u"&#x0x1F;"},
        {u"&#999999999999999;", u"&#999999999999999;"},
        {u"&frac12;", u"&frac12;"},
        {u"&fraq12;", u"\u00BD"},
        {u"&middot;", u"&middot;"},
        {u"&midot;", u"\u00B7"},
        {u"&quot;&amp;&yuml;&nbsp;", u"\"&\u00FF\u00A0"},
        {u"&;", u"&;"},
        // Units that are not ASCII, or zero, name nothing, even where their low byte would.
        {u"&l\u0C74;", u"&l\u0C74;"},
        {std::u16string(u"&\0lt;", 5), std::u16string(u"&\0lt;", 5)},
        {u"&aacutex;&aacute;", u"&aacutex;\u00E1"},
        {u"&&amp;;", u"&&;"},
        {u"a&b&lt;c", u"a&b<c"},
        {u"&ab", u"&ab"},
        {u"&", u"&"},
        {u"x&", u"x&"},
        // An '&' that starts no reference is text; a reference after it is still read.
        {u"&lt &gt;", u"&lt >"},
        {u"&amp&lt;", u"&amp<"},
        {u"AT&T is a long text without any semicolon at all, which passes through unchanged",
         u"AT&T is a long text without any semicolon at all, which passes through unchanged"},
    };
    for (const Case& c : cases) {
        const std::string failure = testing::SameAtEverySplit(Entities(), U(c.in), U(c.out));
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

// The longest reference: 31 units from '&' to ';' are read, 32 are text. An '&' followed by 31,
// 32 or 33 units without a ';' loses nothing, and a reference inside them is still read.
TEST(FromSGMLEntityTransform, ReferencesAtTheLengthLimitAndLongRunsAfterAnAmpersand) {
    for (std::size_t n = 28; n <= 34; ++n) {
        // "&#" and n - 2 digits: 233 with leading zeros.
        std::u16string digits(n - 5, u'0');
        const std::u16string ref = u"&#" + digits + u"233;";
        const std::u16string expected = n <= 31 ? u"\u00E9" : ref;
        std::string failure = testing::SameAtEverySplit(Entities(), U(ref), U(expected));
        EXPECT_TRUE(failure.empty()) << n << ": " << failure;

        const std::u16string letters(n - 1, u'x');
        const std::u16string run = u"&" + letters + u"&eacute;" + letters + u"&" + letters;
        const std::u16string decoded = u"&" + letters + u"\u00E9" + letters + u"&" + letters;
        failure = testing::SameAtEverySplit(Entities(), U(run), U(decoded));
        EXPECT_TRUE(failure.empty()) << n << ": " << failure;
    }
}

TEST(FromSGMLEntityTransform, LongTextsThroughEveryBufferBoundary) {
    // Pieces that shift by one unit per round, so each meets the 512-unit boundary.
    Units in, expected;
    for (int round = 0; in.size() < 5000; ++round) {
        const std::u16string lead(static_cast<std::size_t>(round % 7), u'.');
        for (const Case& c :
             {Case{lead + u"&eacute;", lead + u"\u00E9"}, Case{u"AT&T ", u"AT&T "},
              Case{u"&#x263A;", u"\u263A"}, Case{u"&lt;p&gt;", u"<p>"}, Case{u"&amp", u"&amp"}}) {
            in.insert(in.end(), c.in.begin(), c.in.end());
            expected.insert(expected.end(), c.out.begin(), c.out.end());
        }
    }
    for (std::size_t chunk : {0, 1, 3, 31, 32, 33, 511, 512, 513})
        for (std::size_t take : {0, 1, 5})
            ASSERT_EQ(testing::Transformed(Entities(), in, chunk, take), expected)
                << chunk << " " << take;
}

// Every name of HTML 4 (as Python's html.entities has it): read when it is one of Varnel's,
// which are the markup four and the names of U+00A0-U+00FF except Varnel's own three spellings.
TEST(FromSGMLEntityTransform, NamesAgreeWithTheHTML4Set) {
    FILE* pipe = popen(
        "python3 -c \"import html.entities as h\n"
        "for n, c in sorted(h.name2codepoint.items()): print(n, c)\" 2>/dev/null",
        "r");
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, uint32_t> html4;
    char name[64];
    unsigned code = 0;
    while (std::fscanf(pipe, "%63s %u", name, &code) == 2)
        html4[name] = code;
    pclose(pipe);
    if (html4.empty()) GTEST_SKIP() << "python3 with html.entities is not available here";
    ASSERT_EQ(html4.size(), 252u);

    const std::map<std::string, std::string> ownSpelling = {
        {"middot", "midot"}, {"frac12", "fraq12"}, {"frac34", "fraq34"}};
    int recognised = 0;
    for (const auto& [n, c] : html4) {
        const bool ours = (c >= 0xA0 && c <= 0xFF && ownSpelling.count(n) == 0) || n == "quot" ||
                          n == "amp" || n == "lt" || n == "gt";
        const std::string spelled = ownSpelling.count(n) ? ownSpelling.at(n) : n;
        for (const std::string& s :
             spelled == n ? std::vector<std::string>{n} : std::vector<std::string>{n, spelled}) {
            Units ref = {'&'};
            ref.insert(ref.end(), s.begin(), s.end());
            ky_wchar result = 0;
            const bool read =
                FromSGMLEntityTransform::decodeAmp(ref.data(), ref.data() + ref.size(), result);
            const bool expected = s == n ? ours : true;
            EXPECT_EQ(read, expected) << s;
            if (read) {
                EXPECT_EQ(result, c) << s;
            }
            recognised += read && s == n;
        }
    }
    EXPECT_EQ(recognised, 97);  // 100 names, three spelled Varnel's way
}

Units EncodeAndReadBack(const Units& text, const ExternalEncoding& to, std::string& bytes) {
    VarnelBehaviorSGML sgml;
    testing::ChunkedChar16Source units(text, 333);
    ExternalEncodingConverter encoder(units, InternalEncoding::Unicode(), to);
    encoder.SetBehavior(&sgml);
    const unsigned char* b = nullptr;
    const unsigned char* e = nullptr;
    bytes.clear();
    while (encoder.GetBuffer(b, e)) {
        bytes.append(b, e);
        encoder.DoneWith(e);
    }
    testing::ChunkedCharSource in(std::vector<unsigned char>(bytes.begin(), bytes.end()), 700);
    InternalEncodingConverter decoder(in, to, InternalEncoding::Unicode());
    FromSGMLEntityTransform entities(decoder, InternalEncoding::Unicode());
    return testing::ReadAll(entities);
}

TEST(VarnelBehaviorSGML, WritesAReferenceForEveryUnitTheEncodingCannotHold) {
    std::string bytes;
    EXPECT_EQ(EncodeAndReadBack(U(u"a\u263Ab"), ExternalEncoding::ASCII(), bytes), U(u"a\u263Ab"));
    EXPECT_EQ(bytes, "a&#9786;b");
    EXPECT_EQ(EncodeAndReadBack(U(u"\u00E9"), ExternalEncoding::ISOLatin1(), bytes), U(u"\u00E9"));
    EXPECT_EQ(bytes, "\xE9");  // representable: the behavior is not asked
    EXPECT_EQ(EncodeAndReadBack(U(u"\U0001F600"), ExternalEncoding::ASCII(), bytes),
              U(u"\U0001F600"));
    EXPECT_EQ(bytes, "&#55357;&#56832;");  // one reference per unit

    // Every unit of the BMP through ASCII, ISO 8859-1 and ISO 8859-7, and back.
    const Units all = testing::AllBmpUnits();
    for (const ExternalEncoding* to : {&ExternalEncoding::ASCII(), &ExternalEncoding::ISOLatin1(),
                                       &ExternalEncoding::ISOLatinGreek()}) {
        const Units back = EncodeAndReadBack(all, *to, bytes);
        ASSERT_EQ(back.size(), all.size()) << to->Name();
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(back[i], all[i]) << to->Name() << " at " << i;
    }
}

}  // namespace
}  // namespace varnel

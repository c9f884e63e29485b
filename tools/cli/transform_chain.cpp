/*
 * Maps transform names to factory functions and links the chosen stages into a pull chain. One
 * static table serves the listing, the name check and the construction, so an entry added there
 * reaches all three. ParseTransformNames splits and checks the option text; the TransformChain
 * constructor then looks each name up again and builds its stage over the previous output.
 */
#include "transform_chain.h"

#include <varnel/chardata/named_character_tests.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/transforms/transforms.h>

#include "options.h"

namespace varnel_cli {
namespace {

using Factory = std::unique_ptr<varnel::Char16Source> (*)(varnel::Char16Source&);

// Gives constructors of different classes one plain function signature, so that the table can hold
// them as pointers. The stage is built on a reference to `input`, which must therefore outlive it.
template <class Transform>
std::unique_ptr<varnel::Char16Source> Make(varnel::Char16Source& input) {
    return std::make_unique<Transform>(input, varnel::InternalEncoding::Unicode(),
                                       varnel::AnyCharacterProperty);
}

// Needs its own factory because this transform is constructed without a character property, which
// Make would pass.
std::unique_ptr<varnel::Char16Source> MakeEntities(varnel::Char16Source& input) {
    return std::make_unique<varnel::FromSGMLEntityTransform>(input,
                                                             varnel::InternalEncoding::Unicode());
}

struct Entry {
    TransformInfo info;
    Factory make;
};

// Built on the first call and never changed afterwards, so pointers to its elements stay valid
// between calls.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> kEntries = {
        {{"upper", "letters to upper case"}, Make<varnel::ToUppercaseTransform>},
        {{"lower", "letters to lower case"}, Make<varnel::ToLowercaseTransform>},
        {{"fullwidth", "halfwidth and narrow forms to fullwidth"},
         Make<varnel::ToFullwidthTransform>},
        {{"halfwidth", "fullwidth and wide forms to halfwidth"},
         Make<varnel::ToHalfwidthTransform>},
        {{"katakana", "hiragana to katakana"}, Make<varnel::ToKatakanaTransform>},
        {{"hiragana", "katakana to hiragana"}, Make<varnel::ToHiraganaTransform>},
        {{"simplified", "traditional Chinese to simplified"},
         Make<varnel::ToSimplifiedChineseTransform>},
        {{"traditional", "simplified Chinese to traditional"},
         Make<varnel::ToTraditionalChineseTransform>},
        {{"decompose", "precomposed characters to base and mark"},
         Make<varnel::DecomposeTransform>},
        {{"compose", "base and mark to the precomposed character"}, Make<varnel::ComposeTransform>},
        {{"canonical", "presentation forms to their nominal characters"},
         Make<varnel::ToCanonicalTransform>},
        {{"lf", "every line end to LF"}, Make<varnel::ToLFTransform>},
        {{"crlf", "every line end to CR LF"}, Make<varnel::ToCRLFTransform>},
        {{"cr", "every line end to CR"}, Make<varnel::ToCRTransform>},
        {{"romaji", "kana to Latin letters, Hepburn system (shi, chi, tsu, fu)"},
         Make<varnel::KanaToHebonRomajiTransform>},
        {{"romaji-hepburn", "kana to Latin letters, Hepburn system"},
         Make<varnel::KanaToHebonRomajiTransform>},
        {{"romaji-kunrei", "kana to Latin letters, Kunrei system (si, ti, tu, hu)"},
         Make<varnel::KanaToKunreiRomajiTransform>},
        {{"hiragana-from-romaji", "romaji to hiragana (kya to きゃ)"},
         Make<varnel::RomajiToHiraganaTransform>},
        {{"katakana-from-romaji", "romaji to katakana (kaa to カー)"},
         Make<varnel::RomajiToKatakanaTransform>},
        {{"entities", "SGML and HTML character references to characters (&eacute; &#233;)"},
         MakeEntities},
        {{"kanji-numbers", "kanji numbers and other digits to ASCII digits (三百五 to 305)"},
         Make<varnel::ToLatinNumberTransform>},
    };
    return kEntries;
}

// Exact, case-sensitive match; the result points into the static table and is null for an unknown
// name.
const Entry* Find(const std::string& name) {
    for (const Entry& e : Entries()) {
        if (name == e.info.name) return &e;
    }
    return nullptr;
}

}  // namespace

const std::vector<TransformInfo>& TransformList() {
    static const std::vector<TransformInfo> kList = [] {
        std::vector<TransformInfo> list;
        for (const Entry& e : Entries())
            list.push_back(e.info);
        return list;
    }();
    return kList;
}

std::vector<std::string> ParseTransformNames(const std::string& value) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        // For the last name `comma` is npos, and substr cuts the oversized count at the end of the
        // string. With "upper,compose" the first pass takes 5 characters from 0, the second
        // everything from 6. An empty piece, as after a trailing comma, matches no entry and is
        // refused.
        const std::string name = value.substr(start, comma - start);
        if (Find(name) == nullptr) {
            throw UsageError("unknown transform '" + name +
                             "'; run 'varnel list --transforms' for the names");
        }
        names.push_back(name);
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

TransformChain::TransformChain(varnel::Char16Source& input, const std::vector<std::string>& names)
    : output_(&input) {
    for (const std::string& name : names) {
        const Entry* e = Find(name);
        if (e == nullptr) throw UsageError("unknown transform '" + name + "'");
        // Stages live on the heap, so the references between them hold when the vector grows. For
        // "upper,compose", upper reads `input`, compose reads upper, and output_ ends at compose.
        stages_.push_back(e->make(*output_));
        output_ = stages_.back().get();
    }
}

// Each stage reads the one before it: the last made goes first.
TransformChain::~TransformChain() {
    // Popped explicitly because the standard does not fix the order in which a vector destroys its
    // elements.
    while (!stages_.empty())
        stages_.pop_back();
}

}  // namespace varnel_cli

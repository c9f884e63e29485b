// Runs a transform over given units with a chosen upstream range size and reader step, so
// that every transform can be checked for giving the same text however its input arrives.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <varnel/chardata/named_character_tests.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>

namespace varnel::testing {

using Units = std::vector<ky_wchar>;
using TransformFactory = std::function<std::unique_ptr<Char16Source>(
    Char16Source&, const InternalEncoding&, const CharacterTest&)>;

template <class Transform>
TransformFactory Factory() {
    return [](Char16Source& s, const InternalEncoding& e, const CharacterTest& t) {
        return std::unique_ptr<Char16Source>(new Transform(s, e, t));
    };
}

// Reads a source to its end, taking `take` units per step (0: all offered).
Units ReadAll(Char16Source& source, std::size_t take = 0);

// `units` through the transform; the upstream hands out `chunk` units per range (0: all).
Units Transformed(const TransformFactory& make, const Units& units, std::size_t chunk = 0,
                  std::size_t take = 0, const CharacterTest& test = AnyCharacterProperty,
                  const InternalEncoding& encoding = InternalEncoding::Unicode());

// `units` through the transform, the upstream publishing them in ranges that end at each of
// `cuts` (ascending positions inside the text) and then the rest.
Units TransformedWithCuts(const TransformFactory& make, const Units& units,
                          const std::vector<std::size_t>& cuts,
                          const CharacterTest& test = AnyCharacterProperty);

// Empty when the transform gives `expected` for `units` as one range, cut in two at every
// position, cut in three at every pair of positions (for texts up to 40 units) and one unit
// per range with the reader taking one unit per step; otherwise the first difference.
std::string SameAtEverySplit(const TransformFactory& make, const Units& units,
                             const Units& expected,
                             const CharacterTest& test = AnyCharacterProperty);

// Units from a UTF-16 literal.
Units U(const std::u16string& text);
// Every code of the BMP once, in order.
Units AllBmpUnits();
// Units as "U+XXXX U+YYYY" for failure messages.
std::string Show(const Units& units);

}  // namespace varnel::testing

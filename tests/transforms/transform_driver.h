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

// Units from a UTF-16 literal.
Units U(const std::u16string& text);
// Every code of the BMP once, in order.
Units AllBmpUnits();
// Units as "U+XXXX U+YYYY" for failure messages.
std::string Show(const Units& units);

}  // namespace varnel::testing

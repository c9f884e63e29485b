/*
 * Sets up and copies what the unit transforms share: source, encoding, selection test and output
 * buffer.
 */
#include <varnel/transforms/unicode_transform.h>

#include <varnel/chardata/named_character_tests.h>

#include <algorithm>

namespace varnel {

UnicodeTransform::UnicodeTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                                   const CharacterTest& selection)
    : source(upstream),
      encoding(unitsEncoding),
      test(selection),
      buffer(),
      acceptsAll_(&selection == &AnyCharacterProperty) {}

UnicodeTransform::UnicodeTransform(const UnicodeTransform& other)
    : VarnelActor(other),
      Char16Source(other),
      source(other.source),
      encoding(other.encoding),
      test(other.test),
      acceptsAll_(other.acceptsAll_) {
    std::copy(other.buffer, other.buffer + kBufferSize, buffer);
}

}  // namespace varnel

// Recognising the built-in behavior, whose answer to every decoding problem is known in
// advance, so that the converting streams can give that answer without a problem record.
#pragma once

#include <typeinfo>

#include <varnel/conversion/behavior.h>
#include <varnel/foundation/types.h>

namespace varnel {
namespace detail {

// What the built-in behavior inserts for an IllegalByteRange or a
// NoCharacterDefinedForCodepoint, whatever its settings.
inline constexpr ky_wchar kReplacementCharacter = 0xFFFD;

// True for a VarnelBehavior itself, false for any subclass: a subclass may answer problems in
// its own way, so it always gets the records and the calls.
inline bool IsBuiltInBehavior(const VarnelBehavior& behavior) {
    return typeid(behavior) == typeid(VarnelBehavior);
}

}  // namespace detail
}  // namespace varnel

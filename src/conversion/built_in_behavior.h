// Recognising the built-in behavior, whose answer to every problem is known in advance, so
// that the converting streams can give that answer without a problem record.
#pragma once

#include <cstddef>
#include <cstring>
#include <typeinfo>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/in_place_cache.h>
#include <varnel/encoding/external_encoding.h>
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

// The default behavior in force and whether it is the built-in class itself. The answer is
// worked out when the behavior is installed, not on every conversion: a short conversion
// would otherwise spend a chain of dependent loads on the type test.
struct DefaultBehaviorState {
    VarnelBehavior* behavior;
    bool builtIn;
};
DefaultBehaviorState CurrentDefaultBehavior();

// Whether the default behavior in force is the built-in class itself with the settings the
// coders' clean lanes assume: no forced-direct-mapping set, StrictUTF8 off. Worked out again
// where a default is installed and where the settings of the one in force change, so that a
// short conversion reads one flag before taking a lane.
extern bool gDefaultTakesCleanLanes;

// A behavior of the library's own that hands every problem to another one and notes that a
// problem was met (ConvertBuffer's). When the other one is the built-in behavior, the streams
// answer in place for it too, and note the problem here instead of building its record.
class NotingBehavior : public VarnelBehavior {
  public:
    virtual const VarnelBehavior& Inner() const = 0;
    virtual void NoteProblem() = 0;
};

// Whether a stream whose behavior is `behavior` may answer problems in place, with which
// built-in behavior's answer (the behavior itself or the one a noting behavior forwards to),
// and whom to tell when it does.
struct InPlaceAnswer {
    bool replaces = false;
    NotingBehavior* noting = nullptr;
    const VarnelBehavior* builtIn = nullptr;

    void Note() const {
        if (noting != nullptr) noting->NoteProblem();
    }
};

// The cast to NotingBehavior is asked again only when the behavior's address or type has
// changed since the stream last asked.
inline InPlaceAnswer InPlaceAnswerFor(VarnelBehavior& behavior, InPlaceCache& cache) {
    const std::type_info& type = typeid(behavior);
    if (type == typeid(VarnelBehavior)) return {true, nullptr, &behavior};
    if (&behavior != cache.behavior || &type != cache.type) {
        cache.behavior = &behavior;
        cache.type = &type;
        cache.noting = dynamic_cast<NotingBehavior*>(&behavior);
    }
    if (cache.noting != nullptr && IsBuiltInBehavior(cache.noting->Inner()))
        return {true, cache.noting, &cache.noting->Inner()};
    return {};
}

// What the built-in behavior `builtIn` inserts for a CharacterNotInRepertoire into `output`:
// its external substitute up to the terminating zero when it has one, else the encoding's
// substitute byte. Read afresh for each input range, as the behavior's settings may change
// between them.
class EncodingSubstitute {
  public:
    // None: for a stream that does not answer in place.
    EncodingSubstitute() : text_(nullptr) {}
    EncodingSubstitute(const VarnelBehavior& builtIn, const ExternalEncoding& output)
        : text_(reinterpret_cast<const unsigned char*>(StoredExternalSubstitute(builtIn))) {
        if (text_ != nullptr) {
            size_ = std::strlen(reinterpret_cast<const char*>(text_));
            return;
        }
        byte_ = output.SubstituteChar();
        size_ = 1;
    }

    const unsigned char* Begin() const { return text_ != nullptr ? text_ : &byte_; }
    const unsigned char* End() const { return Begin() + size_; }

  private:
    const unsigned char* text_;
    std::size_t size_ = 0;
    unsigned char byte_ = 0;
};

}  // namespace detail
}  // namespace varnel

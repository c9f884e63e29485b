// Push stream of 8-bit units.
//
// The producer hands the sink one range after another; the sink stores or forwards each at
// once, with one virtual call per range. Subclasses implement PutBuffer and Flush.
#pragma once

#include <cstdarg>
#include <cstdint>

#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>
#include <varnel/streams/char_source.h>

namespace varnel {

class CharSink : public VarnelPlaceable, public virtual VarnelActor {
  public:
    // As with the sources, the behavior is also set in the body so that subclasses forwarding
    // an actor here get its behavior although VarnelActor is a virtual base.
    explicit CharSink(const VarnelActor& actor) { VarnelActor::SetBehavior(actor.GetBehavior()); }
    explicit CharSink(const VarnelActor* actor = nullptr) {
        if (actor != nullptr) VarnelActor::SetBehavior(actor->GetBehavior());
    }
    CharSink(const CharSink& other) : VarnelActor(other), VarnelPlaceable(other) {
        VarnelActor::SetBehavior(other.GetBehavior());
    }
    CharSink& operator=(const CharSink& other) {
        VarnelActor::operator=(other);
        return *this;
    }
    ~CharSink() override = default;

    // A null `end` ends the range at the first zero unit after `begin` (not put).
    void Put(const unsigned char* begin, const unsigned char* end = nullptr);
    void Put(const char* begin, const char* end = nullptr);
    // Drains `source` to its end, one range at a time. Nothing is flushed.
    void Put(CharSource& source);

    // Formatted output in the manner of C's printf: `%s` takes a zero-terminated 8-bit string,
    // `%c` an int whose low 8 bits are the unit. Returns the number of units the complete
    // output has (whether or not the sink kept them all), or -1 if the format cannot be
    // carried out (see src/wide/format_engine.h); units put before the failure stay put.
    int32_t printf(const char* format, ...);
    int32_t vprintf(const char* format, va_list arguments);

    // Pushes held data on to the final destination.
    virtual void Flush() = 0;
    // How many more units the sink can take; -1 means no limit.
    virtual int32_t RemainingCapacity() const { return -1; }
    // Tells a bounded sink that the producer had to cut its output: nothing more is stored.
    virtual void MarkAsTruncated() {}
    // The producer has no more input: a converting sink writes now what its decoder or encoder
    // still owes (a sequence cut off by the end reported, a stateful encoding's return to its
    // initial state), where a behavior that refuses a problem can still throw to the caller;
    // left to the destructor, such an exception could only be swallowed. Later input starts
    // afresh. The base does nothing; proxy sinks finish the objects they own, in slot order.
    virtual void Finish() {}

  protected:
    virtual void PutBuffer(const unsigned char* begin, const unsigned char* end) = 0;
};

}  // namespace varnel

// Push stream of 16-bit units; the protocol is CharSink's, without MarkAsTruncated.
#pragma once

#include <cstdarg>
#include <cstdint>

#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>
#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>

namespace varnel {

class Char16Sink : public VarnelPlaceable, public virtual VarnelActor {
  public:
    explicit Char16Sink(const VarnelActor& actor) { VarnelActor::SetBehavior(actor.GetBehavior()); }
    explicit Char16Sink(const VarnelActor* actor = nullptr) {
        if (actor != nullptr) VarnelActor::SetBehavior(actor->GetBehavior());
    }
    Char16Sink(const Char16Sink& other) : VarnelActor(other), VarnelPlaceable(other) {
        VarnelActor::SetBehavior(other.GetBehavior());
    }
    Char16Sink& operator=(const Char16Sink& other) {
        VarnelActor::operator=(other);
        return *this;
    }
    ~Char16Sink() override = default;

    // A null `end` ends the range at the first zero unit after `begin` (not put).
    void Put(const ky_wchar* begin, const ky_wchar* end = nullptr);
    // Drains `source` to its end, one range at a time. Nothing is flushed.
    void Put(Char16Source& source);

    // Formatted output as CharSink::printf, from an 8-bit or a 16-bit format. The sink's width
    // decides the arguments: `%s` takes a zero-terminated string of 16-bit units, `%c` an int
    // whose low 16 bits are the unit. An 8-bit format's bytes become the units of the same
    // value (0xE9 gives U+00E9).
    int32_t printf(const char* format, ...);
    int32_t printf(const ky_wchar* format, ...);
    int32_t vprintf(const char* format, va_list arguments);
    int32_t vprintf(const ky_wchar* format, va_list arguments);

    virtual void Flush() = 0;
    // How many more units the sink can take; -1 means no limit.
    virtual int32_t RemainingCapacity() const { return -1; }
    // As CharSink::Finish.
    virtual void Finish() {}

  protected:
    virtual void PutBuffer(const ky_wchar* begin, const ky_wchar* end) = 0;
};

}  // namespace varnel

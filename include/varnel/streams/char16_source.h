// Pull stream of 16-bit units (UCS-2 text); the protocol is CharSource's.
//
// The consumer asks for a range with GetBuffer, reads what it wants, reports with DoneWith how
// far it got, and asks again. The range is the source's own memory: nothing is copied into
// the consumer's. Producers (subclasses) publish a range by setting `position` and `limit`
// in FillBuffer, which GetBuffer calls only once the published range is used up.
#pragma once

#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>
#include <varnel/foundation/types.h>

namespace varnel {

template <class Source, class Unit>
class BasicProxySource;

class Char16Source : public VarnelPlaceable, public virtual VarnelActor {
  public:
    ~Char16Source() override = default;

    // Sets [begin, end) to the unconsumed units, refilling first if they are used up.
    // Returns false at the end of the data and leaves begin and end unchanged.
    bool GetBuffer(const ky_wchar*& begin, const ky_wchar*& end) {
        if (position >= limit && !FillBuffer()) return false;
        begin = position;
        end = limit;
        return true;
    }

    // The units before `p` are consumed; the next GetBuffer resumes at `p` without a refill.
    // `p` must lie in the range last returned. A null `p` is ignored.
    void DoneWith(const ky_wchar* p) {
        if (p != nullptr) position = p;
    }

    // Forgets what this source has read, so that the next GetBuffer starts a new text: the
    // published range, a reported end of data and, in a converting source, the decoder's or
    // encoder's state and any pending inserted units. A source that reads another does not
    // reset that one unless it owns it: the caller points its own input at the next text. A
    // source over the caller's memory has nothing of its own to forget and keeps this default.
    virtual void Reset() {}

  protected:
    // A proxy republishes its upstream's range and tells it how far its own consumer got,
    // which needs the upstream's published range and FillBuffer.
    template <class Source, class Unit>
    friend class BasicProxySource;

    // The behavior is set in the constructor body as well as through the virtual base, so a
    // subclass that forwards an actor here gets its behavior without naming VarnelActor.
    Char16Source() = default;
    explicit Char16Source(const VarnelActor& actor) {
        VarnelActor::SetBehavior(actor.GetBehavior());
    }
    explicit Char16Source(const VarnelActor* actor) {
        if (actor != nullptr) VarnelActor::SetBehavior(actor->GetBehavior());
    }
    // A copy has the other's behavior and starts empty: it does not share the other's range.
    Char16Source(const Char16Source& other) : VarnelActor(other), VarnelPlaceable(other) {
        VarnelActor::SetBehavior(other.GetBehavior());
    }
    Char16Source& operator=(const Char16Source& other) {
        VarnelActor::operator=(other);
        position = other.position;
        limit = other.limit;
        return *this;
    }

    // Called only when the published range is used up. Publishes a new, non-empty range and
    // returns true, or returns false at the end of the data (and may be asked again later).
    virtual bool FillBuffer() = 0;

    // The published range: units from position up to limit are available and unconsumed.
    const ky_wchar* position = nullptr;
    const ky_wchar* limit = nullptr;
};

}  // namespace varnel

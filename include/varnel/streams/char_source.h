// Pull stream of 8-bit units.
//
// The consumer asks for a range with GetBuffer, reads what it wants, reports with DoneWith how
// far it got, and asks again. The range is the source's own memory: nothing is copied into
// the consumer's. Producers (subclasses) publish a range by setting `position` and `limit`
// in FillBuffer, which GetBuffer calls only once the published range is used up.
#pragma once

#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>

namespace varnel {

template <class Source, class Unit>
class BasicProxySource;

class CharSource : public VarnelPlaceable, public virtual VarnelActor {
  public:
    ~CharSource() override = default;

    // Sets [begin, end) to the unconsumed units, refilling first if they are used up.
    // Returns false at the end of the data and leaves begin and end unchanged.
    bool GetBuffer(const unsigned char*& begin, const unsigned char*& end) {
        if (position >= limit && !FillBuffer()) return false;
        begin = position;
        end = limit;
        return true;
    }
    bool GetBuffer(const char*& begin, const char*& end) {
        const unsigned char* b = nullptr;
        const unsigned char* e = nullptr;
        if (!GetBuffer(b, e)) return false;
        begin = reinterpret_cast<const char*>(b);
        end = reinterpret_cast<const char*>(e);
        return true;
    }

    // The units before `p` are consumed; the next GetBuffer resumes at `p` without a refill.
    // `p` must lie in the range last returned. A null `p` is ignored.
    void DoneWith(const unsigned char* p) {
        if (p != nullptr) position = p;
    }
    void DoneWith(const char* p) { DoneWith(reinterpret_cast<const unsigned char*>(p)); }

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
    CharSource() = default;
    explicit CharSource(const VarnelActor& actor) { VarnelActor::SetBehavior(actor.GetBehavior()); }
    explicit CharSource(const VarnelActor* actor) {
        if (actor != nullptr) VarnelActor::SetBehavior(actor->GetBehavior());
    }
    // A copy has the other's behavior and starts empty: it does not share the other's range.
    CharSource(const CharSource& other) : VarnelActor(other), VarnelPlaceable(other) {
        VarnelActor::SetBehavior(other.GetBehavior());
    }
    CharSource& operator=(const CharSource& other) {
        VarnelActor::operator=(other);
        position = other.position;
        limit = other.limit;
        return *this;
    }

    // Called only when the published range is used up. Publishes a new, non-empty range and
    // returns true, or returns false at the end of the data (and may be asked again later).
    virtual bool FillBuffer() = 0;

    // The published range: units from position up to limit are available and unconsumed.
    const unsigned char* position = nullptr;
    const unsigned char* limit = nullptr;
};

}  // namespace varnel

// The pass-through sink of one unit width: CharProxySink and Char16ProxySink are this template
// over CharSink and Char16Sink, so the rules written in proxy_sinks.h (forwarding without
// holding, the owned slots, the behavior handed on) are written once for both widths.
#pragma once

#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>
#include <varnel/streams/detail/owned_slots.h>

namespace varnel {

template <class Sink, class Unit>
class BasicProxySink : public Sink {
  public:
    BasicProxySink(const BasicProxySink&) = delete;
    BasicProxySink& operator=(const BasicProxySink&) = delete;

    void Flush() override;
    // Finishes the owned objects in slot order; the downstream sink only if it is owned.
    void Finish() override;

    // Replaces the downstream sink; a non-null one also hands its behavior to this proxy and
    // the objects it owns (through the virtual SetBehavior).
    void SetProxy(Sink* proxy);
    Sink* GetProxy() const { return proxy_; }

    void DeleteFirst(Sink* object) { owned_.RecordFirst(object); }
    void DeleteSecond(CharSink* object) { owned_.RecordSecond(object); }
    void DeleteSecond(Char16Sink* object) { owned_.RecordSecond16(object); }

    // Passes the behavior to the owned objects in slot order, then installs it here; returns
    // this proxy's previous behavior. The downstream sink is told only if it is owned.
    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    // The proxy's behavior is not adopted here (SetProxy does adopt it).
    explicit BasicProxySink(Sink* proxy) : proxy_(proxy) {}
    ~BasicProxySink() override;

    // A null `end` ends the range at the first zero unit.
    void PutBuffer(const Unit* begin, const Unit* end) override;

    // For subclasses whose owned objects live in memory of their own (a converter's arena):
    // deletes the owned objects now, in slot order, before that memory goes away.
    void DeleteOwned() { owned_.DeleteAll(); }

  private:
    Sink* proxy_;
    detail::OwnedSlots<Sink, CharSink, Char16Sink> owned_;
};

// Both widths are compiled into the library.
extern template class BasicProxySink<CharSink, unsigned char>;
extern template class BasicProxySink<Char16Sink, ky_wchar>;

}  // namespace varnel

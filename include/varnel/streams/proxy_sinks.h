// Pass-through sinks into another sink, the base of the encoding converter sinks.
//
// A proxy sink forwards each range to its downstream sink without holding or copying it. It
// owns exactly the objects recorded with DeleteFirst and DeleteSecond (the first object
// recorded in a slot wins) and deletes them, without flushing, in slot order: first, second,
// second 16-bit. The downstream sink is not owned unless it is also recorded. Without a
// downstream sink a proxy sink drops what it is given and reports no room (capacity 0).
//
// Proxy sinks are not copyable: a copy would give the owned objects two owners.
#pragma once

#include <cstdint>

#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>
#include <varnel/streams/detail/owned_slots.h>

namespace varnel {

class CharProxySink : public CharSink {
  public:
    // The proxy's behavior is not adopted here (SetProxy does adopt it).
    explicit CharProxySink(CharSink* proxy = nullptr);
    ~CharProxySink() override;

    CharProxySink(const CharProxySink&) = delete;
    CharProxySink& operator=(const CharProxySink&) = delete;

    void Flush() override;
    // The downstream sink's, or 0 without one.
    int32_t RemainingCapacity() const override;
    // MarkAsTruncated is the base's, which does nothing: it is not passed downstream.
    // Finishes the owned objects in slot order; the downstream sink only if it is owned.
    void Finish() override;

    // Replaces the downstream sink; a non-null one also hands its behavior to this proxy and
    // the objects it owns (through the virtual SetBehavior).
    void SetProxy(CharSink* proxy);
    CharSink* GetProxy() const { return proxy_; }

    void DeleteFirst(CharSink* object);
    void DeleteSecond(CharSink* object);
    void DeleteSecond(Char16Sink* object);

    // Passes the behavior to the owned objects in slot order, then installs it here; returns
    // this proxy's previous behavior. The downstream sink is told only if it is owned.
    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    // A null `end` ends the range at the first zero unit.
    void PutBuffer(const unsigned char* begin, const unsigned char* end) override;

    // For subclasses whose owned objects live in memory of their own (a converter's arena):
    // deletes the owned objects now, in slot order, before that memory goes away.
    void DeleteOwned() { owned_.DeleteAll(); }

  private:
    CharSink* proxy_;
    detail::OwnedSlots<CharSink, CharSink, Char16Sink> owned_;
};

class Char16ProxySink : public Char16Sink {
  public:
    explicit Char16ProxySink(Char16Sink* proxy = nullptr);
    ~Char16ProxySink() override;

    Char16ProxySink(const Char16ProxySink&) = delete;
    Char16ProxySink& operator=(const Char16ProxySink&) = delete;

    void Flush() override;
    // Not forwarded: -1 (no limit) whatever the downstream sink can take, or 0 without one.
    int32_t RemainingCapacity() const override;
    void Finish() override;

    void SetProxy(Char16Sink* proxy);
    Char16Sink* GetProxy() const { return proxy_; }

    void DeleteFirst(Char16Sink* object);
    void DeleteSecond(CharSink* object);
    void DeleteSecond(Char16Sink* object);

    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    void PutBuffer(const ky_wchar* begin, const ky_wchar* end) override;
    void DeleteOwned() { owned_.DeleteAll(); }

  private:
    Char16Sink* proxy_;
    detail::OwnedSlots<Char16Sink, CharSink, Char16Sink> owned_;
};

}  // namespace varnel

// Pass-through sources over another source, the base of every converter and transform chain.
//
// A proxy republishes its upstream's own ranges without copying. The upstream's position is
// brought up to date only when the proxy refills: then the point the proxy's consumer reached
// is handed back to the upstream, which keeps the units from there on.
//
// It owns exactly the objects recorded with DeleteFirst and DeleteSecond (one per slot; the
// first object recorded in a slot wins) and deletes them in its destructor in slot order:
// first, second, second 16-bit. The upstream itself is not owned unless it is also recorded.
//
// End of data is sticky: once the upstream has reported it, the proxy reports it for good,
// even after SetProxy. Without an upstream the proxy reports end of data (not sticky).
//
// Proxies are not copyable: a copy would give the owned objects two owners.
#pragma once

#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>
#include <varnel/streams/detail/owned_slots.h>

namespace varnel {

class CharProxySource : public virtual CharSource {
  public:
    // The proxy's behavior is not adopted here (SetProxy does adopt it).
    explicit CharProxySource(CharSource* proxy = nullptr);
    ~CharProxySource() override;

    CharProxySource(const CharProxySource&) = delete;
    CharProxySource& operator=(const CharProxySource&) = delete;

    // Replaces the upstream; a non-null one also hands its behavior to this proxy and the
    // objects it owns (through the virtual SetBehavior). End of data stays sticky.
    void SetProxy(CharSource* proxy);
    CharSource* GetProxy() const { return proxy_; }

    void DeleteFirst(CharSource* object);
    void DeleteSecond(CharSource* object);
    void DeleteSecond(Char16Source* object);

    // Passes the behavior to the owned objects in slot order, then installs it here; returns
    // this proxy's previous behavior. The upstream is told only if it is owned.
    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    bool FillBuffer() override;

    // For subclasses whose owned objects live in memory of their own (a converter's arena):
    // deletes the owned objects now, in slot order, before that memory goes away.
    void DeleteOwned() { owned_.DeleteAll(); }

  private:
    // The point the consumer reached goes back to the upstream only if it lies in the range
    // last republished from that same upstream: a range of a replaced upstream, or one a
    // subclass published itself, never leaks into the current upstream.
    void ReturnConsumedPoint();

    CharSource* proxy_;
    bool exhausted_ = false;
    CharSource* origin_ = nullptr;
    const unsigned char* originBegin_ = nullptr;
    const unsigned char* originLimit_ = nullptr;
    detail::OwnedSlots<CharSource, CharSource, Char16Source> owned_;
};

class Char16ProxySource : public virtual Char16Source {
  public:
    explicit Char16ProxySource(Char16Source* proxy = nullptr);
    ~Char16ProxySource() override;

    Char16ProxySource(const Char16ProxySource&) = delete;
    Char16ProxySource& operator=(const Char16ProxySource&) = delete;

    void SetProxy(Char16Source* proxy);
    Char16Source* GetProxy() const { return proxy_; }

    void DeleteFirst(Char16Source* object);
    void DeleteSecond(CharSource* object);
    void DeleteSecond(Char16Source* object);

    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    bool FillBuffer() override;
    void DeleteOwned() { owned_.DeleteAll(); }

  private:
    void ReturnConsumedPoint();

    Char16Source* proxy_;
    bool exhausted_ = false;
    Char16Source* origin_ = nullptr;
    const ky_wchar* originBegin_ = nullptr;
    const ky_wchar* originLimit_ = nullptr;
    detail::OwnedSlots<Char16Source, CharSource, Char16Source> owned_;
};

}  // namespace varnel

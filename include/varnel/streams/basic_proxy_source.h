// The pass-through source of one unit width: CharProxySource and Char16ProxySource are this
// template over CharSource and Char16Source, so the rules written in proxy_sources.h (handing the
// consumed point back, sticky end of data, the owned slots) are written once for both widths.
#pragma once

#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>
#include <varnel/streams/detail/owned_slots.h>

namespace varnel {

template <class Source, class Unit>
class BasicProxySource : public virtual Source {
  public:
    BasicProxySource(const BasicProxySource&) = delete;
    BasicProxySource& operator=(const BasicProxySource&) = delete;

    // Replaces the upstream; a non-null one also hands its behavior to this proxy and the
    // objects it owns (through the virtual SetBehavior). End of data stays sticky.
    void SetProxy(Source* proxy);
    Source* GetProxy() const { return proxy_; }

    void DeleteFirst(Source* object) { owned_.RecordFirst(object); }
    void DeleteSecond(CharSource* object) { owned_.RecordSecond(object); }
    void DeleteSecond(Char16Source* object) { owned_.RecordSecond16(object); }

    // Passes the behavior to the owned objects in slot order, then installs it here; returns
    // this proxy's previous behavior. The upstream is told only if it is owned.
    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

    // Resets the owned objects and forgets the published range and a reported end of data.
    // An upstream that is not owned (the caller's input) is left as it stands.
    void Reset() override;

  protected:
    // The proxy's behavior is not adopted here (SetProxy does adopt it).
    explicit BasicProxySource(Source* proxy) : proxy_(proxy) {}
    ~BasicProxySource() override;

    bool FillBuffer() override;

    // For subclasses whose owned objects live in memory of their own (a converter's arena):
    // deletes the owned objects now, in slot order, before that memory goes away.
    void DeleteOwned() { owned_.DeleteAll(); }

  private:
    // The point the consumer reached goes back to the upstream only if it lies in the range
    // last republished from that same upstream: a range of a replaced upstream, or one a
    // subclass published itself, never leaks into the current upstream.
    void ReturnConsumedPoint();

    Source* proxy_;
    bool exhausted_ = false;
    Source* origin_ = nullptr;
    const Unit* originBegin_ = nullptr;
    const Unit* originLimit_ = nullptr;
    detail::OwnedSlots<Source, CharSource, Char16Source> owned_;
};

// Both widths are compiled into the library.
extern template class BasicProxySource<CharSource, unsigned char>;
extern template class BasicProxySource<Char16Source, ky_wchar>;

}  // namespace varnel

/*
 * Forwards units to another sink that can be exchanged while in use. Taking on a proxy also takes
 * on its behavior, and a behavior set here is handed to the owned objects too. Flush goes to the
 * proxy, whereas Finish goes to the owned objects.
 */
#include <varnel/streams/proxy_sinks.h>

#include "streams/zero_terminated.h"

namespace varnel {

template <class Sink, class Unit>
BasicProxySink<Sink, Unit>::~BasicProxySink() = default;

template <class Sink, class Unit>
void BasicProxySink<Sink, Unit>::Flush() {
    if (proxy_ != nullptr) proxy_->Flush();
}

template <class Sink, class Unit>
void BasicProxySink<Sink, Unit>::Finish() {
    owned_.FinishAll();
}

template <class Sink, class Unit>
void BasicProxySink<Sink, Unit>::SetProxy(Sink* proxy) {
    proxy_ = proxy;
    // A null proxy leaves the current behavior in place.
    if (proxy != nullptr) SetBehavior(proxy->GetBehavior());
}

template <class Sink, class Unit>
VarnelBehavior* BasicProxySink<Sink, Unit>::SetBehavior(VarnelBehavior* behavior) {
    owned_.SetBehavior(behavior);
    return VarnelActor::SetBehavior(behavior);
}

template <class Sink, class Unit>
void BasicProxySink<Sink, Unit>::PutBuffer(const Unit* begin, const Unit* end) {
    // Without a proxy the units are discarded.
    if (proxy_ == nullptr || begin == nullptr) return;
    proxy_->Put(begin, detail::RangeEnd(begin, end));
}

// The member templates are defined in this file, so other files link against these two
// instantiations; another unit type would need its own line.
template class BasicProxySink<CharSink, unsigned char>;
template class BasicProxySink<Char16Sink, ky_wchar>;

CharProxySink::CharProxySink(CharSink* proxy) : BasicProxySink(proxy) {}

CharProxySink::~CharProxySink() = default;

int32_t CharProxySink::RemainingCapacity() const {
    // Without a proxy the answer is 0, which matches PutBuffer accepting nothing.
    return GetProxy() != nullptr ? GetProxy()->RemainingCapacity() : 0;
}

Char16ProxySink::Char16ProxySink(Char16Sink* proxy) : BasicProxySink(proxy) {}

Char16ProxySink::~Char16ProxySink() = default;

// The 16-bit protocol does not pass the downstream capacity on: producers of 16-bit text
// never budget by it.
int32_t Char16ProxySink::RemainingCapacity() const {
    return GetProxy() != nullptr ? -1 : 0;
}

}  // namespace varnel

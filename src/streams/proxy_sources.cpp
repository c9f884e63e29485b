/*
 * Reads through another source by borrowing its current range instead of copying it. FillBuffer
 * tells the proxy how far reading got, refills it if it is used up, and then publishes the proxy's
 * range as its own. The origin fields remember which source lent the range and its bounds, so that
 * a position goes back only to its lender.
 */
#include <varnel/streams/proxy_sources.h>

#include <functional>

namespace varnel {
namespace {

// std::less_equal orders pointers even when p lies in another array, where the built-in operators
// promise nothing. Both bounds count as inside, because a fully read range leaves the position at
// its end.
template <class Unit>
bool Within(const Unit* p, const Unit* begin, const Unit* end) {
    return std::less_equal<const Unit*>()(begin, p) && std::less_equal<const Unit*>()(p, end);
}

}  // namespace

template <class Source, class Unit>
BasicProxySource<Source, Unit>::~BasicProxySource() = default;

template <class Source, class Unit>
void BasicProxySource<Source, Unit>::SetProxy(Source* proxy) {
    proxy_ = proxy;
    if (proxy != nullptr) SetBehavior(proxy->GetBehavior());
}

template <class Source, class Unit>
VarnelBehavior* BasicProxySource<Source, Unit>::SetBehavior(VarnelBehavior* behavior) {
    owned_.SetBehavior(behavior);
    return VarnelActor::SetBehavior(behavior);
}

template <class Source, class Unit>
void BasicProxySource<Source, Unit>::Reset() {
    owned_.ResetAll();
    // Lets FillBuffer ask the proxy again. The borrowed range is then forgotten without handing
    // its consumed point back.
    exhausted_ = false;
    origin_ = nullptr;
    originBegin_ = originLimit_ = nullptr;
    this->position = this->limit = nullptr;
}

template <class Source, class Unit>
void BasicProxySource<Source, Unit>::ReturnConsumedPoint() {
    // After a change of proxy the range still belongs to the former source, and its position must
    // not be written into the new one.
    if (this->position == nullptr || origin_ != proxy_) return;
    if (!Within(this->position, originBegin_, originLimit_)) return;
    proxy_->position = this->position;
}

template <class Source, class Unit>
bool BasicProxySource<Source, Unit>::FillBuffer() {
    if (proxy_ == nullptr || exhausted_) return false;
    // Has to come before the test below: the proxy's position still stands where the range was
    // lent, so units read here would otherwise be delivered twice.
    ReturnConsumedPoint();
    if (proxy_->position >= proxy_->limit && !proxy_->FillBuffer()) {
        // Later calls return false at once, without asking the proxy, until the mark is cleared.
        exhausted_ = true;
        return false;
    }
    origin_ = proxy_;
    originBegin_ = this->position = proxy_->position;
    originLimit_ = this->limit = proxy_->limit;
    return this->position < this->limit;
}

template class BasicProxySource<CharSource, unsigned char>;
template class BasicProxySource<Char16Source, ky_wchar>;

CharProxySource::CharProxySource(CharSource* proxy) : BasicProxySource(proxy) {}
CharProxySource::~CharProxySource() = default;
bool CharProxySource::FillBuffer() {
    return BasicProxySource::FillBuffer();
}

Char16ProxySource::Char16ProxySource(Char16Source* proxy) : BasicProxySource(proxy) {}
Char16ProxySource::~Char16ProxySource() = default;
bool Char16ProxySource::FillBuffer() {
    return BasicProxySource::FillBuffer();
}

}  // namespace varnel

#include <varnel/streams/proxy_sources.h>

#include <functional>

namespace varnel {
namespace detail {
namespace {

template <class Unit>
bool Within(const Unit* p, const Unit* begin, const Unit* end) {
    return std::less_equal<const Unit*>()(begin, p) && std::less_equal<const Unit*>()(p, end);
}

}  // namespace

template <class Source, class Unit>
void ProxySource<Source, Unit>::SetProxy(Source* proxy) {
    proxy_ = proxy;
    if (proxy != nullptr) SetBehavior(proxy->GetBehavior());
}

template <class Source, class Unit>
VarnelBehavior* ProxySource<Source, Unit>::SetBehavior(VarnelBehavior* behavior) {
    owned_.SetBehavior(behavior);
    return VarnelActor::SetBehavior(behavior);
}

template <class Source, class Unit>
void ProxySource<Source, Unit>::ReturnConsumedPoint() {
    if (this->position_ == nullptr || origin_ != proxy_) return;
    if (!Within(this->position_, originBegin_, originLimit_)) return;
    proxy_->position_ = this->position_;
}

template <class Source, class Unit>
bool ProxySource<Source, Unit>::FillBuffer() {
    if (proxy_ == nullptr || exhausted_) return false;
    ReturnConsumedPoint();
    if (proxy_->position_ >= proxy_->limit_ && !proxy_->FillBuffer()) {
        exhausted_ = true;
        return false;
    }
    origin_ = proxy_;
    originBegin_ = this->position_ = proxy_->position_;
    originLimit_ = this->limit_ = proxy_->limit_;
    return this->position_ < this->limit_;
}

template class ProxySource<CharSource, unsigned char>;
template class ProxySource<Char16Source, ky_wchar>;

}  // namespace detail

CharProxySource::CharProxySource(CharSource* proxy) : ProxySource(proxy) {}
CharProxySource::~CharProxySource() = default;

Char16ProxySource::Char16ProxySource(Char16Source* proxy) : ProxySource(proxy) {}
Char16ProxySource::~Char16ProxySource() = default;

}  // namespace varnel

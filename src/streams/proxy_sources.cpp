#include <varnel/streams/proxy_sources.h>

#include <functional>

namespace varnel {
namespace {

template <class Unit>
bool Within(const Unit* p, const Unit* begin, const Unit* end) {
    return std::less_equal<const Unit*>()(begin, p) && std::less_equal<const Unit*>()(p, end);
}

}  // namespace

CharProxySource::CharProxySource(CharSource* proxy) : proxy_(proxy) {}

CharProxySource::~CharProxySource() = default;

void CharProxySource::SetProxy(CharSource* proxy) {
    proxy_ = proxy;
    if (proxy != nullptr) SetBehavior(proxy->GetBehavior());
}

void CharProxySource::DeleteFirst(CharSource* object) {
    owned_.RecordFirst(object);
}
void CharProxySource::DeleteSecond(CharSource* object) {
    owned_.RecordSecond(object);
}
void CharProxySource::DeleteSecond(Char16Source* object) {
    owned_.RecordSecond16(object);
}

VarnelBehavior* CharProxySource::SetBehavior(VarnelBehavior* behavior) {
    owned_.SetBehavior(behavior);
    return VarnelActor::SetBehavior(behavior);
}

void CharProxySource::ReturnConsumedPoint() {
    if (position == nullptr || origin_ != proxy_) return;
    if (!Within(position, originBegin_, originLimit_)) return;
    proxy_->position = position;
}

bool CharProxySource::FillBuffer() {
    if (proxy_ == nullptr || exhausted_) return false;
    ReturnConsumedPoint();
    if (proxy_->position >= proxy_->limit && !proxy_->FillBuffer()) {
        exhausted_ = true;
        return false;
    }
    origin_ = proxy_;
    originBegin_ = position = proxy_->position;
    originLimit_ = limit = proxy_->limit;
    return position < limit;
}

Char16ProxySource::Char16ProxySource(Char16Source* proxy) : proxy_(proxy) {}

Char16ProxySource::~Char16ProxySource() = default;

void Char16ProxySource::SetProxy(Char16Source* proxy) {
    proxy_ = proxy;
    if (proxy != nullptr) SetBehavior(proxy->GetBehavior());
}

void Char16ProxySource::DeleteFirst(Char16Source* object) {
    owned_.RecordFirst(object);
}
void Char16ProxySource::DeleteSecond(CharSource* object) {
    owned_.RecordSecond(object);
}
void Char16ProxySource::DeleteSecond(Char16Source* object) {
    owned_.RecordSecond16(object);
}

VarnelBehavior* Char16ProxySource::SetBehavior(VarnelBehavior* behavior) {
    owned_.SetBehavior(behavior);
    return VarnelActor::SetBehavior(behavior);
}

void Char16ProxySource::ReturnConsumedPoint() {
    if (position == nullptr || origin_ != proxy_) return;
    if (!Within(position, originBegin_, originLimit_)) return;
    proxy_->position = position;
}

bool Char16ProxySource::FillBuffer() {
    if (proxy_ == nullptr || exhausted_) return false;
    ReturnConsumedPoint();
    if (proxy_->position >= proxy_->limit && !proxy_->FillBuffer()) {
        exhausted_ = true;
        return false;
    }
    origin_ = proxy_;
    originBegin_ = position = proxy_->position;
    originLimit_ = limit = proxy_->limit;
    return position < limit;
}

}  // namespace varnel

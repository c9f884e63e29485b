#include <varnel/streams/proxy_sinks.h>

#include "streams/zero_terminated.h"

namespace varnel {

CharProxySink::CharProxySink(CharSink* proxy) : proxy_(proxy) {}

CharProxySink::~CharProxySink() = default;

void CharProxySink::Flush() {
    if (proxy_ != nullptr) proxy_->Flush();
}

void CharProxySink::Finish() {
    owned_.FinishAll();
}

int32_t CharProxySink::RemainingCapacity() const {
    return proxy_ != nullptr ? proxy_->RemainingCapacity() : 0;
}

void CharProxySink::SetProxy(CharSink* proxy) {
    proxy_ = proxy;
    if (proxy != nullptr) SetBehavior(proxy->GetBehavior());
}

void CharProxySink::DeleteFirst(CharSink* object) {
    owned_.RecordFirst(object);
}
void CharProxySink::DeleteSecond(CharSink* object) {
    owned_.RecordSecond(object);
}
void CharProxySink::DeleteSecond(Char16Sink* object) {
    owned_.RecordSecond16(object);
}

VarnelBehavior* CharProxySink::SetBehavior(VarnelBehavior* behavior) {
    owned_.SetBehavior(behavior);
    return VarnelActor::SetBehavior(behavior);
}

void CharProxySink::PutBuffer(const unsigned char* begin, const unsigned char* end) {
    if (proxy_ == nullptr || begin == nullptr) return;
    proxy_->Put(begin, detail::RangeEnd(begin, end));
}

Char16ProxySink::Char16ProxySink(Char16Sink* proxy) : proxy_(proxy) {}

Char16ProxySink::~Char16ProxySink() = default;

void Char16ProxySink::Flush() {
    if (proxy_ != nullptr) proxy_->Flush();
}

void Char16ProxySink::Finish() {
    owned_.FinishAll();
}

// The 16-bit protocol does not pass the downstream capacity on: producers of 16-bit text
// never budget by it.
int32_t Char16ProxySink::RemainingCapacity() const {
    return proxy_ != nullptr ? -1 : 0;
}

void Char16ProxySink::SetProxy(Char16Sink* proxy) {
    proxy_ = proxy;
    if (proxy != nullptr) SetBehavior(proxy->GetBehavior());
}

void Char16ProxySink::DeleteFirst(Char16Sink* object) {
    owned_.RecordFirst(object);
}
void Char16ProxySink::DeleteSecond(CharSink* object) {
    owned_.RecordSecond(object);
}
void Char16ProxySink::DeleteSecond(Char16Sink* object) {
    owned_.RecordSecond16(object);
}

VarnelBehavior* Char16ProxySink::SetBehavior(VarnelBehavior* behavior) {
    owned_.SetBehavior(behavior);
    return VarnelActor::SetBehavior(behavior);
}

void Char16ProxySink::PutBuffer(const ky_wchar* begin, const ky_wchar* end) {
    if (proxy_ == nullptr || begin == nullptr) return;
    proxy_->Put(begin, detail::RangeEnd(begin, end));
}

}  // namespace varnel

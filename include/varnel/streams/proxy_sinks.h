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

#include <varnel/streams/basic_proxy_sink.h>

namespace varnel {

class CharProxySink : public BasicProxySink<CharSink, unsigned char> {
  public:
    explicit CharProxySink(CharSink* proxy = nullptr);
    ~CharProxySink() override;

    // The downstream sink's, or 0 without one.
    int32_t RemainingCapacity() const override;
    // MarkAsTruncated is the base's, which does nothing: it is not passed downstream.
};

class Char16ProxySink : public BasicProxySink<Char16Sink, ky_wchar> {
  public:
    explicit Char16ProxySink(Char16Sink* proxy = nullptr);
    ~Char16ProxySink() override;

    // Not forwarded: -1 (no limit) whatever the downstream sink can take, or 0 without one.
    int32_t RemainingCapacity() const override;
};

}  // namespace varnel

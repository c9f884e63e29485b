// Sinks into a fixed buffer that the caller lends, cut when it is full.
//
// The capacity counts every unit, the terminating zero included. While there is room after
// the content, the unit after it is zero, so the content reads as a zero-terminated string; a
// buffer filled exactly holds `capacity` units of content and no terminator. A range that does
// not fit is cut to the room left and the sink becomes truncated: from then on every range is
// discarded whole. A range that fits exactly does not truncate; the next non-empty one does.
#pragma once

#include <cstdint>

#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>

namespace varnel {

// Not final: MarkAsTruncated is virtual, so a subclass can learn when a converter sink in front
// of it stops because a whole character no longer fits.
class BufferCharSink : public CharSink {
  public:
    // A negative capacity, or a null buffer, is taken as capacity 0: nothing is ever written.
    BufferCharSink(unsigned char* buffer, int32_t capacity);
    BufferCharSink(char* buffer, int32_t capacity);
    // Copies write into the same buffer, each from the same fill point on with its own.
    BufferCharSink(const BufferCharSink&) = default;
    BufferCharSink& operator=(const BufferCharSink&) = default;

    void Flush() override {}
    // Units that can still be stored: 0 once the sink is truncated.
    int32_t RemainingCapacity() const override;
    void MarkAsTruncated() override { truncated_ = true; }
    bool IsTruncated() const { return truncated_; }

    const char* data() const { return reinterpret_cast<const char*>(start_); }
    const unsigned char* unsigned_data() const { return start_; }
    // Rewrites the terminator (if there is room for one) in case the caller overwrote it.
    const char* c_str() const { return reinterpret_cast<const char*>(unsigned_c_str()); }
    const unsigned char* unsigned_c_str() const;
    int32_t size() const { return static_cast<int32_t>(fill_ - start_); }

  protected:
    void PutBuffer(const unsigned char* begin, const unsigned char* end) override;

  private:
    unsigned char* start_;
    unsigned char* fill_;
    unsigned char* stop_;
    bool truncated_ = false;
};

class BufferChar16Sink final : public Char16Sink {
  public:
    BufferChar16Sink(ky_wchar* buffer, int32_t capacity);
    BufferChar16Sink(const BufferChar16Sink&) = default;
    BufferChar16Sink& operator=(const BufferChar16Sink&) = default;

    void Flush() override {}
    int32_t RemainingCapacity() const override;
    // Not virtual: the 16-bit sink protocol has no truncation mark.
    void MarkAsTruncated() { truncated_ = true; }
    bool IsTruncated() const { return truncated_; }

    const ky_wchar* data() const { return start_; }
    const ky_wchar* c_str() const;
    int32_t size() const { return static_cast<int32_t>(fill_ - start_); }

  protected:
    void PutBuffer(const ky_wchar* begin, const ky_wchar* end) override;

  private:
    ky_wchar* start_;
    ky_wchar* fill_;
    ky_wchar* stop_;
    bool truncated_ = false;
};

}  // namespace varnel

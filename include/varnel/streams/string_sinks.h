// Sinks that append to a string of their own, which grows without limit.
#pragma once

#include <cstdint>

#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>
#include <varnel/strings/ky_string.h>
#include <varnel/strings/ky_wstring.h>

namespace varnel {

class StringCharSink final : public CharSink {
  public:
    StringCharSink() = default;
    // A copy has the same text, sharing its representation until one of them is written to.
    StringCharSink(const StringCharSink&) = default;
    StringCharSink& operator=(const StringCharSink&) = default;

    void Flush() override {}

    const ky_string& str() const { return text_; }
    // Zero-terminated.
    const char* c_str() const { return text_.c_str(); }
    const unsigned char* unsigned_c_str() const {
        return reinterpret_cast<const unsigned char*>(c_str());
    }
    // Not necessarily zero-terminated.
    const char* data() const { return text_.data(); }
    const unsigned char* unsigned_data() const {
        return reinterpret_cast<const unsigned char*>(data());
    }
    int32_t size() const { return static_cast<int32_t>(text_.size()); }

  protected:
    void PutBuffer(const unsigned char* begin, const unsigned char* end) override;

  private:
    ky_string text_;
};

class StringChar16Sink final : public Char16Sink {
  public:
    StringChar16Sink() = default;
    StringChar16Sink(const StringChar16Sink&) = default;
    StringChar16Sink& operator=(const StringChar16Sink&) = default;

    void Flush() override {}

    const ky_wstring& str() const { return text_; }
    const ky_wchar* c_str() const { return text_.c_str(); }
    const ky_wchar* data() const { return text_.data(); }
    int32_t size() const { return static_cast<int32_t>(text_.size()); }

  protected:
    void PutBuffer(const ky_wchar* begin, const ky_wchar* end) override;

  private:
    ky_wstring text_;
};

}  // namespace varnel

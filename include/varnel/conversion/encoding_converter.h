// The public converters: a source or sink that converts between any two encodings, made of
// at most two stages built by the encodings' factories. Every conversion goes through
// Unicode 2.0, so bytes of one encoding become bytes of another by a decoding stage feeding an
// encoding stage.
//
// A converter places its stages with a LinearAllocator over a 1024-byte arena inside itself:
// the small objects (decoders, encoders, transcoders, proxies) live there with no heap
// traffic, while anything the arena cannot hold comes from the heap. The proxy base owns the
// stages and deletes the later one (the one the converter reads from or writes into) first.
//
// Every stage starts with the default behavior in force when the converter is built, and the
// converter takes over the behavior of the stream it reads from or writes into. SetBehavior on
// the converter reaches every stage and their decoders and encoders.
//
// A source converter converts the next text without being rebuilt: point its input at the text
// and call Reset(), which returns every stage, decoder and encoder to its initial state and
// forgets the end of data, pending inserted units and anything a throwing handler left. Sink
// converters start afresh after Finish().
//
// Converters are not copyable: a copy would share, and delete again, stages placed in the
// other converter's arena.
#pragma once

#include <cstddef>

#include <varnel/foundation/allocator.h>
#include <varnel/foundation/exceptions.h>
#include <varnel/streams/proxy_sinks.h>
#include <varnel/streams/proxy_sources.h>
#include <varnel/strings/ky_string.h>

namespace varnel {

class EncodingReporter;
class ExternalEncoding;
class InternalEncoding;
class TextEncoding;

// Thrown when the output encoding cannot encode (the auto-detect encodings).
class InvalidOutputEncoding final : public VarnelException {
  public:
    // The message is "Invalid output encoding: " followed by the encoding's name.
    explicit InvalidOutputEncoding(const ExternalEncoding& encoding);
    InvalidOutputEncoding(const InvalidOutputEncoding&) = default;
    InvalidOutputEncoding& operator=(const InvalidOutputEncoding&) = default;
    ~InvalidOutputEncoding() override;

    const char* what() const override;
    const ExternalEncoding& GetEncoding() const { return *encoding_; }

  private:
    const ExternalEncoding* encoding_;
    ky_string message_;
};

namespace detail {

// The arena and the allocator over it that every converter holds.
class ConverterArena final {
  public:
    static constexpr uint32_t kBytes = 1024;

    ConverterArena() : allocator_(bytes_, kBytes) {}
    ConverterArena(const ConverterArena&) = delete;
    ConverterArena& operator=(const ConverterArena&) = delete;

    VarnelAllocator& Allocator() { return allocator_; }

  private:
    alignas(std::max_align_t) unsigned char bytes_[kBytes];
    LinearAllocator allocator_;
};

}  // namespace detail

// A byte source: reads bytes of `from` (or 16-bit units of an internal encoding) and delivers
// bytes of `to`.
class ExternalEncodingConverter final : public CharProxySource {
  public:
    // Between equal encodings no stage is made: the input passes through untouched, illegal
    // bytes included. Throws InvalidOutputEncoding when `to` cannot encode.
    ExternalEncodingConverter(CharSource& input, const ExternalEncoding& from,
                              const ExternalEncoding& to);
    ExternalEncodingConverter(Char16Source& input, const InternalEncoding& from,
                              const ExternalEncoding& to);
    ~ExternalEncodingConverter() override;

    ExternalEncodingConverter(const ExternalEncodingConverter&) = delete;
    ExternalEncodingConverter& operator=(const ExternalEncodingConverter&) = delete;

    // The encoding being read: `from`, or, for an auto-detect encoding, the one it chose.
    const TextEncoding& ActualInputEncoding() const;

  private:
    detail::ConverterArena arena_;
    // The encoding named as the input, when there is no decoding stage to ask (equal
    // encodings, an internal input encoding, nothing to read).
    const TextEncoding* inputEncoding_ = nullptr;
    // The decoding stage, which knows what an auto-detect encoding chose.
    EncodingReporter* reporter_ = nullptr;
};

// A 16-bit source: reads bytes of an external encoding (or units of an internal encoding) and
// delivers units of the internal encoding `to`.
class InternalEncodingConverter final : public Char16ProxySource {
  public:
    InternalEncodingConverter(CharSource& input, const ExternalEncoding& from,
                              const InternalEncoding& to);
    // From Unicode 2.0 to Unicode 2.0 the input passes through.
    InternalEncodingConverter(Char16Source& input, const InternalEncoding& from,
                              const InternalEncoding& to);
    ~InternalEncodingConverter() override;

    InternalEncodingConverter(const InternalEncodingConverter&) = delete;
    InternalEncodingConverter& operator=(const InternalEncodingConverter&) = delete;

  private:
    detail::ConverterArena arena_;
};

// A byte sink: takes bytes of `from` and writes 16-bit units of an internal encoding, or bytes
// of another external encoding, into `output`. Equal encodings are decoded and encoded again.
// Finish() finishes both stages into `output`, front stage first, and lets what the behavior
// throws about the end of the input out; deleting the sink does the same, but must swallow it.
class ExternalEncodingConverterSink final : public CharProxySink {
  public:
    ExternalEncodingConverterSink(const ExternalEncoding& from, const InternalEncoding& to,
                                  Char16Sink& output);
    // Throws InvalidOutputEncoding when `to` cannot encode.
    ExternalEncodingConverterSink(const ExternalEncoding& from, const ExternalEncoding& to,
                                  CharSink& output);
    ~ExternalEncodingConverterSink() override;

    ExternalEncodingConverterSink(const ExternalEncodingConverterSink&) = delete;
    ExternalEncodingConverterSink& operator=(const ExternalEncodingConverterSink&) = delete;

  private:
    detail::ConverterArena arena_;
};

// A 16-bit sink: takes units of the internal encoding `from` and writes units of another
// internal encoding, or bytes of an external encoding, into `output`.
class InternalEncodingConverterSink final : public Char16ProxySink {
  public:
    InternalEncodingConverterSink(const InternalEncoding& from, const InternalEncoding& to,
                                  Char16Sink& output);
    // Throws InvalidOutputEncoding when `to` cannot encode.
    InternalEncodingConverterSink(const InternalEncoding& from, const ExternalEncoding& to,
                                  CharSink& output);
    ~InternalEncodingConverterSink() override;

    InternalEncodingConverterSink(const InternalEncodingConverterSink&) = delete;
    InternalEncodingConverterSink& operator=(const InternalEncodingConverterSink&) = delete;

  private:
    detail::ConverterArena arena_;
};

}  // namespace varnel

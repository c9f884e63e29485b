#include <varnel/conversion/encoding_converter.h>

#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

#include <memory>
#include <type_traits>

namespace varnel {
namespace {

constexpr char kInvalidOutputPrefix[] = "Invalid output encoding: ";

bool IsUnicode20(const InternalEncoding& encoding) {
    return &encoding == &InternalEncoding::Unicode();
}

// A stream of a converter's chain, and whether the converter made it (and so owns it) or it is
// the caller's input passed through.
template <class Stream>
struct Stage {
    Stream* stream;
    bool made;
};

template <class Stream>
Stage<Stream> Made(Stream* stream) {
    return {stream, true};
}

template <class Stream>
Stage<Stream> PassedThrough(Stream* stream) {
    return {stream, false};
}

template <class Stream>
struct DeleteStage {
    void operator()(Stream* stream) const { delete stream; }
};

// What the output encoding builds: an external encoding that cannot encode (an auto-detect
// encoding) gives null, which no converter accepts.
template <class Stream>
Stream* Checked(Stream* stage, const ExternalEncoding& to) {
    if (stage == nullptr) throw InvalidOutputEncoding(to);
    return stage;
}
template <class Stream>
Stream* Checked(Stream* stage, const InternalEncoding&) {
    return stage;
}

// The stage that turns a source converter's input into Unicode 2.0: none when the input
// already is Unicode 2.0.
Stage<EncodingReporter> DecodedBy(const ExternalEncoding& from, CharSource& input,
                                  VarnelAllocator& allocator) {
    return Made(from.CreateDecodingSource(input, allocator));
}
Stage<Char16Source> DecodedBy(const InternalEncoding& from, Char16Source& input,
                              VarnelAllocator& allocator) {
    if (IsUnicode20(from)) return PassedThrough(&input);
    return Made(from.CreateDecodingSource(input, allocator));
}

// The stage that turns Unicode 2.0 into what a source converter delivers: none for Unicode 2.0.
Stage<CharSource> EncodedBy(const ExternalEncoding& to, Char16Source& decoded,
                            VarnelAllocator& allocator) {
    return Made(Checked(to.CreateEncodingSource(decoded, allocator), to));
}
Stage<Char16Source> EncodedBy(const InternalEncoding& to, Char16Source& decoded,
                              VarnelAllocator& allocator) {
    if (IsUnicode20(to)) return PassedThrough(&decoded);
    return Made(to.CreateEncodingSource(decoded, allocator));
}

// The one construction path of the four converters. `makeFirst` builds the stage made first
// (a source converter's stage over its input, a sink converter's stage into its output), or
// returns null when there is nothing to convert; `makeSecond` builds the stage over or into
// that one. The first stage goes to the converter's second owned slot, the second to its first
// owned slot and becomes the proxy, so the proxy deletes the stage it reads from or writes into
// first. Nothing is recorded until both are built: if making the second throws, the first is
// deleted here and the converter owns nothing. Returns the first stage.
template <class Converter, class MakeFirst, class MakeSecond>
auto ChainStages(Converter& converter, MakeFirst makeFirst, MakeSecond makeSecond) {
    const auto first = makeFirst();
    if (first.stream == nullptr) return first.stream;
    using FirstStream = std::remove_pointer_t<decltype(first.stream)>;
    std::unique_ptr<FirstStream, DeleteStage<FirstStream>> owned(first.made ? first.stream
                                                                            : nullptr);
    const auto second = makeSecond(*first.stream);
    converter.DeleteSecond(owned.release());
    if (second.made) converter.DeleteFirst(second.stream);
    converter.SetProxy(second.stream);
    return first.stream;
}

// Source converters: a stage over the input that delivers Unicode 2.0, and one over that.
template <class Converter, class Input, class From, class To>
auto ChainSources(Converter& converter, VarnelAllocator& allocator, Input& input, const From& from,
                  const To& to) {
    return ChainStages(
        converter, [&] { return DecodedBy(from, input, allocator); },
        [&](Char16Source& decoded) { return EncodedBy(to, decoded, allocator); });
}

// Sink converters always make both stages, the one into the output first: there is no
// shortcut for equal encodings.
template <class Converter, class Output, class From, class To>
void ChainSinks(Converter& converter, VarnelAllocator& allocator, Output& output, const From& from,
                const To& to) {
    ChainStages(
        converter, [&] { return Made(Checked(to.CreateEncodingSink(output, allocator), to)); },
        [&](Char16Sink& later) { return Made(from.CreateDecodingSink(later, allocator)); });
}

}  // namespace

InvalidOutputEncoding::InvalidOutputEncoding(const ExternalEncoding& encoding)
    : encoding_(&encoding), message_(ky_string(kInvalidOutputPrefix) + encoding.Name()) {}

InvalidOutputEncoding::~InvalidOutputEncoding() = default;

const char* InvalidOutputEncoding::what() const {
    return message_.c_str();
}

// --- ExternalEncodingConverter ---------------------------------------------------------------

ExternalEncodingConverter::ExternalEncodingConverter(CharSource& input,
                                                     const ExternalEncoding& from,
                                                     const ExternalEncoding& to) {
    if (&from == &to) {
        inputEncoding_ = &from;
        SetProxy(&input);
        return;
    }
    reporter_ = ChainSources(*this, arena_.Allocator(), input, from, to);
    // Nothing to read: the converter is at end of data, and still names its input.
    if (reporter_ == nullptr) inputEncoding_ = &from;
}

ExternalEncodingConverter::ExternalEncodingConverter(Char16Source& input,
                                                     const InternalEncoding& from,
                                                     const ExternalEncoding& to)
    : inputEncoding_(&from) {
    ChainSources(*this, arena_.Allocator(), input, from, to);
}

ExternalEncodingConverter::~ExternalEncodingConverter() {
    // The stages may live in the arena, which goes with this object: delete them first.
    DeleteOwned();
}

const TextEncoding& ExternalEncodingConverter::ActualInputEncoding() const {
    if (inputEncoding_ != nullptr) return *inputEncoding_;
    return reporter_->DetectedEncoding();
}

// --- InternalEncodingConverter ---------------------------------------------------------------

InternalEncodingConverter::InternalEncodingConverter(CharSource& input,
                                                     const ExternalEncoding& from,
                                                     const InternalEncoding& to) {
    ChainSources(*this, arena_.Allocator(), input, from, to);
}

InternalEncodingConverter::InternalEncodingConverter(Char16Source& input,
                                                     const InternalEncoding& from,
                                                     const InternalEncoding& to) {
    ChainSources(*this, arena_.Allocator(), input, from, to);
}

InternalEncodingConverter::~InternalEncodingConverter() {
    DeleteOwned();
}

// --- ExternalEncodingConverterSink -----------------------------------------------------------

ExternalEncodingConverterSink::ExternalEncodingConverterSink(const ExternalEncoding& from,
                                                             const InternalEncoding& to,
                                                             Char16Sink& output) {
    ChainSinks(*this, arena_.Allocator(), output, from, to);
}

ExternalEncodingConverterSink::ExternalEncodingConverterSink(const ExternalEncoding& from,
                                                             const ExternalEncoding& to,
                                                             CharSink& output) {
    ChainSinks(*this, arena_.Allocator(), output, from, to);
}

ExternalEncodingConverterSink::~ExternalEncodingConverterSink() {
    // The front stage goes first and finishes into the later one, which then finishes into
    // the output.
    DeleteOwned();
}

// --- InternalEncodingConverterSink -----------------------------------------------------------

InternalEncodingConverterSink::InternalEncodingConverterSink(const InternalEncoding& from,
                                                             const InternalEncoding& to,
                                                             Char16Sink& output) {
    ChainSinks(*this, arena_.Allocator(), output, from, to);
}

InternalEncodingConverterSink::InternalEncodingConverterSink(const InternalEncoding& from,
                                                             const ExternalEncoding& to,
                                                             CharSink& output) {
    ChainSinks(*this, arena_.Allocator(), output, from, to);
}

InternalEncodingConverterSink::~InternalEncodingConverterSink() {
    DeleteOwned();
}

}  // namespace varnel

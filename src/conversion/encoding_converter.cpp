#include <varnel/conversion/encoding_converter.h>

#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel {
namespace {

constexpr char kInvalidOutputPrefix[] = "Invalid output encoding: ";

bool IsUnicode20(const InternalEncoding& encoding) {
    return &encoding == &InternalEncoding::Unicode();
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
    try {
        reporter_ = from.CreateDecodingSource(input, arena_.Allocator());
        decodingStage_ = reporter_;
        DeleteSecond(decodingStage_);
        if (decodingStage_ == nullptr) {
            // Nothing to read: the converter is at end of data, and still names its input.
            inputEncoding_ = &from;
            return;
        }
        encodingStage_ = to.CreateEncodingSource(*decodingStage_, arena_.Allocator());
        if (encodingStage_ == nullptr) throw InvalidOutputEncoding(to);
        DeleteFirst(encodingStage_);
        SetProxy(encodingStage_);
    } catch (...) {
        Abandon();
        throw;
    }
}

ExternalEncodingConverter::ExternalEncodingConverter(Char16Source& input,
                                                     const InternalEncoding& from,
                                                     const ExternalEncoding& to) {
    inputEncoding_ = &from;
    try {
        Char16Source* encoderInput = &input;
        if (!IsUnicode20(from)) {
            decodingStage_ = from.CreateDecodingSource(input, arena_.Allocator());
            DeleteSecond(decodingStage_);
            if (decodingStage_ == nullptr) return;
            encoderInput = decodingStage_;
        }
        encodingStage_ = to.CreateEncodingSource(*encoderInput, arena_.Allocator());
        if (encodingStage_ == nullptr) throw InvalidOutputEncoding(to);
        DeleteFirst(encodingStage_);
        SetProxy(encodingStage_);
    } catch (...) {
        Abandon();
        throw;
    }
}

ExternalEncodingConverter::~ExternalEncodingConverter() {
    // The stages may live in the arena, which goes with this object: delete them first.
    DeleteOwned();
}

void ExternalEncodingConverter::Abandon() {
    DeleteOwned();
    decodingStage_ = nullptr;
    encodingStage_ = nullptr;
    reporter_ = nullptr;
}

const TextEncoding& ExternalEncodingConverter::ActualInputEncoding() const {
    if (inputEncoding_ != nullptr) return *inputEncoding_;
    return reporter_->DetectedEncoding();
}

// --- InternalEncodingConverter ---------------------------------------------------------------

InternalEncodingConverter::InternalEncodingConverter(CharSource& input,
                                                     const ExternalEncoding& from,
                                                     const InternalEncoding& to) {
    try {
        Char16Source* decoded = from.CreateDecodingSource(input, arena_.Allocator());
        DeleteSecond(decoded);
        if (decoded == nullptr || IsUnicode20(to)) {
            SetProxy(decoded);
            return;
        }
        Char16Source* encoded = to.CreateEncodingSource(*decoded, arena_.Allocator());
        DeleteFirst(encoded);
        SetProxy(encoded);
    } catch (...) {
        DeleteOwned();
        throw;
    }
}

InternalEncodingConverter::InternalEncodingConverter(Char16Source& input,
                                                     const InternalEncoding& from,
                                                     const InternalEncoding& to) {
    try {
        Char16Source* decoded = &input;
        if (!IsUnicode20(from)) {
            decoded = from.CreateDecodingSource(input, arena_.Allocator());
            DeleteSecond(decoded);
            if (decoded == nullptr) return;
        }
        if (IsUnicode20(to)) {
            SetProxy(decoded);
            return;
        }
        Char16Source* encoded = to.CreateEncodingSource(*decoded, arena_.Allocator());
        DeleteFirst(encoded);
        SetProxy(encoded);
    } catch (...) {
        DeleteOwned();
        throw;
    }
}

InternalEncodingConverter::~InternalEncodingConverter() {
    DeleteOwned();
}

// --- ExternalEncodingConverterSink -----------------------------------------------------------

ExternalEncodingConverterSink::ExternalEncodingConverterSink(const ExternalEncoding& from,
                                                             const InternalEncoding& to,
                                                             Char16Sink& output) {
    try {
        Char16Sink* later = to.CreateEncodingSink(output, arena_.Allocator());
        DeleteSecond(later);
        if (later == nullptr) return;
        CharSink* front = from.CreateDecodingSink(*later, arena_.Allocator());
        DeleteFirst(front);
        SetProxy(front);
    } catch (...) {
        DeleteOwned();
        throw;
    }
}

ExternalEncodingConverterSink::ExternalEncodingConverterSink(const ExternalEncoding& from,
                                                             const ExternalEncoding& to,
                                                             CharSink& output) {
    try {
        Char16Sink* later = to.CreateEncodingSink(output, arena_.Allocator());
        if (later == nullptr) throw InvalidOutputEncoding(to);
        DeleteSecond(later);
        CharSink* front = from.CreateDecodingSink(*later, arena_.Allocator());
        DeleteFirst(front);
        SetProxy(front);
    } catch (...) {
        DeleteOwned();
        throw;
    }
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
    try {
        Char16Sink* later = to.CreateEncodingSink(output, arena_.Allocator());
        DeleteSecond(later);
        if (later == nullptr) return;
        Char16Sink* front = from.CreateDecodingSink(*later, arena_.Allocator());
        DeleteFirst(front);
        SetProxy(front);
    } catch (...) {
        DeleteOwned();
        throw;
    }
}

InternalEncodingConverterSink::InternalEncodingConverterSink(const InternalEncoding& from,
                                                             const ExternalEncoding& to,
                                                             CharSink& output) {
    try {
        Char16Sink* later = to.CreateEncodingSink(output, arena_.Allocator());
        if (later == nullptr) throw InvalidOutputEncoding(to);
        DeleteSecond(later);
        Char16Sink* front = from.CreateDecodingSink(*later, arena_.Allocator());
        DeleteFirst(front);
        SetProxy(front);
    } catch (...) {
        DeleteOwned();
        throw;
    }
}

InternalEncodingConverterSink::~InternalEncodingConverterSink() {
    DeleteOwned();
}

}  // namespace varnel

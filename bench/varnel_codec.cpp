// Varnel through its public factories, the way an application would use it.
#include "codec.h"

#include <varnel/conversion/behavior.h>
#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/streams/buffer_sources.h>

namespace varnel_bench {
namespace {

using varnel::ky_wchar;

// Notes that a problem happened and lets the conversion go on, so that a rejected input
// shows as a failed comparison rather than as an exception in the middle of a benchmark.
class NotingBehavior final : public varnel::VarnelBehavior {
  public:
    bool problem = false;
    void HandleExternalToInternalConversionProblem(
        const varnel::ExternalToInternalConversionProblem&) override {
        problem = true;
    }
    void HandleInternalToExternalConversionProblem(
        const varnel::InternalToExternalConversionProblem&) override {
        problem = true;
    }
};

template <typename Stream>
struct Deleter {
    void operator()(Stream* s) const { delete s; }
};

class VarnelCodec final : public Codec {
  public:
    explicit VarnelCodec(const varnel::ExternalEncoding& encoding) : encoding_(encoding) {}

    bool Decode(const std::string& bytes, std::u16string& text) override {
        behavior_.problem = false;
        text.clear();
        auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
        varnel::BufferCharSource input(begin, begin + bytes.size());
        alignas(std::max_align_t) unsigned char arena[1024];
        varnel::LinearAllocator allocator(arena, sizeof arena);
        std::unique_ptr<varnel::EncodingReporter, Deleter<varnel::EncodingReporter>> decoder(
            encoding_.CreateDecodingSource(input, allocator));
        decoder->SetBehavior(&behavior_);
        const ky_wchar* b = nullptr;
        const ky_wchar* e = nullptr;
        while (decoder->GetBuffer(b, e)) {
            text.append(reinterpret_cast<const char16_t*>(b), reinterpret_cast<const char16_t*>(e));
            decoder->DoneWith(e);
        }
        return !behavior_.problem;
    }

    bool Encode(const std::u16string& text, std::string& bytes) override {
        behavior_.problem = false;
        bytes.clear();
        auto* begin = reinterpret_cast<const ky_wchar*>(text.data());
        varnel::BufferChar16Source input(begin, begin + text.size());
        alignas(std::max_align_t) unsigned char arena[1024];
        varnel::LinearAllocator allocator(arena, sizeof arena);
        std::unique_ptr<varnel::CharSource, Deleter<varnel::CharSource>> encoder(
            encoding_.CreateEncodingSource(input, allocator));
        encoder->SetBehavior(&behavior_);
        const unsigned char* b = nullptr;
        const unsigned char* e = nullptr;
        while (encoder->GetBuffer(b, e)) {
            bytes.append(reinterpret_cast<const char*>(b), reinterpret_cast<const char*>(e));
            encoder->DoneWith(e);
        }
        return !behavior_.problem;
    }

  private:
    const varnel::ExternalEncoding& encoding_;
    NotingBehavior behavior_;
};

}  // namespace

std::unique_ptr<Codec> MakeVarnelCodec(const char* name) {
    const varnel::ExternalEncoding* encoding = varnel::ExternalEncoding::Lookup(name);
    if (encoding == nullptr || !encoding->IsValidForOutput()) return nullptr;
    return std::make_unique<VarnelCodec>(*encoding);
}

}  // namespace varnel_bench

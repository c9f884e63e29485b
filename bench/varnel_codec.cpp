// Varnel through its public factories, the way an application would use it: a converting
// source over the input, its buffers copied into the caller's output.
#include "codec.h"

#include <varnel/conversion/behavior.h>
#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/streams/buffer_sources.h>

#include <cstring>

namespace varnel_bench {
namespace {

using varnel::ky_wchar;

// Notes that a problem happened and lets the conversion go on, so that a rejected input
// shows as a failed conversion rather than as an exception in the middle of a benchmark.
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

// Copies every buffer of `source` to `out`: the units copied, or -1 when they do not fit.
template <typename Source, typename Unit>
std::ptrdiff_t Drain(Source& source, Unit* out, std::size_t capacity) {
    const Unit* b = nullptr;
    const Unit* e = nullptr;
    std::size_t written = 0;
    while (source.GetBuffer(b, e)) {
        auto n = static_cast<std::size_t>(e - b);
        if (n > capacity - written) return -1;
        std::memcpy(out + written, b, n * sizeof(Unit));
        written += n;
        source.DoneWith(e);
    }
    return static_cast<std::ptrdiff_t>(written);
}

class VarnelCodec final : public Codec {
  public:
    VarnelCodec(const varnel::ExternalEncoding& encoding, OnProblem on_problem)
        : encoding_(encoding), strict_(on_problem == OnProblem::kStop) {}

    std::ptrdiff_t Decode(const char* in, std::size_t size, char16_t* out,
                          std::size_t capacity) override {
        behavior_.problem = false;
        auto* begin = reinterpret_cast<const unsigned char*>(in);
        varnel::BufferCharSource input(begin, begin + size);
        alignas(std::max_align_t) unsigned char arena[1024];
        varnel::LinearAllocator allocator(arena, sizeof arena);
        std::unique_ptr<varnel::EncodingReporter, Deleter<varnel::EncodingReporter>> decoder(
            encoding_.CreateDecodingSource(input, allocator));
        if (strict_) decoder->SetBehavior(&behavior_);
        std::ptrdiff_t units = Drain(*decoder, reinterpret_cast<ky_wchar*>(out), capacity);
        return behavior_.problem ? -1 : units;
    }

    std::ptrdiff_t Encode(const char16_t* in, std::size_t size, char* out,
                          std::size_t capacity) override {
        behavior_.problem = false;
        auto* begin = reinterpret_cast<const ky_wchar*>(in);
        varnel::BufferChar16Source input(begin, begin + size);
        alignas(std::max_align_t) unsigned char arena[1024];
        varnel::LinearAllocator allocator(arena, sizeof arena);
        std::unique_ptr<varnel::CharSource, Deleter<varnel::CharSource>> encoder(
            encoding_.CreateEncodingSource(input, allocator));
        if (strict_) encoder->SetBehavior(&behavior_);
        std::ptrdiff_t bytes = Drain(*encoder, reinterpret_cast<unsigned char*>(out), capacity);
        return behavior_.problem ? -1 : bytes;
    }

  private:
    const varnel::ExternalEncoding& encoding_;
    bool strict_;
    NotingBehavior behavior_;
};

}  // namespace

std::unique_ptr<Codec> MakeVarnelCodec(const char* name, OnProblem on_problem) {
    const varnel::ExternalEncoding* encoding = varnel::ExternalEncoding::Lookup(name);
    if (encoding == nullptr || !encoding->IsValidForOutput()) return nullptr;
    return std::make_unique<VarnelCodec>(*encoding, on_problem);
}

}  // namespace varnel_bench

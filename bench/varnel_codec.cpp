// Varnel the way an application converts a string in memory: ConvertBuffer, which keeps the
// thread's converter for the pair and resets it for each string.
#include "codec.h"

#include <varnel/conversion/convert_buffer.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel_bench {
namespace {

using varnel::ky_wchar;

class VarnelCodec final : public Codec {
  public:
    VarnelCodec(const varnel::ExternalEncoding& encoding, OnProblem on_problem)
        : encoding_(encoding), strict_(on_problem == OnProblem::kStop) {}

    std::ptrdiff_t Decode(const char* in, std::size_t size, char16_t* out,
                          std::size_t capacity) override {
        return Written(varnel::ConvertBuffer(encoding_, varnel::InternalEncoding::Unicode(),
                                             reinterpret_cast<const unsigned char*>(in), size,
                                             reinterpret_cast<ky_wchar*>(out), capacity));
    }

    std::ptrdiff_t Encode(const char16_t* in, std::size_t size, char* out,
                          std::size_t capacity) override {
        return Written(varnel::ConvertBuffer(varnel::InternalEncoding::Unicode(), encoding_,
                                             reinterpret_cast<const ky_wchar*>(in), size,
                                             reinterpret_cast<unsigned char*>(out), capacity));
    }

  private:
    // The units written, or -1 when they did not fit or, stopping at problems, one was met.
    std::ptrdiff_t Written(const varnel::BufferConversion& result) const {
        if (!result.Complete() || (strict_ && result.problem)) return -1;
        return static_cast<std::ptrdiff_t>(result.written);
    }

    const varnel::ExternalEncoding& encoding_;
    bool strict_;
};

}  // namespace

std::unique_ptr<Codec> MakeVarnelCodec(const char* name, OnProblem on_problem) {
    const varnel::ExternalEncoding* encoding = varnel::ExternalEncoding::Lookup(name);
    if (encoding == nullptr || !encoding->IsValidForOutput()) return nullptr;
    return std::make_unique<VarnelCodec>(*encoding, on_problem);
}

}  // namespace varnel_bench

// `varnel convert`: decodes the inputs with one encoding and encodes them with another,
// streaming, so memory use does not depend on the size of the input.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "decoded_inputs.h"
#include "encoding_choice.h"
#include "error_policy.h"
#include "input_file.h"
#include "output_target.h"
#include "progress.h"

#include <varnel/encoding/encoding_reporter.h>
#include <varnel/streams/buffer_sources.h>

namespace varnel_cli {
namespace {

using varnel::ky_wchar;

struct StageDeleter {
    template <typename Stream>
    void operator()(Stream* stream) const {
        delete stream;
    }
};

// The text of --substitute, given in UTF-8 on the command line, as 16-bit units; checked
// to be writable in `to`, because problems inside inserted text are never reported.
std::vector<ky_wchar> SubstituteUnits(const std::string& text, const varnel::ExternalEncoding& to,
                                      const std::string& to_name) {
    const varnel::ExternalEncoding& utf8 = ChooseEncoding("UTF-8", Direction::kInput);
    PolicyBehavior strict(ErrorPolicy::kFail, {}, "UTF-8", to_name);
    alignas(std::max_align_t) unsigned char arena[1024];
    varnel::LinearAllocator allocator(arena, sizeof arena);

    varnel::BufferCharSource bytes(
        reinterpret_cast<const unsigned char*>(text.data()),
        reinterpret_cast<const unsigned char*>(text.data()) + text.size());
    std::vector<ky_wchar> units;
    try {
        std::unique_ptr<varnel::EncodingReporter, StageDeleter> decoder(
            utf8.CreateDecodingSource(bytes, allocator));
        decoder->SetBehavior(&strict);
        const ky_wchar* b = nullptr;
        const ky_wchar* e = nullptr;
        while (decoder->GetBuffer(b, e)) {
            units.insert(units.end(), b, e);
            decoder->DoneWith(e);
        }
    } catch (const ConversionFailure&) {
        throw UsageError("the text of --substitute is not valid UTF-8");
    }
    try {
        varnel::BufferChar16Source chars(units.data(), units.data() + units.size());
        std::unique_ptr<varnel::CharSource, StageDeleter> encoder(
            to.CreateEncodingSource(chars, allocator));
        encoder->SetBehavior(&strict);
        const unsigned char* b = nullptr;
        const unsigned char* e = nullptr;
        while (encoder->GetBuffer(b, e))
            encoder->DoneWith(e);
    } catch (const ConversionFailure&) {
        throw UsageError("the text of --substitute cannot be written in " + to_name +
                         "; choose characters that it holds");
    }
    return units;
}

std::vector<InputFile> OpenInputs(const std::vector<std::string>& paths) {
    std::vector<InputFile> inputs;
    if (paths.empty()) {
        inputs.emplace_back("-");
        return inputs;
    }
    inputs.reserve(paths.size());
    for (const std::string& path : paths)
        inputs.emplace_back(path);
    return inputs;
}

int Report(const std::string& message, int status) {
    std::fprintf(stderr, "varnel: %s\n", message.c_str());
    return status;
}

}  // namespace

int RunConvert(const Invocation& inv) {
    const varnel::ExternalEncoding& from = ChooseEncoding(inv.from, Direction::kInput);
    const varnel::ExternalEncoding& to = ChooseEncoding(inv.to, Direction::kOutput);
    ErrorPolicy policy = inv.policy;
    std::vector<ky_wchar> substitute;
    if (inv.has_substitute) {
        substitute = SubstituteUnits(inv.substitute, to, inv.to);
        // An empty substitute makes unwritable characters vanish, as skip does.
        if (substitute.empty()) policy = ErrorPolicy::kSkip;
    }
    std::vector<InputFile> inputs = OpenInputs(inv.inputs);

    OutputTarget out(inv.output);
    try {
        out.Open();
    } catch (const IoError& e) {
        return Report(std::string(e.what()) + "; check that the directory exists and is writable",
                      kExitUsage);
    }

    // Messages name the encodings as the user did.
    PolicyBehavior behavior(policy, substitute, inv.from, inv.to);
    Progress progress(isatty(STDERR_FILENO) != 0);
    DecodedInputs decoded(inputs, from, behavior, progress);
    behavior.SetInputs(&decoded);
    alignas(std::max_align_t) unsigned char arena[1024];
    varnel::LinearAllocator allocator(arena, sizeof arena);
    try {
        std::unique_ptr<varnel::CharSource, StageDeleter> encoder(
            to.CreateEncodingSource(decoded, allocator));
        if (!encoder) return Report(std::string("cannot write ") + to.Name(), kExitUsage);
        encoder->SetBehavior(&behavior);
        const unsigned char* b = nullptr;
        const unsigned char* e = nullptr;
        while (encoder->GetBuffer(b, e)) {
            out.Write(b, e);
            encoder->DoneWith(e);
        }
    } catch (const ConversionFailure& e) {
        progress.Clear();
        // Standard output keeps what was converted before the problem, as iconv does; a
        // named output file is left untouched.
        if (out.IsStandardOutput()) out.Commit();
        return Report(e.what(), kExitFailure);
    } catch (const IoError& e) {
        progress.Clear();
        return Report(e.what(), kExitFailure);
    }
    progress.Clear();
    if (!decoded.ReadError().empty()) return Report(decoded.ReadError(), kExitFailure);
    try {
        out.Commit();
    } catch (const IoError& e) {
        return Report(e.what(), kExitFailure);
    }
    return kExitSuccess;
}

}  // namespace varnel_cli

// `varnel convert`: decodes the inputs with one encoding and encodes them with another,
// streaming, so memory use does not depend on the size of the input.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "closable_source.h"
#include "commands.h"
#include "decoded_inputs.h"
#include "encoding_choice.h"
#include "error_policy.h"
#include "input_file.h"
#include "output_target.h"
#include "progress.h"
#include "transform_chain.h"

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
    strict.SetStrictUTF8(true);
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

// `cat f >> f` would read its own output for ever: refuse an output written in place that
// is one of the regular-file inputs (a terminal or pipe may well be both).
void RefuseOutputThatIsAnInput(const std::vector<InputFile>& inputs, const OutputTarget& out) {
    FileIdentity output = out.InPlaceIdentity();
    if (!output.regular) return;
    for (const InputFile& input : inputs) {
        if (input.Identity().regular && input.Identity().SameFileAs(output)) {
            throw UsageError(input.DisplayName() + ": input file is the output file (" +
                             out.DisplayName() + "); write to another file, or use -o to " +
                             "replace it");
        }
    }
}

// Pulls the converted bytes into `out` until the end, or until a problem stops the
// conversion under --on-error=fail. Then what was converted before the problem is still
// written: the stages keep it and hand it out on the next pulls, while the inputs are stopped
// so that nothing after the problem follows. Returns the message of the failure, if any.
std::string Pump(varnel::CharSource& encoder, DecodedInputs& decoded, ClosableSource& units,
                 PolicyBehavior& behavior, OutputTarget& out) {
    std::string failure;
    for (;;) {
        try {
            const unsigned char* b = nullptr;
            const unsigned char* e = nullptr;
            while (encoder.GetBuffer(b, e)) {
                out.Write(b, e);
                encoder.DoneWith(e);
            }
            return failure;
        } catch (const ConversionFailure& f) {
            // Met while draining, an encoding problem lies before the first failure: it is
            // the one to report, and the place to stop.
            failure = f.what();
            decoded.StopReading();
            if (f.WhereMet() == ConversionFailure::Side::kEncoding) units.Close();
            behavior.StartDraining();
        }
    }
}

void PrintSummary(const PolicyBehavior& behavior, ErrorPolicy policy) {
    if (behavior.ProblemCount() == 0) return;
    const uint64_t n = behavior.ProblemCount();
    const std::string& decoding = behavior.FirstDecodingProblem();
    const std::string& encoding = behavior.FirstEncodingProblem();
    std::string first;
    if (!decoding.empty() && !encoding.empty()) {
        first = "the first that could not be read: " + decoding +
                "; the first that could not be written: " + encoding;
    } else {
        first = "the first: " + (decoding.empty() ? encoding : decoding);
    }
    std::fprintf(stderr, "varnel: %s %llu %s that could not be converted; %s\n",
                 policy == ErrorPolicy::kSkip ? "left out" : "replaced",
                 static_cast<unsigned long long>(n), n == 1 ? "place" : "places", first.c_str());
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
    } catch (const OutputRefused& e) {
        return Report(e.what(), kExitUsage);
    }
    RefuseOutputThatIsAnInput(inputs, out);

    // Messages name the encodings as the user did.
    PolicyBehavior behavior(policy, substitute, inv.from, inv.to);
    // Text that is not well formed in its encoding is refused, also where the library would
    // let it through for the sake of round trips: the tool is used to check and clean text.
    behavior.SetStrictUTF8(true);
    Progress progress(isatty(STDERR_FILENO) != 0);
    DecodedInputs decoded(inputs, from, behavior, progress, inv.verbose);
    behavior.SetInputs(&decoded);
    alignas(std::max_align_t) unsigned char arena[1024];
    varnel::LinearAllocator allocator(arena, sizeof arena);
    std::string failure;
    TransformChain transforms(decoded, inv.transforms);
    // After a transform the units being written are no longer the decoded ones, so the
    // messages about them cannot give a place in the input.
    behavior.SetTransformed(!inv.transforms.empty());
    ClosableSource units(transforms.Output());
    try {
        std::unique_ptr<varnel::CharSource, StageDeleter> encoder(
            to.CreateEncodingSource(units, allocator));
        if (!encoder) return Report(std::string("cannot write ") + to.Name(), kExitUsage);
        encoder->SetBehavior(&behavior);
        failure = Pump(*encoder, decoded, units, behavior, out);
    } catch (const IoError& e) {
        progress.Clear();
        return Report(e.what(), kExitFailure);
    }
    progress.Clear();
    if (!failure.empty()) {
        // Written in place, the output keeps what was converted before the problem, as
        // iconv does; a named output file is left untouched.
        if (out.WritesInPlace()) {
            try {
                out.Commit();
            } catch (const IoError& e) {
                Report(e.what(), kExitFailure);
            }
        }
        return Report(failure, kExitFailure);
    }
    if (!decoded.ReadError().empty()) return Report(decoded.ReadError(), kExitFailure);
    try {
        out.Commit();
    } catch (const IoError& e) {
        return Report(e.what(), kExitFailure);
    }
    if (!inv.quiet) PrintSummary(behavior, policy);
    return kExitSuccess;
}

}  // namespace varnel_cli

// varnel detect: which encoding of a language each file is in.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "json_string.h"

#include <varnel/detect/auto_detect_encoding.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/streams/file_source.h>

namespace varnel_cli {
namespace {

// A code other than zh or ko, the empty string included, gives Japanese; nothing is reported here.
varnel::DetectionLanguage LanguageOf(const std::string& code) {
    if (code == "zh") return varnel::DetectionLanguage::kChinese;
    if (code == "ko") return varnel::DetectionLanguage::kKorean;
    return varnel::DetectionLanguage::kJapanese;
}

// The separator goes in front of an object, not behind it, so the caller need not know which file
// will be the last to print.
void PrintJson(const std::string& name, const varnel::DetectionResult& result, bool first) {
    std::printf(
        "%s\n  {\"file\": %s, \"encoding\": %s, \"decided\": %s, \"bytes_examined\": %llu,"
        " \"candidates\": [",
        first ? "" : ",", JsonString(name).c_str(), JsonString(result.encoding->Name()).c_str(),
        result.decided ? "true" : "false", static_cast<unsigned long long>(result.bytesExamined));
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
        const varnel::CandidateScore& c = result.candidates[i];
        std::printf("%s{\"name\": %s, \"score\": %d, \"tie_breaker\": %d}", i == 0 ? "" : ", ",
                    JsonString(c.encoding->Name()).c_str(), c.score, c.tieBreaker);
    }
    std::printf("]}");
}

}  // namespace

// The exit status keeps the latest failure: a read error followed by a file that cannot be opened
// ends as kExitUsage, the reverse order as kExitFailure. A good file in between does not reset it.
int RunDetect(const Invocation& inv) {
    std::vector<std::string> inputs = inv.inputs;
    if (inputs.empty()) inputs.push_back("-");
    const varnel::DetectionLanguage language = LanguageOf(inv.language);
    int status = kExitSuccess;
    bool first = true;
    if (inv.json) std::printf("[");
    for (const std::string& name : inputs) {
        const bool standardInput = name == "-";
        std::FILE* file = standardInput ? stdin : std::fopen(name.c_str(), "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "varnel: cannot open '%s': %s\n", name.c_str(),
                         std::strerror(errno));
            status = kExitUsage;
            continue;
        }
        // The inner block ends the source's life before the stream is checked and closed below.
        varnel::DetectionResult result;
        {
            // Read in pieces, only until the decision.
            varnel::FileCharSource source(file);
            result = varnel::DetectEncoding(source, language);
        }
        // Asked before fclose, after which the stream may no longer be used. The result is dropped
        // on an error, since it rests on a cut-off text.
        const bool failed = std::ferror(file) != 0;
        if (!standardInput) std::fclose(file);
        if (failed) {
            std::fprintf(stderr, "varnel: cannot read '%s'\n", name.c_str());
            status = kExitFailure;
            continue;
        }
        if (inv.json) {
            PrintJson(name, result, first);
            // Cleared only once an object is out, so a failed first file leaves no leading comma.
            // If every file fails, the output is still an empty array.
            first = false;
        } else {
            std::printf("%s: %s %s\n", name.c_str(), result.encoding->Name(),
                        result.decided ? "decided" : "assumed");
        }
    }
    if (inv.json) std::printf("\n]\n");
    return status;
}

}  // namespace varnel_cli

// Command-line parsing of the varnel tool: turns argv into an Invocation or a UsageError.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace varnel_cli {

enum class Command { kNone, kConvert, kList, kDetect };

// What happens to input that cannot be decoded and characters that cannot be encoded.
enum class ErrorPolicy { kReplace, kSkip, kFail, kEntity };

struct Invocation {
    Command command = Command::kNone;
    bool help = false;
    bool version = false;

    // convert, also when given without the word "convert", as iconv's options are
    std::string from = "UTF-8";
    std::string to = "UTF-8";
    std::string output;               // empty: standard output
    std::vector<std::string> inputs;  // empty: standard input; "-" also means standard input
    ErrorPolicy policy = ErrorPolicy::kReplace;
    bool has_substitute = false;
    std::string substitute;
    bool quiet = false;                   // no summary of what was replaced or skipped
    bool verbose = false;                 // name each input as its turn comes
    std::vector<std::string> transforms;  // applied between decoding and encoding, in order

    // list
    bool json = false;
    bool list_transforms = false;  // the transforms instead of the encodings

    // detect (also uses json and inputs)
    std::string language = "ja";  // ja, zh or ko
};

// A mistake on the command line. The message is one line, says what is wrong and what to do,
// and is printed after "varnel: "; the exit code is 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for unknown commands and flags, missing or malformed values.
Invocation ParseCommandLine(const std::vector<std::string>& args);

}  // namespace varnel_cli

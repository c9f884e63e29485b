/*
 * Turns the arguments into one Invocation, or throws UsageError at the first mistake. The first
 * argument decides the form: options of convert without the command word, options of the tool
 * itself, or a command name. A command's parser then draws arguments from a shared ArgumentCursor,
 * splits each into name and inline value, and asks the cursor for a value only when the option
 * takes one, so that a value in the next argument is consumed with its option. Convert looks its
 * options up in a table, while list and detect compare names directly.
 */
#include "options.h"

#include <cstddef>
#include <optional>

#include "transform_chain.h"

namespace varnel_cli {
namespace {

// Walks the arguments after the command name. Accepts the usual spellings of a valued option:
// "-f NAME", "-fNAME", "--from NAME" and "--from=NAME".
class ArgumentCursor {
  public:
    // Keeps a reference to the arguments, which must outlive the cursor.
    ArgumentCursor(const std::vector<std::string>& args, std::size_t start)
        : args_(args), next_(start) {}

    bool Done() const { return next_ >= args_.size(); }
    // Does not check the range: callers make sure that Done() is false first.
    const std::string& Take() { return args_[next_++]; }

    // The value of option `name` whose own argument was `arg`; `inline_value` is the part
    // after '=' or after a short option letter, when present.
    std::string Value(const std::string& name, const std::optional<std::string>& inline_value) {
        // An empty inline value still counts as given: "--from=" yields "" and does not use up the
        // next argument.
        if (inline_value) return *inline_value;
        if (Done())
            throw UsageError("option " + name + " needs a value; see 'varnel convert --help'");
        // Taken as it stands, even with a leading dash: "-o -q" names an output file "-q".
        return Take();
    }

  private:
    const std::vector<std::string>& args_;
    std::size_t next_;
};

// An absent value and an empty one differ: "--from" has none, "--from=" has "".
struct SplitOption {
    std::string name;
    std::optional<std::string> value;
};

// "--on-error=fail" -> {"--on-error", "fail"}; "-fUTF-8" -> {"-f", "UTF-8"}; "-f" -> {"-f"}.
SplitOption Split(const std::string& arg) {
    if (arg.compare(0, 2, "--") == 0) {
        std::size_t eq = arg.find('=');
        if (eq == std::string::npos) return {arg, std::nullopt};
        // Only the first '=' separates, so "--substitute=a=b" has the value "a=b".
        return {arg.substr(0, eq), arg.substr(eq + 1)};
    }
    // A short name is the dash and one letter. Whether the rest is a value or more flags cannot be
    // told here: "-cs" becomes {"-c", "s"}, and ParseConvert sorts it out.
    if (arg.size() > 2) return {arg.substr(0, 2), arg.substr(2)};
    return {arg, std::nullopt};
}

ErrorPolicy ParsePolicy(const std::string& value) {
    if (value == "replace") return ErrorPolicy::kReplace;
    if (value == "skip") return ErrorPolicy::kSkip;
    if (value == "fail") return ErrorPolicy::kFail;
    if (value == "entity") return ErrorPolicy::kEntity;
    throw UsageError("unknown --on-error value '" + value + "'; use replace, skip, fail or entity");
}

// Tests for presence, not content, so "--json=" is refused as well.
void RejectValue(const SplitOption& option) {
    if (option.value) throw UsageError("option " + option.name + " takes no value");
}

[[noreturn]] void UnknownOption(const std::string& arg, const char* command) {
    throw UsageError("unknown option '" + arg + "'; see 'varnel " + command + " --help'");
}

// One option of `varnel convert`. New options are one row of kConvertOptions.
struct ConvertOption {
    const char* short_name;  // "-f", or nullptr
    // Compared whole, so abbreviations are not accepted. May be empty, as for "-c".
    std::vector<const char*> long_names;
    bool takes_value;
    // `name` is the spelling the user typed, for messages; `value` is empty for an option that
    // takes none.
    void (*apply)(Invocation& inv, const std::string& name, const std::string& value);
};

const std::vector<ConvertOption>& ConvertOptions() {
    // Built on the first call and kept until exit, so the pointers FindOption returns stay valid.
    static const std::vector<ConvertOption> kConvertOptions = {
        {"-h",
         {"--help"},
         false,
         [](Invocation& inv, const std::string&, const std::string&) { inv.help = true; }},
        {"-V",
         {"--version"},
         false,
         [](Invocation& inv, const std::string&, const std::string&) { inv.version = true; }},
        // --from-code and --to-code are the spellings iconv users type.
        {"-f",
         {"--from", "--from-code"},
         true,
         [](Invocation& inv, const std::string&, const std::string& value) { inv.from = value; }},
        {"-t",
         {"--to", "--to-code"},
         true,
         [](Invocation& inv, const std::string&, const std::string& value) { inv.to = value; }},
        {"-o",
         {"--output"},
         true,
         [](Invocation& inv, const std::string& name, const std::string& value) {
             // An empty output means standard output in Invocation, so "--output=" would otherwise
             // pass for no option at all.
             if (value.empty()) throw UsageError("option " + name + " needs a file name");
             inv.output = value;
         }},
        {nullptr,
         {"--on-error"},
         true,
         [](Invocation& inv, const std::string&, const std::string& value) {
             inv.policy = ParsePolicy(value);
         }},
        // iconv's -c: leave out what cannot be converted.
        {"-c",
         {},
         false,
         [](Invocation& inv, const std::string&, const std::string&) {
             // Sets the same field as --on-error, so the later of the two wins: "-c
             // --on-error=fail" fails.
             inv.policy = ErrorPolicy::kSkip;
         }},
        {nullptr,
         {"--substitute"},
         true,
         [](Invocation& inv, const std::string&, const std::string& value) {
             inv.substitute = value;
             // Tells an empty substitute from none given.
             inv.has_substitute = true;
         }},
        {"-q",
         {"--quiet", "--silent"},
         false,
         [](Invocation& inv, const std::string&, const std::string&) { inv.quiet = true; }},
        {"-s",
         {},
         false,
         [](Invocation& inv, const std::string&, const std::string&) { inv.quiet = true; }},
        {nullptr,
         {"--transform"},
         true,
         [](Invocation& inv, const std::string&, const std::string& value) {
             // Appends, so a repeated --transform adds to the chain in the order given.
             for (std::string& name : ParseTransformNames(value))
                 inv.transforms.push_back(name);
         }},
        {nullptr,
         {"--verbose"},
         false,
         [](Invocation& inv, const std::string&, const std::string&) { inv.verbose = true; }},
    };
    return kConvertOptions;
}

const ConvertOption* FindOption(const std::string& name) {
    for (const ConvertOption& known : ConvertOptions()) {
        if (known.short_name != nullptr && name == known.short_name) return &known;
        for (const char* long_name : known.long_names)
            if (name == long_name) return &known;
    }
    return nullptr;
}

// Options and files may be mixed in any order until "--", after which everything is an input.
void ParseConvert(ArgumentCursor& cursor, Invocation& inv) {
    bool only_files = false;
    // Holds one entry at most, since it is emptied before an argument is split again.
    std::vector<std::string> bundled;  // the rest of "-cs", taken as "-s"
    while (!bundled.empty() || !cursor.Done()) {
        std::string arg;
        // The rest of a bundle goes before the next argument. In "-cf UTF-16" the "-f" is
        // therefore handled while "UTF-16" is still next, and takes it as its value.
        if (!bundled.empty()) {
            arg = bundled.back();
            bundled.pop_back();
        } else {
            arg = cursor.Take();
        }
        // A lone "-" is an input, not an option, and so is an empty argument.
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            inv.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            only_files = true;
            continue;
        }
        SplitOption option = Split(arg);
        const ConvertOption* known = FindOption(option.name);
        if (known == nullptr) UnknownOption(arg, "convert");
        if (!known->takes_value && option.value) {
            // A short flag followed by more letters: flags given together, as in "-cs".
            if (arg.compare(0, 2, "--") == 0) RejectValue(option);
            // Peels off one flag per round: "-cqs" applies "-c" and leaves "-qs", which applies
            // "-q" and leaves "-s". A valued option ends the bundle by taking the rest as its
            // value.
            bundled.push_back("-" + *option.value);
            option.value.reset();
        }
        std::string value = known->takes_value ? cursor.Value(option.name, option.value) : "";
        known->apply(inv, option.name, value);
    }
    // Checked after the loop because the policy may come after the substitute, and only the last
    // policy counts.
    if (inv.has_substitute && inv.policy != ErrorPolicy::kReplace) {
        throw UsageError("--substitute applies only with --on-error=replace");
    }
}

// Takes flags only; a plain word is an error, with a message of its own.
void ParseList(ArgumentCursor& cursor, Invocation& inv) {
    while (!cursor.Done()) {
        const std::string& arg = cursor.Take();
        SplitOption option = Split(arg);
        if (option.name == "-h" || option.name == "--help") {
            RejectValue(option);
            inv.help = true;
        } else if (option.name == "--json") {
            RejectValue(option);
            inv.json = true;
        } else if (option.name == "--transforms") {
            RejectValue(option);
            inv.list_transforms = true;
        } else if (!arg.empty() && arg[0] == '-') {
            UnknownOption(arg, "list");
        } else {
            throw UsageError("'varnel list' takes no arguments; see 'varnel list --help'");
        }
    }
}

void ParseDetect(ArgumentCursor& cursor, Invocation& inv) {
    while (!cursor.Done()) {
        const std::string arg = cursor.Take();
        // File names are split too, "data.txt" into "da" and "ta.txt", but without a leading dash
        // they match no option. The input is stored from `arg`, which stays whole.
        SplitOption option = Split(arg);
        if (option.name == "-h" || option.name == "--help") {
            RejectValue(option);
            inv.help = true;
        } else if (option.name == "--json") {
            RejectValue(option);
            inv.json = true;
        } else if (option.name == "--lang") {
            inv.language = cursor.Value(option.name, option.value);
            // Checked on the spot, so past this parser the language is one of these three.
            if (inv.language != "ja" && inv.language != "zh" && inv.language != "ko")
                throw UsageError("--lang takes ja, zh or ko");
        } else if (arg != "-" && !arg.empty() && arg[0] == '-') {
            UnknownOption(arg, "detect");
        } else {
            inv.inputs.push_back(arg);
        }
    }
}

// Matches whole arguments only. It keeps a leading "-h" or "-l" from being read as the start of a
// convert command line.
bool IsToolOption(const std::string& arg) {
    return arg == "-h" || arg == "--help" || arg == "-V" || arg == "--version" || arg == "-l" ||
           arg == "--list";
}

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string>& args) {
    Invocation inv;
    std::size_t i = 0;
    // Options of convert without the command word, as iconv takes them: varnel -f X -t Y FILE.
    if (!args.empty() && args[0].size() > 1 && args[0][0] == '-' && !IsToolOption(args[0])) {
        inv.command = Command::kConvert;
        // Starts at 0, not past a command word, since the first argument is already an option.
        ArgumentCursor cursor(args, 0);
        ParseConvert(cursor, inv);
        return inv;
    }
    // Options before the command apply to the tool itself.
    for (; i < args.size() && !args[i].empty() && args[i][0] == '-'; ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            inv.help = true;
        } else if (arg == "-V" || arg == "--version") {
            inv.version = true;
        } else if (arg == "-l" || arg == "--list") {
            // The loop goes on after this, so "varnel --list --help" asks for the help of list.
            inv.command = Command::kList;
        } else {
            throw UsageError("unknown option '" + arg + "'; run 'varnel --help' for the usage");
        }
    }
    // Nothing but options, or nothing at all: the command stays kNone unless --list set it.
    if (i == args.size()) return inv;
    if (inv.command == Command::kList) {
        throw UsageError("'varnel --list' takes no arguments; see 'varnel list --help'");
    }
    const std::string& command = args[i];
    // Starts after the command word. Flags set before it stay set, so "varnel -h convert" shows
    // the help of convert.
    ArgumentCursor cursor(args, i + 1);
    if (command == "convert") {
        inv.command = Command::kConvert;
        ParseConvert(cursor, inv);
    } else if (command == "list") {
        inv.command = Command::kList;
        ParseList(cursor, inv);
    } else if (command == "detect") {
        inv.command = Command::kDetect;
        ParseDetect(cursor, inv);
    } else if (command == "help") {
        inv.help = true;
        if (!cursor.Done()) {
            // "varnel help list" is parsed again as "varnel list --help", so an unknown name gets
            // the usual message. Even "varnel help help" ends: the second round leaves only
            // "--help" twice, which are tool options.
            std::vector<std::string> rest{cursor.Take(), "--help"};
            if (!cursor.Done()) throw UsageError("'varnel help' takes at most one command name");
            return ParseCommandLine(rest);
        }
    } else {
        throw UsageError("unknown command '" + command +
                         "'; run 'varnel --help' for the list of commands");
    }
    return inv;
}

}  // namespace varnel_cli

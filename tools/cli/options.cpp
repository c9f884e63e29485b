#include "options.h"

#include <cstddef>
#include <optional>

namespace varnel_cli {
namespace {

// Walks the arguments after the command name. Accepts the usual spellings of a valued option:
// "-f NAME", "-fNAME", "--from NAME" and "--from=NAME".
class ArgumentCursor {
  public:
    ArgumentCursor(const std::vector<std::string>& args, std::size_t start)
        : args_(args), next_(start) {}

    bool Done() const { return next_ >= args_.size(); }
    const std::string& Take() { return args_[next_++]; }

    // The value of option `name` whose own argument was `arg`; `inline_value` is the part
    // after '=' or after a short option letter, when present.
    std::string Value(const std::string& name, const std::optional<std::string>& inline_value) {
        if (inline_value) return *inline_value;
        if (Done())
            throw UsageError("option " + name + " needs a value; see 'varnel convert --help'");
        return Take();
    }

  private:
    const std::vector<std::string>& args_;
    std::size_t next_;
};

struct SplitOption {
    std::string name;
    std::optional<std::string> value;
};

// "--on-error=fail" -> {"--on-error", "fail"}; "-fUTF-8" -> {"-f", "UTF-8"}; "-f" -> {"-f"}.
SplitOption Split(const std::string& arg) {
    if (arg.compare(0, 2, "--") == 0) {
        std::size_t eq = arg.find('=');
        if (eq == std::string::npos) return {arg, std::nullopt};
        return {arg.substr(0, eq), arg.substr(eq + 1)};
    }
    if (arg.size() > 2) return {arg.substr(0, 2), arg.substr(2)};
    return {arg, std::nullopt};
}

ErrorPolicy ParsePolicy(const std::string& value) {
    if (value == "replace") return ErrorPolicy::kReplace;
    if (value == "skip") return ErrorPolicy::kSkip;
    if (value == "fail") return ErrorPolicy::kFail;
    throw UsageError("unknown --on-error value '" + value + "'; use replace, skip or fail");
}

void RejectValue(const SplitOption& option) {
    if (option.value) throw UsageError("option " + option.name + " takes no value");
}

[[noreturn]] void UnknownOption(const std::string& arg, const char* command) {
    throw UsageError("unknown option '" + arg + "'; see 'varnel " + command + " --help'");
}

void ParseConvert(ArgumentCursor& cursor, Invocation& inv) {
    bool only_files = false;
    while (!cursor.Done()) {
        const std::string& arg = cursor.Take();
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            inv.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            only_files = true;
            continue;
        }
        SplitOption option = Split(arg);
        const std::string& name = option.name;
        if (name == "-h" || name == "--help") {
            RejectValue(option);
            inv.help = true;
        } else if (name == "-f" || name == "--from") {
            inv.from = cursor.Value(name, option.value);
        } else if (name == "-t" || name == "--to") {
            inv.to = cursor.Value(name, option.value);
        } else if (name == "-o" || name == "--output") {
            inv.output = cursor.Value(name, option.value);
            if (inv.output.empty()) throw UsageError("option " + name + " needs a file name");
        } else if (name == "--on-error") {
            inv.policy = ParsePolicy(cursor.Value(name, option.value));
        } else if (name == "--substitute") {
            inv.substitute = cursor.Value(name, option.value);
            inv.has_substitute = true;
        } else {
            UnknownOption(arg, "convert");
        }
    }
    if (inv.has_substitute && inv.policy != ErrorPolicy::kReplace) {
        throw UsageError("--substitute applies only with --on-error=replace");
    }
}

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
        } else if (!arg.empty() && arg[0] == '-') {
            UnknownOption(arg, "list");
        } else {
            throw UsageError("'varnel list' takes no arguments; see 'varnel list --help'");
        }
    }
}

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string>& args) {
    Invocation inv;
    std::size_t i = 0;
    // Options before the command apply to the tool itself.
    for (; i < args.size() && !args[i].empty() && args[i][0] == '-'; ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            inv.help = true;
        } else if (arg == "-V" || arg == "--version") {
            inv.version = true;
        } else {
            throw UsageError("unknown option '" + arg + "'; run 'varnel --help' for the usage");
        }
    }
    if (i == args.size()) return inv;
    const std::string& command = args[i];
    ArgumentCursor cursor(args, i + 1);
    if (command == "convert") {
        inv.command = Command::kConvert;
        ParseConvert(cursor, inv);
    } else if (command == "list") {
        inv.command = Command::kList;
        ParseList(cursor, inv);
    } else if (command == "help") {
        inv.help = true;
        if (!cursor.Done()) {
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

// The varnel command-line tool: converts text between encodings and lists the encodings.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "commands.h"
#include "help_text.h"
#include "options.h"

#include <varnel/varnel.h>

namespace {

// Version and help are answered before the command is looked at, so "varnel convert --help FILE"
// converts nothing. With both flags set, the version wins.
int Run(const varnel_cli::Invocation& inv) {
    using varnel_cli::Command;
    if (inv.version) {
        std::printf("varnel %s (library: %s)\n", varnel_cli::PackageVersion(),
                    varnel::Varnel::VersionString());
        return 0;
    }
    if (inv.help) {
        std::fputs(varnel_cli::HelpText(inv.command), stdout);
        return 0;
    }
    switch (inv.command) {
        case Command::kConvert:
            return varnel_cli::RunConvert(inv);
        case Command::kList:
            return varnel_cli::RunList(inv);
        case Command::kDetect:
            return varnel_cli::RunDetect(inv);
        // Reached by a bare "varnel": parsing accepts an empty command line and leaves the command
        // unset. Leaving the switch leads to the usage error below.
        case Command::kNone:
            break;
    }
    std::fputs("varnel: no command given; run 'varnel --help' for the usage\n", stderr);
    return varnel_cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(varnel_cli::ParseCommandLine(args));
    } catch (const varnel_cli::UsageError& e) {
        std::fprintf(stderr, "varnel: %s\n", e.what());
        return varnel_cli::kExitUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnel: %s\n", e.what());
        return varnel_cli::kExitFailure;
    }
}

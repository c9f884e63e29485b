#include "commands.h"

#include <cstdio>
#include <vector>

#include "input_file.h"

namespace varnel_cli {

// The encoding registry is not part of the library yet: no name is known, and the list is
// empty. Inputs are still checked, so that the messages for unreadable files hold already.
int RunConvert(const Invocation& inv) {
    std::vector<InputFile> inputs;
    for (const std::string& path : inv.inputs)
        inputs.emplace_back(path);
    std::fprintf(stderr, "varnel: unknown encoding '%s'; run 'varnel list' for the names\n",
                 inv.from.c_str());
    return kExitUsage;
}

int RunList(const Invocation&) {
    return kExitSuccess;
}

}  // namespace varnel_cli

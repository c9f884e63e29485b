// The texts printed by --help.
#pragma once

#include "options.h"

namespace varnel_cli {

// The usage of the tool as a whole (Command::kNone) or of one command.
const char* HelpText(Command command);
// The version of the package the tool was built with, such as "2.1.3".
const char* PackageVersion();

}  // namespace varnel_cli

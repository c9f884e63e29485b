// The texts printed by --help.
#pragma once

#include "options.h"

namespace varnel_cli {

// The usage of the tool as a whole (Command::kNone) or of one command.
const char* HelpText(Command command);

}  // namespace varnel_cli

// The commands of the varnel tool. Each returns the process exit status.
#pragma once

#include "options.h"

namespace varnel_cli {

constexpr int kExitSuccess = 0;
// The conversion itself failed: --on-error=fail met a problem, or reading or writing failed.
constexpr int kExitFailure = 1;
// The request was wrong before anything was converted: flags, encoding names, unreadable files.
constexpr int kExitUsage = 2;

int RunConvert(const Invocation& inv);
int RunList(const Invocation& inv);
int RunDetect(const Invocation& inv);

}  // namespace varnel_cli

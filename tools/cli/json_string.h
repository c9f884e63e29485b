// Text written as a JSON string, for the tool's --json output.
#pragma once

#include <string>

namespace varnel_cli {

// `text` in double quotes, with the quote, the backslash and the control characters escaped.
// Other bytes are written as they are: the tool's names and paths are UTF-8 or plain bytes.
std::string JsonString(const std::string& text);

}  // namespace varnel_cli

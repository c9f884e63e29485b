// Turning the names given to -f and -t into encodings, with messages that say what to do
// when a name is wrong.
#pragma once

#include <string>
#include <vector>

#include <varnel/encoding/external_encoding.h>

namespace varnel_cli {

enum class Direction { kInput, kOutput };

// A name that people type from iconv's habits, which the library's registry does not carry,
// and the registered encoding that reads and writes the same bytes.
struct ToolName {
    const char* name;
    const char* encoding;  // the registered name it stands for
};
const std::vector<ToolName>& ToolNames();

// The byte encoding registered under `name`, or the one a tool name stands for. Throws
// UsageError when there is none, when the name is a 16-bit encoding, or when the encoding
// cannot serve `direction` (the auto-detect encodings cannot be written).
const varnel::ExternalEncoding& ChooseEncoding(const std::string& name, Direction direction);

}  // namespace varnel_cli

// Turning the names given to -f and -t into encodings, with messages that say what to do
// when a name is wrong.
#pragma once

#include <string>

#include <varnel/encoding/external_encoding.h>

namespace varnel_cli {

enum class Direction { kInput, kOutput };

// The byte encoding registered under `name`. Throws UsageError when there is none, when the
// name is a 16-bit encoding, or when the encoding cannot serve `direction` (the auto-detect
// encodings cannot be written).
const varnel::ExternalEncoding& ChooseEncoding(const std::string& name, Direction direction);

}  // namespace varnel_cli

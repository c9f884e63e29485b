#include "encoding_choice.h"

#include "options.h"

#include <varnel/encoding/text_encoding.h>

namespace varnel_cli {

const varnel::ExternalEncoding& ChooseEncoding(const std::string& name, Direction direction) {
    const char* option = direction == Direction::kInput ? "-f" : "-t";
    if (name.empty()) throw UsageError(std::string("option ") + option + " needs an encoding name");
    const varnel::ExternalEncoding* encoding = varnel::ExternalEncoding::Lookup(name.c_str());
    if (encoding == nullptr) {
        if (varnel::TextEncoding::Lookup(name.c_str(), 2) != nullptr) {
            throw UsageError("'" + name +
                             "' is 16-bit text, which has no byte form of its own; name one "
                             "such as '" +
                             name + ":UTF-8' or '" + name + ":UCS-2'");
        }
        throw UsageError("unknown encoding '" + name + "' for " + option +
                         "; run 'varnel list' for the names");
    }
    if (direction == Direction::kInput && !encoding->IsValidForInput()) {
        throw UsageError(std::string("'") + encoding->Name() +
                         "' cannot be read; run 'varnel list'");
    }
    if (direction == Direction::kOutput && !encoding->IsValidForOutput()) {
        throw UsageError(std::string("'") + encoding->Name() +
                         "' can only be read (it detects the encoding of its input); name "
                         "the encoding to write with -t");
    }
    return *encoding;
}

}  // namespace varnel_cli

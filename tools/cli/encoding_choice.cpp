#include "encoding_choice.h"

#include "options.h"

#include <varnel/encoding/text_encoding.h>

namespace varnel_cli {
namespace {

// Names are compared as the registry compares them: ignoring case, '-', '_' and blanks.
std::string Folded(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return out;
}

const varnel::ExternalEncoding* LookupToolName(const std::string& name) {
    const std::string folded = Folded(name);
    for (const ToolName& tool : ToolNames()) {
        if (Folded(tool.name) == folded) return varnel::ExternalEncoding::Lookup(tool.encoding);
    }
    return nullptr;
}

}  // namespace

const std::vector<ToolName>& ToolNames() {
    // Each stands for the registered encoding that writes the same bytes as iconv does under
    // that name and reads what it reads. The UCS-2 encodings also take a byte-order mark at
    // the very start as one, where iconv's UTF-16LE and UTF-16BE keep it as U+FEFF.
    static const std::vector<ToolName> kNames = {
        {"UTF-16", "UCS-2"},  // a mark, then the machine's order
        {"UTF-16LE", "Unicode20:little-endian"},
        {"UCS-2LE", "Unicode20:little-endian"},
        {"UNICODELITTLE", "Unicode20:little-endian"},
        {"UTF-16BE", "BMP"},
        {"UCS-2BE", "BMP"},
        {"UNICODEBIG", "BMP"},
        {"windows-1251", "cp1251"},
        {"windows-1252", "cp1252"},
        {"ISO-8859-10", "Latin6"},
        {"ISO-8859-11", "Thai"},
        {"TIS-620", "Thai"},
        // Detect among the encodings of one language, then convert.
        {"auto-ja", "JapaneseAutoDetect"},
        {"auto-zh", "ChineseAutoDetect"},
        {"auto-ko", "KoreanAutoDetect"},
    };
    return kNames;
}

const varnel::ExternalEncoding& ChooseEncoding(const std::string& name, Direction direction) {
    const char* option = direction == Direction::kInput ? "-f" : "-t";
    if (name.empty()) throw UsageError(std::string("option ") + option + " needs an encoding name");
    const varnel::ExternalEncoding* encoding = varnel::ExternalEncoding::Lookup(name.c_str());
    if (encoding == nullptr) encoding = LookupToolName(name);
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

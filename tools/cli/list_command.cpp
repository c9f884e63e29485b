// `varnel list`: every registered encoding with its names, MIME name and code page, or with
// --transforms the transforms of `varnel convert --transform`.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "encoding_choice.h"
#include "json_string.h"
#include "transform_chain.h"

#include <varnel/encoding/encoding.h>

namespace varnel_cli {
namespace {

// One encoding as the two printers show it. The facts are gathered once here, so the table and the
// JSON cannot disagree about them.
struct EncodingEntry {
    uint32_t id;
    std::string name;
    std::vector<std::string> aliases;
    std::vector<std::string> tool_names;  // accepted by the tool only, not by the library
    std::string mime;                     // empty: none
    // 0 stands for no code page and is printed as "-" in the table and null in the JSON.
    uint32_t code_page;
    bool is_byte_encoding;
    bool readable;
    bool writable;
};

// Copies the names into strings of its own and settles the usability flags, so the printers need
// not ask the library again.
EncodingEntry Describe(const varnel::TextEncoding& encoding) {
    EncodingEntry entry;
    entry.id = encoding.GetTextEncodingID();
    entry.name = encoding.Name();
    for (uint32_t i = 0; i < encoding.CountNicknames(); ++i) {
        const char* alias = encoding.GetNickname(i);
        // The canonical name may be among the nicknames; it has a column of its own and is not
        // repeated as an alias.
        if (alias != nullptr && entry.name != alias) entry.aliases.emplace_back(alias);
    }
    // Assigning a null pointer to a std::string is undefined, so an encoding without a MIME name
    // leaves the field empty.
    if (encoding.MimeName() != nullptr) entry.mime = encoding.MimeName();
    entry.code_page = encoding.CodePage();
    // 16-bit encodings have no byte form of their own: convert reads and writes bytes, so
    // they are named here only for completeness (their byte forms are listed separately).
    entry.is_byte_encoding = encoding.IsExternalEncoding();
    // Tied to the byte form: a 16-bit encoding is neither readable nor writable here, whatever the
    // library answers for it.
    entry.readable = entry.is_byte_encoding && encoding.IsValidForInput();
    entry.writable = entry.is_byte_encoding && encoding.IsValidForOutput();
    for (const ToolName& tool : ToolNames()) {
        // Compares addresses, not names: a tool name belongs to this entry when the library
        // resolves its encoding to this very object.
        if (varnel::ExternalEncoding::Lookup(tool.encoding) == &encoding)
            entry.tool_names.emplace_back(tool.name);
    }
    return entry;
}

// Goes through the library's index from 0 to Count() - 1 and keeps that order. An index without an
// encoding is passed over, so the list can be shorter than Count().
std::vector<EncodingEntry> AllEncodings() {
    std::vector<EncodingEntry> entries;
    for (uint32_t i = 0; i < varnel::TextEncoding::Count(); ++i) {
        const varnel::TextEncoding* encoding = varnel::TextEncoding::Lookup(i);
        if (encoding != nullptr) entries.push_back(Describe(*encoding));
    }
    return entries;
}

// The 16-bit test has to come first: such an entry has neither flag set and would otherwise show
// as "-".
const char* Usability(const EncodingEntry& e) {
    if (!e.is_byte_encoding) return "16-bit";
    if (e.readable && e.writable) return "read,write";
    if (e.readable) return "read";
    return e.writable ? "write" : "-";
}

// The separator goes in only once there is text before it, so an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += ", ";
        out += part;
    }
    return out;
}

// The aliases, then the names only the tool accepts, marked as such.
std::string AliasColumn(const EncodingEntry& e) {
    // Aliases "a1, a2" with the tool name "t1" give "a1, a2 [tool: t1]"; without aliases the
    // bracket stands alone, with no space before it.
    std::string out = Joined(e.aliases);
    if (e.tool_names.empty()) return out;
    if (!out.empty()) out += " ";
    return out + "[tool: " + Joined(e.tool_names) + "]";
}

void PrintTable(const std::vector<EncodingEntry>& entries) {
    // The length of the heading "NAME", which is the least the column can be.
    std::size_t width = 4;
    for (const EncodingEntry& e : entries)
        width = std::max(width, e.name.size());
    // The "*" in a printf format takes an int; a size_t there would be undefined.
    int w = static_cast<int>(width);
    // Heading and rows use the same format, so a width changed here must be changed in the loop
    // too. Only the name column is measured; a longer value elsewhere pushes its row to the right
    // and is not cut.
    std::printf("%-*s  %-12s  %8s  %-10s  %s\n", w, "NAME", "MIME", "CODEPAGE", "USE", "ALIASES");
    for (const EncodingEntry& e : entries) {
        std::string code_page = e.code_page != 0 ? std::to_string(e.code_page) : "-";
        std::printf("%-*s  %-12s  %8s  %-10s  %s\n", w, e.name.c_str(),
                    e.mime.empty() ? "-" : e.mime.c_str(), code_page.c_str(), Usability(e),
                    AliasColumn(e).c_str());
    }
    std::printf(
        "\nNames in [tool: ...] are accepted by the varnel tool for iconv's habits; the "
        "library's lookup does not know them.\n");
}

// Names go through JsonString, since a quote or backslash in one would break the output. The other
// values are numbers, null or fixed words.
void PrintJson(const std::vector<EncodingEntry>& entries) {
    std::printf("[");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EncodingEntry& e = entries[i];
        std::string aliases;
        for (const std::string& alias : e.aliases) {
            if (!aliases.empty()) aliases += ", ";
            aliases += JsonString(alias);
        }
        std::string tool_names;
        for (const std::string& name : e.tool_names) {
            if (!tool_names.empty()) tool_names += ", ";
            tool_names += JsonString(name);
        }
        // The strings made in this call live until printf returns, so their c_str() pointers stay
        // valid. The comma is written before each entry but the first, which leaves none after the
        // last.
        std::printf(
            "%s\n  {\"id\": %u, \"name\": %s, \"aliases\": [%s], \"tool_names\": [%s], "
            "\"mime\": %s, "
            "\"codepage\": %s, \"kind\": \"%s\", \"input\": %s, \"output\": %s}",
            i == 0 ? "" : ",", static_cast<unsigned>(e.id), JsonString(e.name).c_str(),
            aliases.c_str(), tool_names.c_str(),
            e.mime.empty() ? "null" : JsonString(e.mime).c_str(),
            e.code_page != 0 ? std::to_string(e.code_page).c_str() : "null",
            e.is_byte_encoding ? "byte" : "16-bit", e.readable ? "true" : "false",
            e.writable ? "true" : "false");
    }
    // With no entries this completes "[]" on one line.
    std::printf("%s]\n", entries.empty() ? "" : "\n");
}

void PrintEncodings(bool json) {
    const std::vector<EncodingEntry> entries = AllEncodings();
    if (json) {
        PrintJson(entries);
    } else {
        PrintTable(entries);
    }
}

// Prints straight from the list in its own order, which needs no entry type. An empty list still
// gives valid JSON: brackets with only a line break between them.
void PrintTransforms(bool json) {
    const std::vector<TransformInfo>& list = TransformList();
    if (json) std::printf("[");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (json) {
            std::printf("%s\n  {\"name\": %s, \"description\": %s}", i == 0 ? "" : ",",
                        JsonString(list[i].name).c_str(), JsonString(list[i].description).c_str());
        } else {
            std::printf("%-12s %s\n", list[i].name, list[i].description);
        }
    }
    if (json) std::printf("\n]\n");
}

}  // namespace

// The printers ignore what printf returns; success is judged once, at the end.
int RunList(const Invocation& inv) {
    if (inv.list_transforms) {
        PrintTransforms(inv.json);
    } else {
        PrintEncodings(inv.json);
    }
    // Output may still sit in the buffer, so a full disk can show only at the flush. ferror also
    // catches a write that failed earlier, after which the flush itself may succeed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("varnel: cannot write the list to standard output\n", stderr);
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace varnel_cli

/*
 * Holds the usage texts as constant character arrays and hands out the one that belongs to a
 * command. HelpText picks by the parsed command and falls back to the text for the whole tool, so
 * a caller gets a printable string for every value. The arrays have static storage: the returned
 * pointers stay valid for the whole run and must not be freed. The texts repeat defaults, option
 * names and output words that are set in other code, and nothing checks that the two agree, so a
 * change there needs a change here.
 */
#include "help_text.h"

namespace varnel_cli {
namespace {

// The compiler joins the adjacent literals into one string and adds nothing between them, so each
// line has to carry its own \n; without it two lines would run together. The second usage line,
// with no command word, stands for convert.
const char kToolHelp[] =
    "Usage: varnel COMMAND [OPTIONS] [ARGUMENTS]\n"
    "       varnel -f FROM -t TO [OPTIONS] [FILE...]   (convert, as iconv takes it)\n"
    "       varnel --help | --version | --list\n"
    "\n"
    "Converts text between legacy byte encodings and Unicode.\n"
    "\n"
    "Commands:\n"
    "  convert   convert files or standard input from one encoding to another\n"
    "  list      list every encoding with its names, MIME name and code page\n"
    "  detect    name the encoding of Japanese, Chinese or Korean text\n"
    "  help      show the usage of a command (varnel help convert)\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this text\n"
    "  -V, --version  print the version of the tool and of the library\n"
    "  -l, --list     the same as 'varnel list'\n"
    "\n"
    "Run 'varnel COMMAND --help' for the options of a command.\n";

// The wording on --on-error follows PolicyBehavior: replace and entity both leave a decoding
// problem to the base behavior, and they part only when encoding. The sample reference is decimal
// because the handler builds it with std::to_string: U+263A is 9786, hence &#9786;. The two
// read-related exit statuses match two moments: InputFile's constructor throws UsageError for a
// file that cannot be opened at the start, while Open and Read throw IoError once the conversion
// is under way. The iconv names mentioned near the end come from ToolNames(), so removing one
// there makes this text wrong.
const char kConvertHelp[] =
    "Usage: varnel convert [-f FROM] [-t TO] [-o OUT] [OPTIONS] [FILE...]\n"
    "\n"
    "Converts the FILEs, one after the other, or standard input when there is none (or for\n"
    "a FILE of '-'), from encoding FROM to encoding TO, and writes the result to standard\n"
    "output or to OUT. Memory use does not grow with the size of the input.\n"
    "\n"
    "Options:\n"
    "  -f, --from=FROM        encoding of the input (default UTF-8); also --from-code\n"
    "  -t, --to=TO            encoding of the output (default UTF-8); also --to-code\n"
    "  -o, --output=OUT       write to OUT instead of standard output; OUT is replaced only\n"
    "                         when the conversion succeeds, so it may also be an input\n"
    "      --on-error=POLICY  what to do with bytes that cannot be decoded and characters\n"
    "                         that cannot be encoded:\n"
    "                           replace  U+FFFD when decoding, the substitute when encoding\n"
    "                                    (the default)\n"
    "                           skip     leave them out (also -c)\n"
    "                           fail     stop at the first one, name its offset, exit 1;\n"
    "                                    what came before it is still written to\n"
    "                                    standard output\n"
    "                           entity   U+FFFD when decoding; when encoding, a numeric\n"
    "                                    character reference (&#9786;) for each character\n"
    "                                    the output cannot hold\n"
    "                         replace and skip say on standard error how many places\n"
    "                         they changed and where the first was\n"
    "      --substitute=TEXT  with replace: write TEXT (UTF-8, converted to TO) in place of\n"
    "                         each character that TO cannot hold, instead of the encoding's\n"
    "                         substitute byte\n"
    "      --transform=NAMES  apply the transforms NAME[,NAME...] in that order between\n"
    "                         decoding and encoding (upper, lower, fullwidth, halfwidth,\n"
    "                         katakana, hiragana, simplified, traditional, decompose,\n"
    "                         compose, canonical, lf, crlf, cr); may be given again\n"
    "  -q, --quiet            do not print that summary (also -s, --silent)\n"
    "      --verbose          name each input on standard error as its turn comes\n"
    "  -h, --help             show this text\n"
    "\n"
    "UTF-8 input must be well formed: overlong forms and encoded surrogates (CESU-8) are\n"
    "problems like any other bad bytes.\n"
    "\n"
    "Encoding names are matched ignoring case, '-', '_' and blanks: 'ISO-8859-1', 'iso8859_1'\n"
    "and 'latin1' are the same. A variant is named PARENT:VARIATION, e.g. Unicode:UTF-8.\n"
    "iconv's names such as UTF-16, UTF-16LE, UCS-2BE, windows-1252 and TIS-620 are accepted\n"
    "too. Run 'varnel list' for every name.\n"
    "\n"
    "Examples:\n"
    "  varnel -f latin1 -t UTF-8 old.txt > new.txt\n"
    "  varnel convert -f cp1252 -o notes.txt notes.txt\n"
    "  varnel convert -t ASCII --on-error=fail report.txt\n"
    "  varnel convert -f UTF-16 -c data.txt\n"
    "  varnel convert -f UTF-8 -t UTF-16LE --quiet < in.txt > out.txt\n"
    "  varnel convert -f Shift_JIS --transform=halfwidth,compose,lf memo.txt\n"
    "\n"
    "Exit status: 0 on success, 1 when the conversion failed (--on-error=fail, or a read or\n"
    "write error), 2 for a usage error, an unknown encoding or an unreadable file.\n";

// The split into byte and 16-bit encodings mirrors ChooseEncoding, which refuses a bare 16-bit
// name and suggests its :UTF-8 or :UCS-2 form instead. It also asks the library's lookup first and
// the tool's own names second, so a tool name that the registry also carried would resolve to the
// registry's encoding.
const char kListHelp[] =
    "Usage: varnel list [--transforms] [--json]\n"
    "\n"
    "Lists every encoding the library registers, one per line: its primary name, its MIME\n"
    "name, its code page, how convert can use it, and its aliases. USE is read,write for\n"
    "the byte encodings, read for the auto-detecting ones (-f only), and 16-bit for the\n"
    "internal 16-bit forms, which convert reads and writes through their byte forms (for\n"
    "example Unicode:UTF-8 or UCS-2). Any name or alias may be given to -f and -t.\n"
    "\n"
    "Names in [tool: ...] after the aliases are accepted by the varnel tool (for iconv's\n"
    "habits) but not by the library's lookup.\n"
    "\n"
    "Options:\n"
    "  --transforms  list the transforms of 'varnel convert --transform' instead, with\n"
    "                what each does\n"
    "  --json        print a JSON array of objects with the keys id, name, aliases,\n"
    "                tool_names, mime, codepage, kind (byte or 16-bit), input and output\n"
    "                (with --transforms: name and description) instead\n"
    "  -h, --help    show this text\n";

// The words "decided" and "assumed" and the JSON keys are printed literally by RunDetect and
// PrintJson; scripts may depend on them, so text and code have to change together. The default
// language agrees with LanguageOf, which takes Japanese for everything but zh and ko. Quotes
// inside the text are escaped because it is an ordinary string literal, not a raw one.
const char kDetectHelp[] =
    "Usage: varnel detect [--lang ja|zh|ko] [--json] [FILE...]\n"
    "\n"
    "Reads each FILE (standard input when none is given, or for \"-\") until one encoding of\n"
    "the language fits it better than the others, and prints one line per file: the name,\n"
    "the encoding, and \"decided\", or \"assumed\" when the text fits several equally well\n"
    "(plain ASCII, or GB 2312 text, which is also well-formed Big5) and the first of them\n"
    "was taken. A file is read once, and only as far as the decision needs.\n"
    "\n"
    "Candidates, the first taken on a tie: ja Shift_JIS, EUC-JP, UTF-8, ISO-2022-JP, UCS-2\n"
    "with a byte-order mark; zh HZ, GB2312, Big5, UTF-8, UCS-2; ko ISO-2022-KR, EUC-KR.\n"
    "'varnel convert -f auto-ja' (auto-zh, auto-ko) detects the same way and converts.\n"
    "\n"
    "Options:\n"
    "  --lang L    the language: ja (the default), zh or ko\n"
    "  --json      print a JSON array of objects with the keys file, encoding, decided,\n"
    "              bytes_examined and candidates (name, score, tie_breaker) instead\n"
    "  -h, --help  show this text\n";

}  // namespace

// The version is fixed when this file is compiled: the macro has to expand to a string, quotes
// included, and a build that leaves it undefined stops here with an error. A changed version
// therefore shows only after this file is compiled again.
const char* PackageVersion() {
    return VARNEL_PACKAGE_VERSION;
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// here when a command is added. Until it gets a case of its own, such a command shows the text of
// the whole tool.
const char* HelpText(Command command) {
    switch (command) {
        case Command::kConvert:
            return kConvertHelp;
        case Command::kList:
            return kListHelp;
        case Command::kDetect:
            return kDetectHelp;
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        case Command::kNone:
            break;
    }
    return kToolHelp;
}

}  // namespace varnel_cli

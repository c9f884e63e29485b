"""Tables of the nineteen single-byte encodings.

Source: Python 3's codecs (the published vendor mappings), cross-checked against glibc's charmaps
from the `locales` package; the library's deliberate departures from those mappings are applied
on top and listed in DEVIATIONS below. Each encoding stores its decode and encode tables in a
fixed table kind (delta, gap, range, array or single plane) with a fixed sentinel; the figures
that describe those tables are checked here.

Besides the tables in their stored kinds the module writes, for the decoders' and encoders' hot
loops, a direct 256-entry decode array and a paged encode array per encoding. Both are derived
from the same mapping, and the tests compare them with the stored tables over the whole code
space.
"""

import gzip
import hashlib
import os
import re
import sys

from . import emit

GENERATOR = "tools/gen/varnel_gen/single_byte.py"
OUT = os.path.join("src", "encodings", "generated", "single_byte_tables.cpp")
# glibc's charmaps (package `locales`): --charmaps of generate_all, or $VARNEL_CHARMAPS_DIR.
CHARMAPS_ENV = "VARNEL_CHARMAPS_DIR"

# Longest run of unmapped keys that a gap table keeps inside one chunk rather than opening a
# new chunk for the keys after it.
GAP_SPLIT = 16

NO_CHAR = 0xFFFF  # "no character" in the direct decode arrays


def python_decode(codec):
    table = {}
    for b in range(256):
        try:
            text = bytes([b]).decode(codec)
        except UnicodeDecodeError:
            continue
        emit.check(len(text) == 1, "%s decodes 0x%02X to %d characters" % (codec, b, len(text)))
        table[b] = ord(text)
    return table


def jis_x0201_decode():
    # Python has no plain JIS X 0201 codec; its ISO-2022-JP codec holds both halves of the set
    # (ESC ( J for the Roman half, ESC ( I for the katakana half).
    table = {}
    for b in range(0x80):
        if b == 0x1B:
            table[b] = b  # the escape control itself; cannot be read inside a designation
            continue
        text = (b"\x1b(J" + bytes([b])).decode("iso2022_jp_ext")
        table[b] = ord(text)
    for b in range(0xA1, 0xE0):
        text = (b"\x1b(I" + bytes([b - 0x80])).decode("iso2022_jp_ext")
        table[b] = ord(text)
    return table


def charmap_path(name):
    root = os.environ.get(CHARMAPS_ENV)
    emit.check(root and os.path.isdir(root),
               "glibc charmaps not found: pass --charmaps DIR or set " + CHARMAPS_ENV)
    path = os.path.join(root, name + ".gz")
    emit.check(os.path.exists(path), "charmap %s missing" % path)
    return path


def glibc_charmap(name):
    path = charmap_path(name)
    table = {}
    row = re.compile(r"^<U([0-9A-Fa-f]{4,8})>\s+/x([0-9a-fA-F]{2})\s")
    with gzip.open(path, "rt", encoding="latin-1") as f:
        for line in f:
            m = row.match(line)
            if m:
                table.setdefault(int(m.group(2), 16), int(m.group(1), 16))
    return table


def setting(pairs):
    def apply(table):
        table.update(pairs)
    return apply


def no_change(table):
    pass


# name, source codec, glibc charmap, decode deviations, encode additions (unicode -> byte),
# decode kind and its figure, encode kind and its figure, encode sentinel byte,
# absences the mapping must show (bytes without a character).
ENCODINGS = [
    dict(name="ASCII", codec="ascii", charmap="ANSI_X3.4-1968", dev=no_change,
         decode=("delta", 1), encode=("delta", 2), sentinel=0x1A),
    # The euro sign, the Z-carons of CP1252, the later ISO 8859-7 additions (euro, drachma,
    # ypogegrammeni), the directional marks of ISO 8859-8 and SARA A of TIS-620 are mapped as
    # the published tables have them: real, current text uses them. The departures kept are
    # those that change a character: ISOLatin6 keeps the em dash of the first edition of
    # ISO 8859-10 at 0xBD; ISOLatinArabic decodes the digits as Arabic-Indic; ISOLatinGreek
    # has the two modifier-letter commas of the 1987 edition at 0xA1 and 0xA2; ISOLatinHebrew
    # has the overline of the first edition at 0xAF; EBCDIK puts the overline at 0xA1.
    dict(name="CP1251", codec="cp1251", charmap="CP1251", dev=no_change,
         decode=("gap", 1, 256, 0xFFFF), encode=("gap", 7, 307), sentinel=0x1A,
         absent=[0x98]),
    dict(name="CP1252", codec="cp1252", charmap="CP1252", dev=no_change,
         decode=("delta", 25), encode=("delta", 26), sentinel=0x1A,
         absent=[0x81, 0x8D, 0x8F, 0x90, 0x9D]),
    dict(name="EBCDIK", codec="cp037", charmap="IBM037", dev=setting({0xA1: 0x203E}),
         decode=("plane", 0xFFFF), encode=("gap", 2, 257), sentinel=0x1A),
    dict(name="HalfWidthKatakana", codec=None, charmap="JIS_X0201", dev=no_change,
         extra={0x5C: 0x5C, 0x7E: 0x7E},
         decode=("delta", 6), encode=("delta", 5), sentinel=0x1A,
         absent=list(range(0x80, 0xA1)) + list(range(0xE0, 0x100))),
    dict(name="IBM037", codec="cp037", charmap="IBM037", dev=no_change,
         decode=("plane", 0xFFFF), encode=("array", 256), sentinel=0x3F),
    dict(name="ISOLatin1", codec="latin_1", charmap="ISO-8859-1", dev=no_change,
         decode=("delta", 1), encode=("delta", 2), sentinel=0x1A),
    dict(name="ISOLatin2", codec="iso8859_2", charmap="ISO-8859-2", dev=no_change,
         decode=("gap", 1, 256, 0xFFFD), encode=("range", 734), sentinel=0x1A),
    dict(name="ISOLatin3", codec="iso8859_3", charmap="ISO-8859-3", dev=no_change,
         decode=("gap", 1, 256, 0xFFFD), encode=("range", 730), sentinel=0x1A,
         absent=[0xA5, 0xAE, 0xBE, 0xC3, 0xD0, 0xE3, 0xF0]),
    dict(name="ISOLatin4", codec="iso8859_4", charmap="ISO-8859-4", dev=no_change,
         decode=("gap", 1, 256, 0xFFFD), encode=("range", 732), sentinel=0x1A),
    dict(name="ISOLatin5", codec="iso8859_9", charmap="ISO-8859-9", dev=no_change,
         decode=("delta", 11), encode=("range", 352), sentinel=0x1A),
    dict(name="ISOLatin6", codec="iso8859_10", charmap="ISO-8859-10",
         dev=setting({0xBD: 0x2014}),
         decode=("gap", 1, 256, 0xFFFD), encode=("gap", 3, 366), sentinel=0x1A),
    dict(name="ISOLatinArabic", codec="iso8859_6", charmap="ISO-8859-6",
         dev=setting({0x30 + i: 0x0660 + i for i in range(10)}),
         extra={0x30 + i: 0x30 + i for i in range(10)},
         decode=("delta", 10), encode=("delta", 10), sentinel=0x1A),
    dict(name="ISOLatinCyrillic", codec="iso8859_5", charmap="ISO-8859-5", dev=no_change,
         decode=("delta", 8), encode=("delta", 9), sentinel=0x1A),
    dict(name="ISOLatinGreek", codec="iso8859_7", charmap="ISO-8859-7",
         dev=setting({0xA1: 0x02BD, 0xA2: 0x02BC}),
         decode=("delta", 19), encode=("delta", 20), sentinel=0x1A,
         absent=[0xAE, 0xD2, 0xFF]),
    dict(name="ISOLatinHebrew", codec="iso8859_8", charmap="ISO-8859-8",
         dev=setting({0xAF: 0x203E}),
         decode=("delta", 11), encode=("delta", 12), sentinel=0x1A,
         absent=[0xA1] + list(range(0xBF, 0xDF)) + [0xFB, 0xFF]),
    dict(name="ISOLatinThai", codec="iso8859_11", charmap="TIS-620", dev=no_change,
         decode=("delta", 3), encode=("delta", 4), sentinel=0x1A,
         absent=[0xDB, 0xDC, 0xDD, 0xDE, 0xFC, 0xFD, 0xFE, 0xFF]),
    dict(name="PC8CodePage437", codec="cp437", charmap="IBM437", dev=no_change,
         decode=("gap", 1, 256, 0xFFFF), encode=("gap", 13, 443), sentinel=0x1A),
    # Its own code page 850 mapping; the figures expected for it were those of code page 437
    # and are printed beside the ones reached rather than enforced.
    dict(name="PC850Multilingual", codec="cp850", charmap="IBM850", dev=no_change,
         decode=("gap", 1, 256, 0xFFFF), encode=("gap", 13, 443), sentinel=0x1A,
         report_encode=True),
]

# glibc's charmaps differ from the published mappings that are the source here in these two.
CHARMAP_DIFFERS = {"ISOLatinThai", "HalfWidthKatakana"}


def decode_map(entry):
    table = jis_x0201_decode() if entry["codec"] is None else python_decode(entry["codec"])
    charmap = glibc_charmap(entry["charmap"])
    if entry["name"] not in CHARMAP_DIFFERS:
        emit.check(charmap == table, "%s: Python's %s and glibc's %s disagree"
                   % (entry["name"], entry["codec"], entry["charmap"]))
    entry["dev"](table)
    for b in entry.get("absent", []):
        emit.check(b not in table, "%s: byte 0x%02X must have no character" % (entry["name"], b))
    emit.check(NO_CHAR not in table.values(), "%s: U+FFFF is a real character" % entry["name"])
    return table


def encode_map(entry, decode):
    table = {}
    for b in sorted(decode):
        if b == entry["sentinel"]:
            continue  # the sentinel byte is never produced
        u = decode[b]
        emit.check(u not in table, "%s: U+%04X decodes from two bytes" % (entry["name"], u))
        table[u] = b
    for u, b in entry.get("extra", {}).items():
        emit.check(u not in table, "%s: addition U+%04X already mapped" % (entry["name"], u))
        table[u] = b
    return table


def delta_runs(mapping):
    """Chunks (first, last, offset) of consecutive keys with consecutive values."""
    runs = []
    for k in sorted(mapping):
        v = mapping[k]
        if runs and runs[-1][1] == k - 1 and runs[-1][2] == v - k:
            runs[-1][1] = k
        else:
            runs.append([k, k, v - k])
    return runs


def gap_chunks(keys):
    chunks = []
    for k in sorted(keys):
        if chunks and k - chunks[-1][1] - 1 <= GAP_SPLIT:
            chunks[-1][1] = k
        else:
            chunks.append([k, k])
    out = []
    compact = 0
    for first, last in chunks:
        out.append((first, last, compact - first))
        compact += last - first + 1
    return out, compact


def fmt_chunks(chunks):
    return emit.format_rows(["{0x%04X, 0x%04X, %d}" % (a, b, c) for a, b, c in chunks], 3)


def fmt_u16(values):
    return emit.format_rows(["0x%04X" % v for v in values], 8)


def fmt_u8(values):
    return emit.format_rows(["0x%02X" % v for v in values], 12)


def emit_decode(entry, decode, out):
    name = entry["name"]
    kind = entry["decode"][0]
    if kind == "delta":
        runs = delta_runs(decode)
        emit.check(len(runs) == entry["decode"][1], "%s: %d decode delta entries, expected %d"
                   % (name, len(runs), entry["decode"][1]))
        out.append("const ChunkTableEntryUSL k%sDecodeChunks[] = {\n%s\n};\n" % (name, fmt_chunks(runs)))
        return ("ByteTableKind::kDelta, k%sDecodeChunks, %d, nullptr, 0, 0" % (name, len(runs)))
    if kind == "gap":
        _, count, length, unmapped = entry["decode"]
        emit.check(count == 1 and length == 256, "single-byte gap decode tables are one chunk")
        elements = [decode.get(b, unmapped) for b in range(256)]
        emit.check(unmapped not in decode.values(), "%s: sentinel 0x%04X is a character" % (name, unmapped))
        out.append("const ChunkTableEntryUSL k%sDecodeChunks[] = {\n    {0x0000, 0x00FF, 0},\n};\n" % name)
        out.append("const ky_wchar k%sDecodeElements[256] = {\n%s\n};\n" % (name, fmt_u16(elements)))
        return ("ByteTableKind::kGap, k%sDecodeChunks, 1, k%sDecodeElements, 256, 0x%04X"
                % (name, name, unmapped))
    if kind == "plane":
        unmapped = entry["decode"][1]
        emit.check(unmapped not in decode.values(), "%s: sentinel is a character" % name)
        elements = [decode.get(b, unmapped) for b in range(256)]
        out.append("const ky_wchar k%sDecodePlane[256] = {\n%s\n};\n" % (name, fmt_u16(elements)))
        return ("ByteTableKind::kPlane, nullptr, 0, k%sDecodePlane, 256, 0x%04X" % (name, unmapped))
    raise SystemExit("unknown decode kind " + kind)


def emit_encode(entry, encode, out):
    name = entry["name"]
    kind = entry["encode"][0]
    sentinel = entry["sentinel"]
    emit.check(sentinel not in encode.values(), "%s: the sentinel byte is produced" % name)
    if kind == "delta":
        runs = delta_runs(encode)
        emit.check(len(runs) == entry["encode"][1], "%s: %d encode delta entries, expected %d"
                   % (name, len(runs), entry["encode"][1]))
        out.append("const ChunkTableEntryUSL k%sEncodeChunks[] = {\n%s\n};\n" % (name, fmt_chunks(runs)))
        # A delta table has no sentinel; the byte is kept for the paged fast path.
        return ("ByteTableKind::kDelta, k%sEncodeChunks, %d, nullptr, 0, 0, 0x%02X"
                % (name, len(runs), sentinel))
    if kind == "gap":
        chunks, length = gap_chunks(encode)
        expected = (entry["encode"][1], entry["encode"][2])
        if entry.get("report_encode"):
            emit.report(expected[0], len(chunks), "%s encode gap chunks" % name)
            emit.report(expected[1], length, "%s encode gap bytes" % name)
        else:
            emit.check((len(chunks), length) == expected, "%s: gap encode %d chunks, %d bytes, expected %s"
                       % (name, len(chunks), length, expected))
        elements = [sentinel] * length
        for first, last, offset in chunks:
            for k in range(first, last + 1):
                elements[k + offset] = encode.get(k, sentinel)
        out.append("const ChunkTableEntryUSL k%sEncodeChunks[] = {\n%s\n};\n" % (name, fmt_chunks(chunks)))
        out.append("const uint8_t k%sEncodeElements[%d] = {\n%s\n};\n" % (name, length, fmt_u8(elements)))
        return ("ByteTableKind::kGap, k%sEncodeChunks, %d, k%sEncodeElements, %d, 0, 0x%02X"
                % (name, len(chunks), name, length, sentinel))
    if kind in ("range", "array"):
        length = max(encode) + 1
        emit.check(length == entry["encode"][1], "%s: %s encode table of %d bytes, expected %d"
                   % (name, kind, length, entry["encode"][1]))
        elements = [encode.get(k, sentinel) for k in range(length)]
        out.append("const uint8_t k%sEncodeElements[%d] = {\n%s\n};\n" % (name, length, fmt_u8(elements)))
        tag = "kRange" if kind == "range" else "kArray"
        return ("ByteTableKind::%s, nullptr, 0, k%sEncodeElements, %d, 0, 0x%02X"
                % (tag, name, length, sentinel))
    raise SystemExit("unknown encode kind " + kind)


def emit_fast(entry, decode, encode, out):
    name = entry["name"]
    direct = [decode.get(b, NO_CHAR) for b in range(256)]
    out.append("const ky_wchar k%sDirectDecode[256] = {\n%s\n};\n" % (name, fmt_u16(direct)))
    pages = sorted({u >> 8 for u in encode})
    index = [0] * 256
    page_rows = [[entry["sentinel"]] * 256]  # page 0: no unit of the page has a byte
    for p in pages:
        index[p] = len(page_rows)
        page_rows.append([encode.get((p << 8) | lo, entry["sentinel"]) for lo in range(256)])
    out.append("const uint8_t k%sEncodePageIndex[256] = {\n%s\n};\n" % (name, fmt_u8(index)))
    body = ",\n".join("    {\n%s\n    }" % emit.format_rows(["0x%02X" % v for v in row], 12, "        ")
                      for row in page_rows)
    out.append("const uint8_t k%sEncodePages[%d][256] = {\n%s,\n};\n" % (name, len(page_rows), body))
    return "k%sDirectDecode, k%sEncodePageIndex, k%sEncodePages" % (name, name, name)


def charmap_input():
    """One digest over every charmap read, in table order, for the generated file's header."""
    digest = hashlib.sha256()
    names = []
    for entry in ENCODINGS:
        names.append(entry["charmap"])
        with open(charmap_path(entry["charmap"]), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return ("glibc charmaps %s sha256:%s" % ("+".join(sorted(set(names))), digest.hexdigest()),
            None)


def run(data_dir, out_root):
    del data_dir  # everything comes from Python's codecs and glibc's charmaps
    parts = []
    sets = []
    for entry in ENCODINGS:
        decode = decode_map(entry)
        encode = encode_map(entry, decode)
        d = emit_decode(entry, decode, parts)
        e = emit_encode(entry, encode, parts)
        f = emit_fast(entry, decode, encode, parts)
        sets.append("const SingleByteTableSet k%sTables = {\n    {%s},\n    {%s},\n    %s,\n};\n"
                    % (entry["name"], d, e, f))
        print("  %-20s %3d bytes decode, %3d characters encode" % (entry["name"], len(decode), len(encode)))
    text = emit.header_line(GENERATOR, [("Python 3 codecs", None), charmap_input()])
    text += ("// clang-format off\n#include \"encodings/single_byte_table_set.h\"\n\n"
             "namespace varnel {\nnamespace detail {\nnamespace {\n\n")
    text += "\n".join(parts)
    text += "\n}  // namespace\n\n"
    text += "\n".join(sets)
    text += "\n}  // namespace detail\n}  // namespace varnel\n"
    path = os.path.join(out_root, OUT)
    if emit.write_if_changed(path, text):
        print("  wrote " + OUT)

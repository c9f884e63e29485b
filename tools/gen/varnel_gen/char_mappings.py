"""The one-code character mappings of the character database: simple case and width pairs.

Input: UnicodeData-2.0.14.txt (the Unicode 2.0 character database).

- Case: the simple uppercase (field 12) and lowercase (field 13) mappings of every code, as plane
  tables of 16-bit values (0 = unchanged).
- Width: every <wide> and <narrow> compatibility decomposition of one character taken as a pair
  of a wide and a narrow form, with WIDTH_CHANGES on top, as two gap tables that are each
  other's inverse.

Writes src/chardata/generated/case_tables.cpp and src/chardata/generated/width_pair_tables.cpp.
"""

import os

from . import emit
from .unicode_data import decomposition_tag

INPUT = "UnicodeData-2.0.14.txt"
GENERATOR = "tools/gen/varnel_gen/char_mappings.py"

UPPER_COUNT = 673
LOWER_COUNT = 704
UPPER_PLANES = [0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x1E, 0x1F, 0x21, 0x24, 0xFF]
LOWER_PLANES = [0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x10, 0x1E, 0x1F, 0x21, 0x24, 0xFF]
WIDTH_PAIRS = 224

# Rows the generated tables must hold (key, value).
UPPER_ROWS = [(0x0131, 0x0049), (0x017F, 0x0053), (0x01C5, 0x01C4), (0x01C6, 0x01C4),
              (0x0258, 0x018E), (0x1F80, 0x1F88), (0x24D0, 0x24B6), (0xFF41, 0xFF21)]
LOWER_ROWS = [(0x0130, 0x0069), (0x01C5, 0x01C6), (0x018E, 0x0258), (0x10A0, 0x10D0),
              (0x2160, 0x2170), (0xFF21, 0xFF41)]
UNMAPPED_UPPER = [0x00DF, 0x00B5, 0x03C2, 0x0345, 0x10D0]
HALF_ROWS = [(0x3000, 0x0020), (0xFFE6, 0x20A9), (0x30F2, 0xFF66), (0x3099, 0xFF9E),
             (0x309A, 0xFF9F), (0x3164, 0xFFA0), (0x25CB, 0xFFEE), (0x30AB, 0xFF76)]
NO_WIDTH_PAIR = [0x309B, 0x309C, 0x30AC]

# The halfwidth sound marks follow the kana they voice (U+FF76 U+FF9E is ガ), so their wide
# forms are the combining marks, which composition joins with the kana, not the spacing marks
# that their decompositions name.
WIDTH_CHANGES = {0xFF9E: 0x3099, 0xFF9F: 0x309A}

# Gap tables split their keys into runs wherever more than this many codes lie unused between
# two keys; smaller holes are stored as unmapped elements.
GAP_SPLIT = 8


def read_fields(path):
    """{code: fields} of every single-code line (case and width data never sit in ranges)."""
    out = {}
    with open(path, "r", encoding="ascii") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 14:
                continue
            out[int(fields[0], 16)] = fields
    return out


def case_maps(fields):
    upper, lower = {}, {}
    for code, f in fields.items():
        if f[12]:
            upper[code] = int(f[12], 16)
        if f[13]:
            lower[code] = int(f[13], 16)
    return upper, lower


class _Rec:
    def __init__(self, decomposition):
        self.decomposition = decomposition


def width_pairs(fields):
    """{wide: narrow} from the one-character <wide> and <narrow> decompositions."""
    pairs = {}
    for code, f in fields.items():
        tag, codes = decomposition_tag(_Rec(f[5]))
        if len(codes) != 1:
            continue
        if tag == "<wide>":
            pairs[code] = codes[0]
        elif tag == "<narrow>":
            pairs[codes[0]] = code
    for narrow, wide in WIDTH_CHANGES.items():
        pairs = {w: n for w, n in pairs.items() if n != narrow}
        pairs[wide] = narrow
    return pairs


def render_planes(name, mapping, ctype, fmt):
    """A plane table: one array per used page and the 256 page pointers."""
    pages = sorted({code >> 8 for code in mapping})
    out = []
    for page in pages:
        values = [mapping.get((page << 8) | low, 0) for low in range(256)]
        out.append("const %s k%sPage%02X[256] = {" % (ctype, name, page))
        out.append(emit.format_rows([fmt % v for v in values], 12))
        out.append("};")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const %s* const g%sPlanes[256] = {" % (ctype, name))
    items = [("k%sPage%02X" % (name, p)) if p in pages else "nullptr" for p in range(256)]
    out.append(emit.format_rows(items, 8))
    out.append("};")
    return out, pages


def gap_layout(mapping):
    """Splits the sorted keys into runs; returns [(first, last, offset)] and the value array."""
    keys = sorted(mapping)
    runs = []
    for k in keys:
        if runs and k - runs[-1][1] <= GAP_SPLIT:
            runs[-1][1] = k
        else:
            runs.append([k, k])
    chunks, values = [], []
    for first, last in runs:
        offset = len(values) - first
        chunks.append((first, last, offset))
        values.extend(mapping.get(c, 0) for c in range(first, last + 1))
    return chunks, values


def render_gap(name, mapping):
    chunks, values = gap_layout(mapping)
    out = ["const ChunkTableEntryUSL g%sChunks[] = {" % name]
    out.append(emit.format_rows(["{0x%04X, 0x%04X, %d}" % c for c in chunks], 4))
    out.append("};")
    out.append("const int32_t g%sChunkCount = %d;" % (name, len(chunks)))
    out.append("const uint16_t g%sValues[] = {" % name)
    out.append(emit.format_rows(["0x%04X" % v for v in values], 12))
    out.append("};")
    out.append("const int32_t g%sLength = %d;" % (name, len(values)))
    return out, len(chunks)


def run(data_dir, out_root):
    path = os.path.join(data_dir, INPUT)
    fields = read_fields(path)
    line = emit.header_line(GENERATOR, [(INPUT, path)])
    out_dir = os.path.join(out_root, "src", "chardata", "generated")

    upper, lower = case_maps(fields)
    emit.check(len(upper) == UPPER_COUNT, "uppercase mappings %d, not %d" % (len(upper), UPPER_COUNT))
    emit.check(len(lower) == LOWER_COUNT, "lowercase mappings %d, not %d" % (len(lower), LOWER_COUNT))
    for k, v in UPPER_ROWS:
        emit.check(upper.get(k) == v, "uppercase of %04X" % k)
    for k, v in LOWER_ROWS:
        emit.check(lower.get(k) == v, "lowercase of %04X" % k)
    for k in UNMAPPED_UPPER:
        emit.check(k not in upper, "%04X has no uppercase mapping" % k)
    emit.check(all(k <= 0xFFFF and v <= 0xFFFF and v != 0 for k, v in upper.items()), "16-bit case")

    text = [line.rstrip("\n"), "// clang-format off",
            "// Simple case mappings of Unicode 2.0: %d uppercase and %d lowercase codes, as plane"
            % (len(upper), len(lower)),
            "// tables of 16-bit values (0: the code is unchanged).",
            '#include "chardata/character_mapping_tables.h"', "",
            "namespace varnel {", "namespace detail {", "namespace {", ""]
    body, pages = render_planes("Uppercase", upper, "uint16_t", "0x%04X")
    emit.check(pages == UPPER_PLANES, "uppercase planes %s" % pages)
    text += body + ["", "namespace {", ""]
    body, pages = render_planes("Lowercase", lower, "uint16_t", "0x%04X")
    emit.check(pages == LOWER_PLANES, "lowercase planes %s" % pages)
    text += body + ["", "}  // namespace detail", "}  // namespace varnel", ""]
    emit.write_if_changed(os.path.join(out_dir, "case_tables.cpp"), "\n".join(text))
    print("  case: %d uppercase, %d lowercase" % (len(upper), len(lower)))

    pairs = width_pairs(fields)
    emit.check(len(pairs) == WIDTH_PAIRS, "width pairs %d, not %d" % (len(pairs), WIDTH_PAIRS))
    narrow = {v: k for k, v in pairs.items()}
    emit.check(len(narrow) == len(pairs), "width pairs are one to one")
    for k, v in HALF_ROWS:
        emit.check(pairs.get(k) == v, "halfwidth of %04X" % k)
    for k in NO_WIDTH_PAIR:
        emit.check(k not in pairs and k not in narrow, "%04X has no width pair" % k)
    text = [line.rstrip("\n"), "// clang-format off",
            "// The %d wide/narrow pairs of Unicode 2.0 as two gap tables, each the other's inverse"
            % len(pairs),
            "// (0: no counterpart).",
            '#include "chardata/character_mapping_tables.h"', "",
            "namespace varnel {", "namespace detail {", ""]
    body, half_chunks = render_gap("Halfwidth", pairs)
    text += body + [""]
    body, full_chunks = render_gap("Fullwidth", narrow)
    text += body + ["", "}  // namespace detail", "}  // namespace varnel", ""]
    emit.write_if_changed(os.path.join(out_dir, "width_pair_tables.cpp"), "\n".join(text))
    print("  width: %d pairs (%d and %d runs)" % (len(pairs), half_chunks, full_chunks))

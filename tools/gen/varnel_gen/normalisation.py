"""The tables of the decomposition, composition, mark and nominal-form transforms.

Input: UnicodeData-2.0.14.txt (the Unicode 2.0 character database).

- Decomposition: every canonical decomposition of exactly two characters, one level deep, as a
  plane table of 32-bit values (first character in the high half).
- Composition: the inverse, a sparse table keyed by first * 65536 + second, without the pairs
  of two ASCII characters (a digit and a full stop: "1." must not turn into U+2488).
- Combining marks: every spacing accent (a modifier, category Sk or Lm) whose compatibility
  decomposition is a space and one mark maps to that mark.
- Spacing marks: the inverse; a mark that two accents share maps to the one in SHARED_MARKS.
- Nominal forms: every character of U+FB00-U+FFEF whose decomposition (canonical or of any tag)
  has one or two characters maps to it, except the rows in NOMINAL_CHANGES.

- Decomposition ranges: the few ranges of units that the decomposition looks up; the rest is
  copied a block at a time. They run from the first decomposition to the last, leaving out the
  run without decompositions around each unit of PLAIN_AROUND.

Writes src/transforms/generated/normalisation_tables.cpp and decomposition_ranges.h.
"""

import os

from . import emit
from .unicode_data import decomposition_tag, read_records

INPUT = "UnicodeData-2.0.14.txt"
GENERATOR = "tools/gen/varnel_gen/normalisation.py"

DECOMPOSITIONS = 966
COMPOSITIONS = 966 - 9  # U+2488-U+2490 are not composed
# Every second character of a composition lies here; a bitmap over it lets the composition skip
# the search for the rest.
SECOND_RANGE = (0x0300, 0x3100)
DECOMPOSITION_PAGES = [0x00, 0x01, 0x02, 0x03, 0x04, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
                       0x1E, 0x1F, 0x22, 0x24, 0x30, 0xFB]
# Units inside runs of frequent characters that never decompose: text of these scripts and
# symbols needs no look-ups.
PLAIN_AROUND = {
    0x0391: "the Greek capitals without accents",
    0x03B1: "the Greek small letters without accents",
    0x2019: "punctuation, currency, letterlike symbols and arrows",
    0x4E00: "the ideographs and Hangul syllables",
}
DECOMPOSITION_RANGES = 5
COMBINING_MARKS = 20
SPACING_MARKS = 19
NOMINAL = 915
NOMINAL_SINGLE = 527
NOMINAL_PAIRS = 388
NOMINAL_RANGE = (0xFB00, 0xFFEF)

# A mark that two spacing accents decompose to: the accent it turns back into.
SHARED_MARKS = {0x0313: 0x1FBF}  # koronis and psili are the same mark; psili is its name
# The halfwidth sound marks become the spacing marks, whichever form a copy of the data names:
# out of halfwidth text they stand on their own, not on the kana before them.
NOMINAL_CHANGES = {0xFF9E: 0x309B, 0xFF9F: 0x309C}

DECOMPOSITION_ROWS = {
    0x01D5: (0x00DC, 0x0304), 0x00DC: (0x0055, 0x0308), 0x0386: (0x0391, 0x030D),
    0x0385: (0x00A8, 0x030D), 0x0344: (0x0308, 0x030D), 0x1F71: (0x03B1, 0x0301),
    0x1FEE: (0x00A8, 0x0301), 0x0390: (0x03B9, 0x0344), 0x03B0: (0x03C5, 0x0344),
    0x1FB4: (0x1F71, 0x0345), 0x0310: (0x0306, 0x0307), 0x04DA: (0x018F, 0x0308),
    0x04DB: (0x0259, 0x0308), 0x04EA: (0x019F, 0x0308), 0x04EB: (0x0275, 0x0308),
    0x09B0: (0x09AC, 0x09BC), 0x0A5C: (0x0A21, 0x0A3C), 0x0B5F: (0x0B2F, 0x0B3C),
    0x0E33: (0x0E4D, 0x0E32), 0x0EB3: (0x0ECD, 0x0EB2), 0x0F75: (0x0F74, 0x0F71),
    0x0F77: (0x0F76, 0x0F71), 0x0F79: (0x0F78, 0x0F71), 0x0F81: (0x0F80, 0x0F71),
    0x1E1C: (0x0114, 0x0327), 0x1E1D: (0x0115, 0x0327), 0x1EAC: (0x00C2, 0x0323),
    0x1EAD: (0x00E2, 0x0323), 0x1EB6: (0x0102, 0x0323), 0x1EB7: (0x0103, 0x0323),
    0x1EC6: (0x00CA, 0x0323), 0x1EC7: (0x00EA, 0x0323), 0x1ED8: (0x00D4, 0x0323),
    0x1ED9: (0x00F4, 0x0323), 0x2241: (0x007E, 0x0338), 0x2488: (0x0031, 0x002E),
    0x2490: (0x0039, 0x002E), 0x304C: (0x304B, 0x3099),
}
COMBINING_ROWS = {
    0x005E: 0x0302, 0x0060: 0x0300, 0x00A8: 0x0308, 0x00AF: 0x0304, 0x00B4: 0x0301,
    0x00B8: 0x0327, 0x02D8: 0x0306, 0x02D9: 0x0307, 0x02DA: 0x030A, 0x02DB: 0x0328,
    0x02DC: 0x0303, 0x02DD: 0x030B, 0x037A: 0x0345, 0x0384: 0x030D, 0x1FBD: 0x0313,
    0x1FBF: 0x0313, 0x1FC0: 0x0342, 0x1FFE: 0x0314, 0x309B: 0x3099, 0x309C: 0x309A,
}
NOMINAL_ROWS = {
    0xFB01: (0x0066, 0x0069), 0xFB4F: (0x05D0, 0x05DC), 0xFB2A: (0x05E9, 0x05C1),
    0xFE8D: (0x0627,), 0xFE30: (0x2025,), 0xFF21: (0x0041,), 0xFF5E: (0x007E,),
    0xFF76: (0x30AB,), 0xFFE0: (0x00A2,), 0xFFE8: (0x2502,), 0xFFEE: (0x25CB,),
    0xFF9E: (0x309B,), 0xFF9F: (0x309C,),
}
NOT_NOMINAL = [0xFB03, 0xFB2C, 0xFB2D, 0xFBE8, 0xFBE9, 0xFBF9, 0xFBFA, 0xFBFB]


def derive(records):
    decompose, nominal, combining = {}, {}, {}
    for code, rec in records.items():
        tag, codes = decomposition_tag(rec)
        if tag is None and len(codes) == 2:
            decompose[code] = tuple(codes)
        if NOMINAL_RANGE[0] <= code <= NOMINAL_RANGE[1] and 1 <= len(codes) <= 2:
            nominal[code] = tuple(codes)
        if (tag == "<compat>" and len(codes) == 2 and codes[0] == 0x0020
                and rec.category in ("Sk", "Lm")):
            combining[code] = codes[1]
    for code, value in NOMINAL_CHANGES.items():
        nominal[code] = (value,)
    spacing = {}
    for accent, mark in sorted(combining.items()):
        spacing.setdefault(mark, []).append(accent)
    spacing = {m: (SHARED_MARKS[m] if len(a) > 1 else a[0]) for m, a in spacing.items()}
    return decompose, nominal, combining, spacing


def check(decompose, nominal, combining, spacing):
    emit.check(len(decompose) == DECOMPOSITIONS, "decompositions %d" % len(decompose))
    pages = sorted({c >> 8 for c in decompose})
    emit.check(pages == DECOMPOSITION_PAGES, "decomposition pages %s" % pages)
    for code, pair in DECOMPOSITION_ROWS.items():
        emit.check(decompose.get(code) == pair, "decomposition of %04X" % code)
    emit.check(not any(0xAC00 <= c <= 0xD7A3 for c in decompose), "no Hangul decompositions")
    inverse = {pair: code for code, pair in decompose.items()}
    emit.check(len(inverse) == len(decompose), "compositions are unique")
    emit.check(combining == COMBINING_ROWS, "combining marks %s" % sorted(combining.items()))
    emit.check(len(spacing) == SPACING_MARKS and spacing[0x0313] == 0x1FBF, "spacing marks")
    singles = sum(1 for v in nominal.values() if len(v) == 1)
    emit.check(len(nominal) == NOMINAL, "nominal forms %d" % len(nominal))
    emit.check(singles == NOMINAL_SINGLE and len(nominal) - singles == NOMINAL_PAIRS,
               "nominal forms %d single" % singles)
    for code, value in NOMINAL_ROWS.items():
        emit.check(nominal.get(code) == value, "nominal form of %04X" % code)
    for code in NOT_NOMINAL:
        emit.check(code not in nominal, "%04X has no nominal form" % code)
    return inverse


def pack(codes):
    return codes[0] << 16 | codes[1] if len(codes) == 2 else codes[0]


def render_planes(name, mapping):
    pages = sorted({code >> 8 for code in mapping})
    out = ["namespace {", ""]
    for page in pages:
        values = [pack(mapping[(page << 8) | low]) if (page << 8) | low in mapping else 0
                  for low in range(256)]
        out.append("const uint32_t k%sPage%02X[256] = {" % (name, page))
        out.append(emit.format_rows(["0x%08X" % v for v in values], 8))
        out.append("};")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const uint32_t* const g%sPlanes[256] = {" % name)
    items = [("k%sPage%02X" % (name, p)) if p in pages else "nullptr" for p in range(256)]
    out.append(emit.format_rows(items, 8))
    out.append("};")
    return out


def render_sparse(name, entry, rows, fmt):
    out = ["const %s g%s[] = {" % (entry, name)]
    out.append(emit.format_rows([fmt % r for r in rows], 4))
    out.append("};")
    out.append("const int32_t g%sCount = %d;" % (name, len(rows)))
    return out


def decomposition_ranges(decompose):
    """[first, limit) ranges holding every decomposition, without the runs around PLAIN_AROUND."""
    cuts = []
    for unit in sorted(PLAIN_AROUND):
        emit.check(unit not in decompose, "%04X has no decomposition" % unit)
        first = unit
        while first - 1 not in decompose:
            first -= 1
        limit = unit
        while limit not in decompose:
            limit += 1
        cuts.append((first, limit))
    ranges, first = [], min(decompose)
    for cut_first, cut_limit in cuts:
        ranges.append((first, cut_first))
        first = cut_limit
    ranges.append((first, max(decompose) + 1))
    emit.check(len(ranges) == DECOMPOSITION_RANGES, "decomposition ranges %s" % ranges)
    emit.check(all(any(f <= c < l for f, l in ranges) for c in decompose),
               "every decomposition in a range")
    return ranges


def render_ranges(path, ranges):
    text = [emit.header_line(GENERATOR, [(INPUT, path)]).rstrip("\n"), "// clang-format off",
            "#pragma once", "", '#include "transforms/unit_scan.h"', "",
            "namespace varnel {", "namespace detail {", "",
            "// Every unit with a decomposition lies in one of these ranges; those outside them"
            " are copied",
            "// unchanged, a block at a time. Left out between them:"]
    text += ["//   %s," % PLAIN_AROUND[u] for u in sorted(PLAIN_AROUND)]
    text[-1] = text[-1][:-1] + "."
    text.append("constexpr UnitRange kMayDecompose[] = {")
    text.append(emit.format_rows(["{0x%04X, 0x%04X}" % r for r in ranges], 4))
    text += ["};", "", "}  // namespace detail", "}  // namespace varnel", ""]
    return "\n".join(text)


def run(data_dir, out_root):
    path = os.path.join(data_dir, INPUT)
    records = read_records(path)
    decompose, nominal, combining, spacing = derive(records)
    inverse = check(decompose, nominal, combining, spacing)
    compose = sorted((a << 16 | b, code) for (a, b), code in inverse.items()
                     if not (a < 0x80 and b < 0x80))
    emit.check(len(compose) == COMPOSITIONS, "compositions %d" % len(compose))
    emit.check(min(k & 0xFFFF for k, _ in compose) >= 0x0300, "every second character is a mark")
    text = [emit.header_line(GENERATOR, [(INPUT, path)]).rstrip("\n"), "// clang-format off",
            "// Decompositions (%d), compositions (%d), combining marks (%d), spacing marks (%d)"
            % (len(decompose), len(compose), len(combining), len(spacing)),
            "// and nominal forms (%d) of Unicode 2.0." % len(nominal),
            '#include "transforms/normalisation_tables.h"', "",
            "namespace varnel {", "namespace detail {", ""]
    text += render_planes("Decomposition", decompose) + [""]
    text += render_sparse("Compositions", "SparseTableEntryULUS", compose,
                          "{0x%08X, 0x%04X}") + [""]
    seconds = sorted({k & 0xFFFF for k, _ in compose})
    emit.check(seconds[0] >= SECOND_RANGE[0] and seconds[-1] < SECOND_RANGE[1], "second range")
    words = [0] * ((SECOND_RANGE[1] - SECOND_RANGE[0]) // 32)
    for c in seconds:
        words[(c - SECOND_RANGE[0]) // 32] |= 1 << ((c - SECOND_RANGE[0]) % 32)
    text += ["// Bit c - 0x%04X is set for every character c that ends a composition (%d of them)."
             % (SECOND_RANGE[0], len(seconds)),
             "const uint32_t gCompositionSecondBits[%d] = {" % len(words),
             emit.format_rows(["0x%08X" % w for w in words], 8), "};", ""]
    text += render_sparse("CombiningMarks", "SparseTableEntryUSUS", sorted(combining.items()),
                          "{0x%04X, 0x%04X}") + [""]
    text += render_sparse("SpacingMarks", "SparseTableEntryUSUS", sorted(spacing.items()),
                          "{0x%04X, 0x%04X}") + [""]
    text += render_planes("NominalForm", nominal)
    text += ["", "}  // namespace detail", "}  // namespace varnel", ""]
    out = os.path.join(out_root, "src", "transforms", "generated", "normalisation_tables.cpp")
    emit.write_if_changed(out, "\n".join(text))
    ranges = decomposition_ranges(decompose)
    emit.write_if_changed(os.path.join(os.path.dirname(out), "decomposition_ranges.h"),
                          render_ranges(path, ranges))
    singles = sum(1 for v in nominal.values() if len(v) == 1)
    print("  normalisation: %d decompositions, %d combining, %d spacing, %d nominal (%d + %d)"
          % (len(decompose), len(combining), len(spacing), len(nominal), singles,
             len(nominal) - singles))

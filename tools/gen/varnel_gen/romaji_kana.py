"""The syllable table of romaji to kana.

Input: Python 3's unicodedata (the kana are looked up by their Unicode names).

Each row is a prefix of letters and, for the vowels a i u e o, the kana that the prefix and the
vowel make, spelled as the names of the kana (KI SMALL YA is きゃ). KATAKANA gives the rows or
entries that the katakana machine spells differently (ファ for fa) or has alone (ヴァ, ヴャ).
ALIASES are prefixes that read as another one. The machines' state counts follow from the rows:
the start, every prefix, every doubled prefix and its continuations, and for katakana one state
per vowel.

Writes src/transforms/generated/romaji_kana_tables.cpp.
"""

import os
import unicodedata

from . import emit

GENERATOR = "tools/gen/varnel_gen/romaji_kana.py"
HIRAGANA_STATES = 64
KATAKANA_STATES = 71
VOWELS = "aiueo"


def y_row(base):
    return [base + " SMALL YA", None, base + " SMALL YU", None, base + " SMALL YO"]


def plain(consonant):
    return [consonant + v.upper() for v in VOWELS]


ROWS = [
    ("", ["A", "I", "U", "E", "O"]),
    ("k", plain("K")), ("ky", y_row("KI")),
    ("g", plain("G")), ("gy", y_row("GI")),
    ("s", ["SA", "SI", "SU", "SE", "SO"]), ("sh", ["SI SMALL YA", "SI", "SI SMALL YU", None,
                                                   "SI SMALL YO"]),
    ("z", ["ZA", "ZI", "ZU", "ZE", "ZO"]),
    ("zy", ["ZI SMALL YA", "ZI", "ZI SMALL YU", None, "ZI SMALL YO"]),
    ("j", ["ZI SMALL YA", "ZI", "ZI SMALL YU", None, "ZI SMALL YO"]),
    ("t", ["TA", "TI", "TU", "TE", "TO"]), ("ts", [None, None, "TU", None, None]),
    ("ty", ["TI SMALL YA", "TI", "TI SMALL YU", None, "TI SMALL YO"]),
    ("ch", ["TI SMALL YA", "TI", "TI SMALL YU", None, "TI SMALL YO"]),
    ("d", ["DA", "DI", "DU", "DE", "DO"]), ("dz", [None, "DI", "DU", None, None]),
    ("n", plain("N")), ("ny", y_row("NI")),
    ("h", ["HA", "HI", "HU", "HE", "HO"]), ("hy", y_row("HI")),
    ("f", ["HA", "HI", "HU", "HE", "HO"]), ("fy", y_row("HI")),
    ("b", plain("B")), ("by", y_row("BI")),
    ("p", plain("P")), ("py", y_row("PI")),
    ("m", plain("M")), ("my", y_row("MI")),
    ("y", ["YA", None, "YU", None, "YO"]),
    ("r", plain("R")), ("ry", y_row("RI")),
    ("w", ["WA", "WI", None, "WE", "WO"]),
    ("v", [None, None, "VU", None, None]),
    ("vy", [None, None, None, None, None]),
    ("x", ["SMALL A", "SMALL I", "SMALL U", "SMALL E", "SMALL O"]),
]
KATAKANA = {
    "f": ["HU SMALL A", "HU SMALL I", "HU", "HU SMALL E", "HU SMALL O"],
    "fy": y_row("HU"),
    "v": ["VU SMALL A", "VU SMALL I", "VU", "VU SMALL E", "VU SMALL O"],
    "vy": y_row("VU"),
}
ALIASES = {"sy": "sh", "tz": "ts", "jy": "j"}
# Letters typed twice make a doubled prefix; n, m and x have none, and cc must go on to cch.
NOT_DOUBLED = "nmx"


def kana(script, spelling):
    if spelling is None:
        return []
    out = []
    for part in spelling.replace("SMALL ", "SMALL_").split():
        out.append(ord(unicodedata.lookup("%s LETTER %s" % (script, part.replace("_", " ")))))
    return out


def states(rows):
    """The machine's states from its rows: start, prefixes, doubled prefixes and theirs."""
    prefixes = {p for p, entries in rows.items() if p and any(entries)}
    prefixes |= {p[0] for p in prefixes}  # c, the way to ch
    doubled = {p for p in prefixes if p[0] not in NOT_DOUBLED}
    return 1 + len(prefixes) + len({p[0] for p in doubled}) + len({p for p in doubled
                                                                   if len(p) > 1})


def run(data_dir, out_root):
    del data_dir
    hira = {p: [kana("HIRAGANA", s) for s in e] for p, e in ROWS}
    kata = {p: [kana("KATAKANA", s) for s in KATAKANA.get(p, e)] for p, e in ROWS}
    emit.check(hira["ky"][0] == [0x304D, 0x3083], "kya is U+304D U+3083")
    emit.check(kata["f"][0] == [0x30D5, 0x30A1], "katakana fa is U+30D5 U+30A1")
    emit.check(hira["v"][2] == [0x3094], "vu is U+3094")
    emit.check(all(len(k) <= 2 for row in kata.values() for k in row), "two kana at most")
    emit.report(HIRAGANA_STATES, states(hira), "hiragana machine states")
    emit.report(KATAKANA_STATES, states(kata) + len(VOWELS), "katakana machine states")
    text = [emit.header_line(GENERATOR, [("Python 3 unicodedata", None)]).rstrip(),
            "// clang-format off",
            '#include "transforms/romaji_kana_tables.h"', "",
            "namespace varnel {", "namespace detail {", "",
            "// Prefix, then per vowel a i u e o the hiragana and the katakana (0: none).",
            "const RomajiRow kRomajiRows[%d] = {" % len(ROWS)]

    def cell(k):
        k = k + [0] * (2 - len(k))
        return "{0x%04X, 0x%04X}" % tuple(k)

    for p, _ in ROWS:
        text.append('    {"%s", {%s}, {%s}},' % (p, ", ".join(cell(k) for k in hira[p]),
                                                  ", ".join(cell(k) for k in kata[p])))
    text += ["};", "", "// Prefixes that read as another one.",
             "const RomajiAlias kRomajiAliases[%d] = {" % len(ALIASES)]
    for a, b in sorted(ALIASES.items()):
        text.append('    {"%s", "%s"},' % (a, b))
    text += ["};", "", "}  // namespace detail", "}  // namespace varnel", ""]
    out = os.path.join(out_root, "src", "transforms", "generated", "romaji_kana_tables.cpp")
    emit.write_if_changed(out, "\n".join(text))

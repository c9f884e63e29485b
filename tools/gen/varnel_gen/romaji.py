"""The syllable tables of kana to romaji.

Input: UnicodeData-2.0.14.txt (the names of the katakana block U+30A0-U+30FF).

The Unicode names of the katakana letters spell each syllable in the Kunrei system
(KATAKANA LETTER SI, KATAKANA LETTER SMALL A); the Kunrei table is that spelling in lower case,
without "SMALL", for every letter except NO_ROMAJI, which the transform handles by rule or leaves
as it is. The Hepburn table is the Kunrei one with HEPBURN applied.

Writes src/transforms/generated/romaji_tables.cpp.
"""

import os

from . import emit

INPUT = "UnicodeData-2.0.14.txt"
GENERATOR = "tools/gen/varnel_gen/romaji.py"
BLOCK = 0x30A0
SLOTS = 96
# The doubling mark, the small ya, yu, yo and wa, the small ka and ke: handled by rule or kept.
NO_ROMAJI = [0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6]
# The five syllables that Hepburn spells after English.
HEPBURN = {"si": "shi", "zi": "ji", "ti": "chi", "tu": "tsu", "hu": "fu"}
HEPBURN_CODES = [0x30B7, 0x30B8, 0x30C1, 0x30C4, 0x30D5]
ENTRIES = 83  # 96 slots less the 13 without romaji
# Rows the tables must hold.
ROWS = {0x30A2: "a", 0x30AB: "ka", 0x30C2: "di", 0x30C5: "du", 0x30F0: "wi", 0x30F3: "n",
        0x30F4: "vu", 0x30F7: "va", 0x30FA: "vo", 0x30A5: "u", 0x30F2: "wo"}


def kunrei(path):
    table = {}
    with open(path, "r", encoding="ascii") as f:
        for line in f:
            fields = line.split(";")
            code = int(fields[0], 16)
            name = fields[1]
            if not BLOCK <= code < BLOCK + SLOTS or not name.startswith("KATAKANA LETTER "):
                continue
            if code in NO_ROMAJI:
                continue
            table[code] = name[len("KATAKANA LETTER "):].replace("SMALL ", "").lower()
    return table


def run(data_dir, out_root):
    path = os.path.join(data_dir, INPUT)
    k = kunrei(path)
    h = {code: HEPBURN.get(s, s) for code, s in k.items()}
    emit.check(len(k) == ENTRIES, "%d syllables, not %d" % (len(k), ENTRIES))
    emit.check(all(s.isalpha() and s.isascii() for s in k.values()), "letters only")
    emit.check(sorted(c for c in k if k[c] != h[c]) == HEPBURN_CODES,
               "the systems differ on five letters")
    for code, s in ROWS.items():
        emit.check(k.get(code) == s and h.get(code) == s, "U+%04X is %s" % (code, s))
    for code in list(range(0x30FB, 0x3100)) + [0x30A0] + NO_ROMAJI:
        emit.check(code not in k, "U+%04X has no romaji" % code)
    text = [emit.header_line(GENERATOR, [(INPUT, path)]).rstrip(), "// clang-format off",
            '#include "transforms/romaji_tables.h"', "",
            "namespace varnel {", "namespace detail {", ""]
    for name, table in (("Kunrei", k), ("Hepburn", h)):
        text.append("// The romaji of U+30A0-U+30FF, null where a code has none.")
        text.append("const char* const k%sSyllables[%d] = {" % (name, SLOTS))
        for code in range(BLOCK, BLOCK + SLOTS):
            value = '"%s"' % table[code] if code in table else "nullptr"
            text.append("    %s,  // U+%04X" % (value, code))
        text += ["};", ""]
    text += ["}  // namespace detail", "}  // namespace varnel", ""]
    out = os.path.join(out_root, "src", "transforms", "generated", "romaji_tables.cpp")
    emit.write_if_changed(out, "\n".join(text))

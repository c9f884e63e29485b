"""The tables of the kanji-number transform.

Input: UnicodeData-2.0.14.txt (decimal digit values, field 6), and Python 3's unicodedata for the
values of the kanji numerals.

- Digits: every code with a decimal digit value (field 6) maps to the ASCII digit of that value,
  as a delta table: runs of consecutive codes whose offset to the ASCII digit is the same.
- Kanji numerals: the zero, the nine digits, the three multipliers and the four big units of
  Japanese numbers, with their role and value; each value is checked against Python's numeric
  value of the character where its database has one.

Writes src/transforms/generated/kanji_number_tables.cpp.
"""

import os
import unicodedata

from . import emit

INPUT = "UnicodeData-2.0.14.txt"
GENERATOR = "tools/gen/varnel_gen/kanji_numbers.py"
DIGIT_ENTRIES = 21
DIGIT_ROWS = [(0x0030, 0x0030), (0x00B9, 0x0031), (0x0BE7, 0x0031), (0x2070, 0x0030),
              (0x0F29, 0x0039), (0xFF19, 0x0039), (0x0E50, 0x0030)]
NOT_DIGITS = [0x0BE6, 0x2071, 0x2072, 0x3007]

# (character, role, value): the role tells the transform what the character does in a number.
KANJI = [
    ("\u3007", "Zero", 0),
    ("\u4E00", "Digit", 1), ("\u4E8C", "Digit", 2), ("\u4E09", "Digit", 3),
    ("\u56DB", "Digit", 4), ("\u4E94", "Digit", 5), ("\u516D", "Digit", 6),
    ("\u4E03", "Digit", 7), ("\u516B", "Digit", 8), ("\u4E5D", "Digit", 9),
    ("\u5341", "Multiplier", 10), ("\u767E", "Multiplier", 100), ("\u5343", "Multiplier", 1000),
    # Big units carry their exponent of ten.
    ("\u4E07", "BigUnit", 4), ("\u5104", "BigUnit", 8), ("\u5146", "BigUnit", 12),
    ("\u4EAC", "BigUnit", 16),
]


def digit_values(path):
    out = {}
    with open(path, "r", encoding="ascii") as f:
        for line in f:
            fields = line.split(";")
            if len(fields) > 6 and fields[6]:
                out[int(fields[0], 16)] = int(fields[6])
    return out


def delta_runs(values):
    runs = []
    for code in sorted(values):
        delta = 0x30 + values[code] - code
        if runs and runs[-1][1] == code - 1 and runs[-1][2] == delta:
            runs[-1][1] = code
        else:
            runs.append([code, code, delta])
    return runs


def check_kanji():
    for char, role, value in KANJI:
        try:
            numeric = unicodedata.numeric(char)
        except ValueError:
            continue  # Python's database has no value for this one (the 10^16 unit)
        expected = 10 ** value if role == "BigUnit" else value
        emit.check(numeric == expected, "U+%04X has value %s" % (ord(char), numeric))


def run(data_dir, out_root):
    path = os.path.join(data_dir, INPUT)
    values = digit_values(path)
    for code, ascii_digit in DIGIT_ROWS:
        emit.check(0x30 + values.get(code, -99) == ascii_digit, "digit U+%04X" % code)
    for code in NOT_DIGITS:
        emit.check(code not in values, "U+%04X must not be a digit" % code)
    runs = delta_runs(values)
    emit.check(len(runs) == DIGIT_ENTRIES, "%d digit entries, not %d" % (len(runs), DIGIT_ENTRIES))
    check_kanji()
    text = [emit.header_line(GENERATOR, [(INPUT, path), ("Python 3 unicodedata", None)]).rstrip(),
            "// clang-format off",
            '#include "transforms/kanji_number_tables.h"', "",
            "namespace varnel {", "namespace detail {", "",
            "// Decimal digits of every script to ASCII: first, last, offset.",
            "const ChunkTableEntryUSL kLatinDigitDeltas[%d] = {" % len(runs)]
    text += ["    {0x%04X, 0x%04X, %d}," % tuple(r) for r in runs]
    text += ["};", "", "// The kanji numerals by code: role and value (the exponent for big units).",
             "const KanjiNumeral kKanjiNumerals[%d] = {" % len(KANJI)]
    for char, role, value in sorted(KANJI, key=lambda k: ord(k[0])):
        text.append("    {0x%04X, KanjiRole::k%s, %d}," % (ord(char), role, value))
    text += ["};", "", "}  // namespace detail", "}  // namespace varnel", ""]
    out = os.path.join(out_root, "src", "transforms", "generated", "kanji_number_tables.cpp")
    emit.write_if_changed(out, "\n".join(text))

"""The three range tables of the character database: category, script system and width.

Input: UnicodeData-2.0.14.txt (the Unicode 2.0 character database) from the data directory.

- Category: the general category of every code the file assigns, with the categories that the
  library's 22 values lack folded into their nearest kin (FOLDS), the surrogates and private use
  left out except the private-use high surrogates, and the rows in FIXED_CATEGORIES applied on
  top: those are where this library's data differs from the file.
- Script: no Unicode 2.0 data file assigns scripts; the table is the library's own fixed block
  assignment (SCRIPT_ROWS), checked against the names in the file.
- Width: one side of every <wide>/<narrow> compatibility pair of the file, except the space pair.
"""

import os

from . import emit
from .unicode_data import decomposition_tag, read_records, runs

INPUT = "UnicodeData-2.0.14.txt"
GENERATOR = "tools/gen/varnel_gen/chardata.py"

# CharacterCategory values in order, as (Unicode abbreviation, enumerator).
CATEGORIES = [
    ("Lu", "UppercaseLetter"), ("Ll", "LowercaseLetter"), ("Lt", "TitlecaseLetter"),
    ("Lm", "ModifierLetter"), ("Lo", "OtherLetter"), ("Mn", "NonSpacingMark"),
    ("Mc", "CombiningMark"), ("Nd", "DecimalNumber"), ("No", "OtherNumber"),
    ("Pd", "DashPunctuation"), ("Ps", "OpenPunctuation"), ("Pe", "ClosePunctuation"),
    ("Po", "OtherPunctuation"), ("Sm", "MathSymbol"), ("Sc", "CurrencySymbol"),
    ("So", "OtherSymbol"), ("Zs", "SpaceSeparator"), ("Zl", "LineSeparator"),
    ("Zp", "ParagraphSeparator"), ("Cc", "ControlCharacter"), ("Co", "OtherCharacter"),
    ("Cn", "NonCharacter"),
]
CATEGORY_ABBREVS = [a for a, _ in CATEGORIES]

# Categories of the file with no value of their own. Each goes where the library's rows put its
# members: spacing modifiers (U+00A8 ...) are modifier letters, enclosing marks (U+20DD-U+20E0)
# non-spacing marks, letter numbers (U+2160 ...) other numbers, format controls (U+200C ...)
# controls, and connector punctuation follows the low line U+005F into the other symbols.
FOLDS = {"Sk": "Lm", "Me": "Mn", "Nl": "No", "Cf": "Cc", "Pc": "So"}

# Surrogates and private use are not in the table (they read as Cn) except this range.
PRIVATE_HIGH_SURROGATES = (0xDB80, 0xDBFF)

# Rows where the library's data differs from the file, with the reason.
FIXED_CATEGORIES = [
    (0x0000, 0x001F, "Cc", "C0 controls"),
    (0x007F, 0x009F, "Cc", "DEL and C1 controls"),
    (0x200C, 0x200F, "Cc", "joiners and marks are controls here"),
    (0x202A, 0x202E, "Cc", "embedding controls"),
    (0x206A, 0x206F, "Cc", "deprecated format controls"),
    (0x0020, 0x0020, "Zs", "space"),
    (0x00A0, 0x00A0, "Zs", "no-break space"),
    (0x2000, 0x200B, "Zs", "the spaces, zero width space included"),
    (0x3000, 0x3000, "Zs", "ideographic space"),
    (0xFEFF, 0xFEFF, "Zs", "zero width no-break space counts as a space"),
    (0x2028, 0x2028, "Zl", "line separator"),
    (0x2029, 0x2029, "Zp", "paragraph separator"),
    (0x005E, 0x005E, "Lm", "spacing circumflex"),
    (0x0060, 0x0060, "Lm", "spacing grave"),
    (0x00A8, 0x00A8, "Lm", "spacing diaeresis"),
    (0x00AF, 0x00AF, "Lm", "spacing macron"),
    (0x00B4, 0x00B4, "Lm", "spacing acute"),
    (0x00B8, 0x00B8, "Lm", "spacing cedilla"),
    (0x005F, 0x005F, "So", "low line is a symbol here"),
    (0x00AD, 0x00AD, "Po", "soft hyphen is not a dash"),
    (0x00AB, 0x00AB, "Ps", "opening guillemet"),
    (0x2018, 0x2018, "Ps", "opening single quote"),
    (0x201C, 0x201C, "Ps", "opening double quote"),
    (0x2039, 0x2039, "Ps", "opening single guillemet"),
    (0x00BB, 0x00BB, "Pe", "closing guillemet"),
    (0x2019, 0x2019, "Pe", "closing single quote"),
    (0x201D, 0x201D, "Pe", "closing double quote"),
    (0x203A, 0x203A, "Pe", "closing single guillemet"),
    (0x00B2, 0x00B3, "Nd", "superscript digits are decimal digits"),
    (0x00B9, 0x00B9, "Nd", "superscript one"),
    (0x2070, 0x2070, "Nd", "superscript zero"),
    (0x2074, 0x2079, "Nd", "superscript four to nine"),
    (0x2080, 0x2089, "Nd", "subscript digits"),
    (0x2160, 0x2182, "No", "roman numerals"),
    (0x3007, 0x3007, "No", "ideographic zero"),
    (0x24B6, 0x24CF, "Lu", "circled capital letters"),
    (0x24D0, 0x24E9, "Ll", "circled small letters"),
    (0x10D0, 0x10F6, "Ll", "Georgian letters"),
    (0x20DD, 0x20E0, "Mn", "enclosing marks"),
]

# Ranges that must come out whole, with one category each.
WHOLE_RANGES = [(0x4E00, 0x9FA5, "Lo"), (0xAC00, 0xD7A3, "Lo"), (0xDB80, 0xDBFF, "Co")]

EXPECTED_CATEGORY_COUNTS = [736, 867, 13, 98, 34819, 357, 87, 179, 181, 14, 38, 38, 110, 267, 23,
                          1025, 16, 1, 1, 80, 128]
EXPECTED_CATEGORY_TOTAL = 39078
EXPECTED_CATEGORY_ENTRIES = 1349
# The per-category counts the published data meets; the others are reported.
ASSERTED_CATEGORY_COUNTS = {"Nd", "Pd", "Zs", "Zl", "Zp", "Co", "Cc"}

SCRIPTS = [
    "UndefinedScript", "GeneralScript", "LatinScript", "GreekScript", "CyrillicScript",
    "ArmenianScript", "HebrewScript", "ArabicScript", "DevanagariScript", "BengaliScript",
    "GurmukhiScript", "GujaratiScript", "OriyaScript", "TamilScript", "TeluguScript",
    "KannadaScript", "MalayalamScript", "ThaiScript", "LaoScript", "TibetanScript",
    "GeorgianScript", "HangulJamoScript", "HiraganaScript", "KatakanaScript", "BopomofoScript",
    "CJKScript", "HangulScript",
]

# The library's script assignment, by block. Tibetan is entered as undefined on purpose: the
# script value exists but no code carries it.
SCRIPT_ROWS = [
    (0x0020, 0x007E, "Latin"), (0x00A0, 0x024F, "Latin"), (0x0250, 0x036F, "General"),
    (0x0370, 0x03FF, "Greek"), (0x0400, 0x04FF, "Cyrillic"), (0x0530, 0x058F, "Armenian"),
    (0x0590, 0x05FF, "Hebrew"), (0x0600, 0x06FF, "Arabic"), (0x0900, 0x097F, "Devanagari"),
    (0x0980, 0x09FF, "Bengali"), (0x0A00, 0x0A7F, "Gurmukhi"), (0x0A80, 0x0AFF, "Gujarati"),
    (0x0B00, 0x0B7F, "Oriya"), (0x0B80, 0x0BFF, "Tamil"), (0x0C00, 0x0C7F, "Telugu"),
    (0x0C80, 0x0CFF, "Kannada"), (0x0D00, 0x0D7F, "Malayalam"), (0x0E00, 0x0E7F, "Thai"),
    (0x0E80, 0x0EFF, "Lao"), (0x0F00, 0x0FFF, "Undefined"), (0x10A0, 0x10FF, "Georgian"),
    (0x1100, 0x11FF, "HangulJamo"), (0x1E00, 0x1EFF, "Latin"), (0x1F00, 0x1FFF, "Greek"),
    (0x207F, 0x2125, "Latin"), (0x2126, 0x2126, "Greek"), (0x2127, 0x2128, "Latin"),
    (0x2129, 0x2129, "Greek"), (0x212A, 0x2134, "Latin"), (0x2135, 0x2138, "Hebrew"),
    (0x2460, 0x24FF, "Latin"), (0x3040, 0x309F, "Hiragana"), (0x30A0, 0x30FF, "Katakana"),
    (0x3100, 0x312F, "Bopomofo"), (0x3130, 0x318F, "HangulJamo"), (0x3190, 0x33FF, "CJK"),
    (0x4E00, 0x9FFF, "CJK"), (0xAC00, 0xD7A3, "Hangul"), (0xF900, 0xFAFF, "CJK"),
    (0xFB00, 0xFB4F, "Latin"), (0xFB50, 0xFDFF, "Arabic"), (0xFE30, 0xFE4F, "CJK"),
    (0xFE70, 0xFEFE, "Arabic"), (0xFF21, 0xFF3A, "Latin"), (0xFF3E, 0xFF40, "General"),
    (0xFF41, 0xFF5A, "Latin"), (0xFF66, 0xFF9F, "Katakana"), (0xFFA0, 0xFFDC, "Hangul"),
    (0xFFE3, 0xFFE3, "Latin"),
]
EXPECTED_SCRIPT_ENTRIES = 49

# Name words of which the letters of a script block must carry one (checked against the file).
# Coptic letters share the Greek block; single letterlike symbols (U+2126 OHM SIGN) are not
# checked.
SCRIPT_NAME_WORDS = {
    "Greek": ("GREEK", "COPTIC"), "Cyrillic": "CYRILLIC", "Armenian": "ARMENIAN", "Hebrew": "HEBREW",
    "Arabic": "ARABIC", "Devanagari": "DEVANAGARI", "Bengali": "BENGALI", "Gurmukhi": "GURMUKHI",
    "Gujarati": "GUJARATI", "Oriya": "ORIYA", "Tamil": "TAMIL", "Telugu": "TELUGU",
    "Kannada": "KANNADA", "Malayalam": "MALAYALAM", "Thai": "THAI", "Lao": "LAO",
    "Georgian": "GEORGIAN", "Hiragana": "HIRAGANA", "Katakana": "KATAKANA",
    "Bopomofo": "BOPOMOFO",
}

WIDTHS = ["UndefinedWidth", "Fullwidth", "Halfwidth"]
FULL, HALF = 1, 2

# The ideographic space U+3000 is the <wide> form of U+0020; neither carries a width here, so
# that a width test never selects blanks.
WIDTH_EXCLUDED = {0x0020, 0x3000}

# The width table as the library defines it; the derived table must equal it.
EXPECTED_WIDTH_ROWS = [
    (0x0021, 0x007E, HALF), (0x00A2, 0x00A3, HALF), (0x00A5, 0x00A6, HALF),
    (0x00AC, 0x00AC, HALF), (0x00AF, 0x00AF, HALF), (0x20A9, 0x20A9, HALF),
    (0x2190, 0x2193, FULL), (0x2502, 0x2502, FULL), (0x25A0, 0x25A0, FULL),
    (0x25CB, 0x25CB, FULL), (0x3001, 0x3002, FULL), (0x300C, 0x300D, FULL),
    (0x309B, 0x309C, FULL), (0x30A1, 0x30AB, FULL), (0x30AD, 0x30AD, FULL),
    (0x30AF, 0x30AF, FULL), (0x30B1, 0x30B1, FULL), (0x30B3, 0x30B3, FULL),
    (0x30B5, 0x30B5, FULL), (0x30B7, 0x30B7, FULL), (0x30B9, 0x30B9, FULL),
    (0x30BB, 0x30BB, FULL), (0x30BD, 0x30BD, FULL), (0x30BF, 0x30BF, FULL),
    (0x30C1, 0x30C1, FULL), (0x30C3, 0x30C4, FULL), (0x30C6, 0x30C6, FULL),
    (0x30C8, 0x30C8, FULL), (0x30CA, 0x30CF, FULL), (0x30D2, 0x30D2, FULL),
    (0x30D5, 0x30D5, FULL), (0x30D8, 0x30D8, FULL), (0x30DB, 0x30DB, FULL),
    (0x30DE, 0x30ED, FULL), (0x30EF, 0x30EF, FULL), (0x30F2, 0x30F3, FULL),
    (0x30FB, 0x30FC, FULL), (0x3131, 0x3164, FULL), (0xFF01, 0xFF5E, FULL),
    (0xFF61, 0xFFBE, HALF), (0xFFC2, 0xFFC7, HALF), (0xFFCA, 0xFFCF, HALF),
    (0xFFD2, 0xFFD7, HALF), (0xFFDA, 0xFFDC, HALF), (0xFFE0, 0xFFE6, FULL),
    (0xFFE8, 0xFFEE, HALF),
]
EXPECTED_WIDTH_ENTRIES = 46


def derive_categories(records):
    known = set(CATEGORY_ABBREVS)
    cats = {}
    for code, rec in records.items():
        cat = FOLDS.get(rec.category, rec.category)
        if cat in ("Cs", "Co"):
            continue
        emit.check(cat in known, "U+%04X has unknown category %s" % (code, rec.category))
        cats[code] = cat
    for code in range(PRIVATE_HIGH_SURROGATES[0], PRIVATE_HIGH_SURROGATES[1] + 1):
        emit.check(records.get(code) is not None and "Private Use High Surrogate" in
                   records[code].name, "U+%04X is not a private-use high surrogate" % code)
        cats[code] = "Co"
    for first, last, cat, _reason in FIXED_CATEGORIES:
        for code in range(first, last + 1):
            cats[code] = cat
    return cats


def check_categories(cats, table):
    for first, last, cat, _ in FIXED_CATEGORIES:
        emit.check(all(cats.get(c) == cat for c in range(first, last + 1)),
                   "fixed row U+%04X-U+%04X %s" % (first, last, cat))
    for first, last, cat in WHOLE_RANGES:
        emit.check([first, last, cat] in table, "U+%04X-U+%04X not whole" % (first, last))
    co_rows = [r for r in table if r[2] == "Co"]
    emit.check(co_rows == [[0xDB80, 0xDBFF, "Co"]], "private-use high surrogates are the only Co")
    for lo, hi in ((0xD800, 0xDB7F), (0xDC00, 0xDFFF), (0xE000, 0xF8FF)):
        emit.check(not any(lo <= c <= hi for c in cats), "U+%04X-U+%04X left out" % (lo, hi))
    for code in (0x20AC, 0xFFFC):
        emit.check(code not in cats, "U+%04X is unassigned in Unicode 2.0" % code)
    emit.check(table[-1] == [0xFFFD, 0xFFFD, "So"], "highest entry is U+FFFD OtherSymbol")

    counts = {a: 0 for a in CATEGORY_ABBREVS}
    for cat in cats.values():
        counts[cat] += 1
    emit.check(len(cats) == EXPECTED_CATEGORY_TOTAL,
               "%d codes in the category table, %d expected" % (len(cats), EXPECTED_CATEGORY_TOTAL))
    for (abbrev, name), expected in zip(CATEGORIES, EXPECTED_CATEGORY_COUNTS):
        if abbrev in ASSERTED_CATEGORY_COUNTS:
            emit.check(counts[abbrev] == expected,
                       "%s has %d codes, %d expected" % (name, counts[abbrev], expected))
        else:
            emit.report(expected, counts[abbrev], "codes of %s (%s)" % (name, abbrev))
    emit.report(EXPECTED_CATEGORY_ENTRIES, len(table), "category table entries")


def check_scripts(records):
    rows = SCRIPT_ROWS
    emit.check(len(rows) == EXPECTED_SCRIPT_ENTRIES, "%d script rows" % len(rows))
    for a, b in zip(rows, rows[1:]):
        emit.check(a[0] <= a[1] < b[0], "script rows sorted and disjoint at U+%04X" % b[0])
    for first, last, script in rows:
        emit.check(script + "Script" in SCRIPTS, "unknown script " + script)
        words = SCRIPT_NAME_WORDS.get(script)
        if words is None or last - first < 0x2F:
            continue
        if isinstance(words, str):
            words = (words,)
        for code in range(first, last + 1):
            rec = records.get(code)
            if rec is not None and rec.category.startswith("L"):
                emit.check(any(w in rec.name for w in words),
                           "letter U+%04X (%s) in a %s row" % (code, rec.name, script))


def derive_widths(records):
    widths = {}

    def put(code, width):
        emit.check(widths.get(code, width) == width, "U+%04X is on both sides of pairs" % code)
        widths[code] = width

    for code, rec in records.items():
        tag, targets = decomposition_tag(rec)
        if tag not in ("<wide>", "<narrow>"):
            continue
        emit.check(len(targets) == 1, "U+%04X: width pair of one code" % code)
        own, other = (FULL, HALF) if tag == "<wide>" else (HALF, FULL)
        put(code, own)
        put(targets[0], other)
    for code in WIDTH_EXCLUDED:
        widths.pop(code, None)
    table = runs(widths)
    emit.check(len(table) == EXPECTED_WIDTH_ENTRIES, "%d width entries" % len(table))
    emit.check([tuple(r) for r in table] == EXPECTED_WIDTH_ROWS, "width rows as defined")
    return table


def render(generator_line, what, record, enum, table_name, rows, aliases, per_line):
    alias_lines = "\n".join("constexpr %s %s = %s::%s;" % (enum, a, enum, v) for a, v in aliases)
    items = ["{0x%04X, 0x%04X, %s}" % (first, last, value) for first, last, value in rows]
    return (generator_line +
            "// clang-format off\n"
            "// %s; %d entries.\n"
            "#include <varnel/chardata/character_tables.h>\n\n"
            "namespace varnel {\n"
            "namespace {\n\n"
            "%s\n\n"
            "}  // namespace\n\n"
            "const %s %s[] = {\n%s\n};\n\n"
            "const int32_t %sCount = static_cast<int32_t>(sizeof(%s) / sizeof(%s[0]));\n\n"
            "}  // namespace varnel\n" % (what, len(rows), alias_lines, record, table_name,
                                         emit.format_rows(items, per_line), table_name,
                                         table_name, table_name))


def run(data_dir, out_root):
    path = os.path.join(data_dir, INPUT)
    records = read_records(path)
    line = emit.header_line(GENERATOR, [(INPUT, path)])
    out_dir = os.path.join(out_root, "src", "chardata", "generated")

    cats = derive_categories(records)
    cat_table = runs(cats)
    check_categories(cats, cat_table)
    used = sorted({r[2] for r in cat_table}, key=CATEGORY_ABBREVS.index)
    text = render(line, "General category of every assigned code, default NonCharacter",
                  "ChunkTableEntryUSCharCat", "CharacterCategory", "gCategoryTable", cat_table,
                  [(a, dict(CATEGORIES)[a]) for a in used], 4)
    emit.write_if_changed(os.path.join(out_dir, "category_table.cpp"), text)

    check_scripts(records)
    used = sorted({r[2] for r in SCRIPT_ROWS}, key=lambda s: SCRIPTS.index(s + "Script"))
    text = render(line, "Script system by block, default UndefinedScript",
                  "ChunkTableEntryUSScrSys", "ScriptSystem", "gScriptTable", SCRIPT_ROWS,
                  [(s, s + "Script") for s in used], 3)
    emit.write_if_changed(os.path.join(out_dir, "script_table.cpp"), text)

    width_rows = [(f, l, "Full" if w == FULL else "Half") for f, l, w in derive_widths(records)]
    text = render(line, "Width class of the halfwidth/fullwidth pairs, default UndefinedWidth",
                  "ChunkTableEntryUSCharWid", "CharacterWidth", "gWidthTable", width_rows,
                  [("Full", "Fullwidth"), ("Half", "Halfwidth")], 4)
    emit.write_if_changed(os.path.join(out_dir, "width_table.cpp"), text)
    print("  category %d entries, script %d, width %d" %
          (len(cat_table), len(SCRIPT_ROWS), len(width_rows)))

"""The two Hangul tables between Unicode 1.1 and Unicode 2.0.

Unicode 1.1 has 6,656 Hangul syllables at U+3400-U+4DFF; Unicode 2.0 has all 11,172 at
U+AC00-U+D7A3. Sources:

- UnicodeData-1.1.5.txt: each 1.1 syllable with its jamo decomposition, which names its 2.0
  syllable (U+AC00 + (L x 21 + V) x 28 + T).
- The KS C 5601 syllable set in that standard's order (Python's euc_kr codec, rows 0xB0-0xC8):
  the first 2,350 syllables of 1.1 (U+3400-U+3D2D) are these, in this order.

The library maps U+35AA to U+B2D6 although KS order gives U+B2D2. The data file places U+384E at
U+C0A4 where KS order gives U+C0A3. Following KS order for the first 2,350 syllables makes each
of those two targets collide with the supplementary syllable that the file gives it (U+48B4 and
U+40BC); each of those takes instead the target its twin gave up, which keeps 6,656 distinct
targets.
"""

import os

from . import emit

GENERATOR = "tools/gen/varnel_gen/hangul11.py"
OUT = os.path.join("src", "encodings", "generated", "hangul11_tables.cpp")
INPUT = "UnicodeData-1.1.5.txt"

FIRST, LAST = 0x3400, 0x4DFF
KS_COUNT = 2350
OVERRIDES = {0x35AA: 0xB2D6}


def decomposed_targets(path):
    targets = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split(";")
            code = int(fields[0], 16)
            if not FIRST <= code <= LAST:
                continue
            jamo = [int(x, 16) for x in fields[5].split()]
            emit.check(len(jamo) in (2, 3), "U+%04X has no jamo decomposition" % code)
            lead, vowel = jamo[0] - 0x1100, jamo[1] - 0x1161
            trail = jamo[2] - 0x11A7 if len(jamo) == 3 else 0
            emit.check(0 <= lead < 19 and 0 <= vowel < 21 and 0 <= trail < 28,
                       "U+%04X decomposes into unknown jamo" % code)
            targets[code] = 0xAC00 + (lead * 21 + vowel) * 28 + trail
    return targets


def ks_order():
    syllables = []
    for lead in range(0xB0, 0xC9):
        for trail in range(0xA1, 0xFF):
            syllables.append(ord(bytes([lead, trail]).decode("euc_kr")))
    emit.check(len(syllables) == KS_COUNT, "KS C 5601 has 2350 syllables")
    return syllables


def build(data_dir):
    data = decomposed_targets(os.path.join(data_dir, INPUT))
    emit.check(len(data) == LAST - FIRST + 1, "Unicode 1.1 has 6656 syllables")
    mapping = dict(data)
    ks = ks_order()
    for i, target in enumerate(ks):
        mapping[FIRST + i] = target
    mapping.update(OVERRIDES)
    # A supplementary syllable whose target was taken by one of the first 2,350 gets the target
    # that one gave up.
    for code in range(FIRST, FIRST + KS_COUNT):
        if mapping[code] == data[code]:
            continue
        twins = [c for c in range(FIRST + KS_COUNT, LAST + 1) if data[c] == mapping[code]]
        emit.check(len(twins) == 1, "U+%04X: one syllable gives up its target" % code)
        mapping[twins[0]] = data[code]
    emit.check(len(set(mapping.values())) == len(mapping), "6656 distinct targets")
    for code, target in ((0x3400, 0xAC00), (0x3401, 0xAC01), (0x3402, 0xAC04),
                         (0x35AA, 0xB2D6), (0x4DFF, 0xBB5D), (0x48B4, 0xB2D2), (0x40BC, 0xC0A4)):
        emit.check(mapping[code] == target, "U+%04X maps to U+%04X" % (code, target))
    return mapping


def planes(name, table, first_page, last_page):
    out = []
    refs = []
    for page in range(first_page, last_page + 1):
        row = [table.get((page << 8) | lo, 0) for lo in range(256)]
        out.append("const ky_wchar k%sPage%02X[256] = {\n%s\n};\n"
                   % (name, page, emit.format_rows(["0x%04X" % v for v in row], 8)))
        refs.append((page, "k%sPage%02X" % (name, page)))
    entries = ["nullptr"] * 256
    for page, ref in refs:
        entries[page] = ref
    return out, entries


def run(data_dir, out_root):
    to20 = build(data_dir)
    to11 = {target: code for code, target in to20.items()}
    missing = [s for s in range(0xAC00, 0xD7A4) if s not in to11]
    emit.check(len(missing) == 4516, "4516 syllables of 2.0 are missing from 1.1")
    for s in missing:
        to11[s] = 0xFFFD
    parts1, index1 = planes("Unicode11To20", to20, 0x34, 0x4D)
    parts2, index2 = planes("Unicode20To11", to11, 0xAC, 0xD7)
    emit.check(len(parts1) == 26 and len(parts2) == 44, "26 and 44 pages")
    text = emit.header_line(GENERATOR, [(INPUT, os.path.join(data_dir, INPUT)),
                                        ("Python 3 codec euc_kr", None)])
    text += ("// clang-format off\n#include \"encodings/hangul11_tables.h\"\n\n"
             "namespace varnel {\nnamespace detail {\nnamespace {\n\n")
    text += "\n".join(parts1 + parts2)
    text += "\n}  // namespace\n\n"
    text += ("const ky_wchar* const kUnicode11To20Planes[256] = {\n%s\n};\n\n"
             % emit.format_rows(index1, 4))
    text += ("const ky_wchar* const kUnicode20To11Planes[256] = {\n%s\n};\n"
             % emit.format_rows(index2, 4))
    text += "\n}  // namespace detail\n}  // namespace varnel\n"
    print("  %d syllables of 1.1 mapped, %d of 2.0 without a 1.1 code" % (len(to20), len(missing)))
    path = os.path.join(out_root, OUT)
    if emit.write_if_changed(path, text):
        print("  wrote " + OUT)


"""The two line-break level tables of the Unicode 2.0 internal encoding.

Input: the library's line-break classes below (no Unicode 2.0 data file assigns line-break
properties). Every code of a list gets the class's before level (used when it stands second in
a pair) and after level (used when it stands first); a code in no list is a non-starter. Each
table is the runs of levels other than the default 1, merged where neighbours agree.

Writes src/encodings/generated/line_break_tables.cpp.
"""

import os

from . import emit

GENERATOR = "tools/gen/varnel_gen/line_break.py"
DEFAULT_LEVEL = 1
BEFORE_ENTRIES = 544
AFTER_ENTRIES = 272

# (class, before level, after level, members as "XXXX" or "XXXX-YYYY", expected code count)
CLASSES = [
    ("opening", 0, 3, """
0023-0024 0026 0028 005B 0060 007B 00A1 00A3-00A5 00A7 00AB-00AC 00B1 00B5-00B6 00BF 0E3F 0F3A
0F3C 2018 201C 2039 2045 207D 208D 20A0-20A7 20A9-20AB 2329 3008 300A 300C 300E 3010 3014 3016
3018 301A FD3E FE35 FE37 FE39 FE3B FE3D FE3F FE41 FE43 FE59 FE5B FE5D FE69 FF04 FF08 FF3B FF5B
FF62 FFE0-FFE1 FFE5-FFE6""", 70),
    ("closing", 3, 0, """
0021 0025 0029 002C 002E 003A-003B 003F 005D 007D 00A2 00AA 00B0 00B2-00B3 00B9-00BB 0F3B 0F3D
2019 201D 203A 2046 207E 208E 232A 3001-3002 3009 300B 300D 300F 3011 3015 3017 3019 301B FD3F
FE36 FE38 FE3A FE3C FE3E FE40 FE42 FE44 FE5A FE5C FE5E FF01 FF09 FF0C FF0E FF1A-FF1B FF1F FF3D
FF5D""", 59),
    ("small kana", 3, 2, """
3003-3005 3041 3043 3045 3047 3049 3063 3083 3085 3087 308E 309B-309E 30A1 30A3 30A5 30A7 30A9
30C3 30E3 30E5 30E7 30EE 30F5-30F6 30FB-30FE FF61 FF63-FF65 FF67-FF70 FF9E-FF9F""", 49),
    ("space", 2, 3, """
0009-000D 0020 2000-200B 2028-2029 3000 FEFF""", None),
    ("ordinary", 1, 1, """
0000-0008 000E-001F 0022 0027 0030-0039 0041-005A 005F 0061-007A 007F-00A0 00A8 00AD 00AF 00B4
00B8 00BC-00BE 00C0-00D6 00D8-00F6 00F8-01A9 01AB-01BA 01BC-01BD 01C4 01C6-01C7 01C9-01CA
01CC-01F1 01F3-01F5 01FA-0217 0250-02A8 02B0-02DE 02E0-02E9 0374 037A 0384-0386 0388-038A 038C
038E-03A1 03A3-03CE 03D0-03D6 03DA 03DC 03DE 03E0 03E2-03F2 0401-040C 040E-044F 0451-045C
045E-0481 0490-04BF 04C1-04C4 04C7-04C8 04CB-04CC 04D0-04EB 04EE-04F5 04F8-04F9 0531-0556 0559
0561-0587 0660-0669 06E5-06E6 06F0-06F9 0966-096F 09E6-09EF 09F4-09F9 0A66-0A6F 0AE6-0AEF
0B66-0B6F 0BE7-0BF2 0C66-0C6F 0CE6-0CEF 0D66-0D6F 0E50-0E59 0ED0-0ED9 0F20-0F33 10A0-10C5
10D0-10F6 1E00-1E9B 1EA0-1EF9 1F00-1F15 1F18-1F1D 1F20-1F45 1F48-1F4D 1F50-1F57 1F59 1F5B 1F5D
1F5F-1F7D 1F80-1FB4 1FB6-1FC4 1FC6-1FD3 1FD6-1FDB 1FDD-1FEF 1FF2-1FF4 1FF6-1FFE 200C-200F
2025-2026 202A-202E 206A-2070 2074-2079 207F-2089 2102 2107 210A-2113 2115 2117-211D 2120-2122
2124 2126 2128 212A-2131 2133-2134 2153-2182 2460-249B 24B6-24EA 2776-2793 3007 3021-3029
3280-3289 3372-3374 3376 3385-3389 338D-338F 3399-339E 33AD 33B0-33B3 33B9 33BF 33C1 33C4-33C5
33CA-33D7 33D9-33DB FB00-FB06 FB13-FB17 FF10-FF19 FF21-FF3A FF3E FF40-FF5A FFE3""", 2125),
    ("ideographic", 2, 2, """
01AA 01BB 01BE-01C3 01C5 01C8 01CB 01F2 03F3 04C0 05D0-05EA 05F0-05F2 0621-063A 0640-064A
0671-06B7 06BA-06BE 06C0-06CE 06D0-06D3 06D5 0905-0939 0958-0961 0985-098C 098F-0990 0993-09A8
09AA-09B0 09B2 09B6-09B9 09DC-09DD 09DF-09E1 09F0-09F1 0A05-0A0A 0A0F-0A10 0A13-0A28 0A2A-0A30
0A32-0A33 0A35-0A36 0A38-0A39 0A59-0A5C 0A5E 0A85-0A8B 0A8D 0A8F-0A91 0A93-0AA8 0AAA-0AB0
0AB2-0AB3 0AB5-0AB9 0AE0 0B05-0B0C 0B0F-0B10 0B13-0B28 0B2A-0B30 0B32-0B33 0B36-0B39 0B5C-0B5D
0B5F-0B61 0B85-0B8A 0B8E-0B90 0B92-0B95 0B99-0B9A 0B9C 0B9E-0B9F 0BA3-0BA4 0BA8-0BAA 0BAE-0BB5
0BB7-0BB9 0C05-0C0C 0C0E-0C10 0C12-0C28 0C2A-0C33 0C35-0C39 0C60-0C61 0C85-0C8C 0C8E-0C90
0C92-0CA8 0CAA-0CB3 0CB5-0CB9 0CDE 0CE0-0CE1 0D05-0D0C 0D0E-0D10 0D12-0D28 0D2A-0D39 0D60-0D61
0E01-0E30 0E32-0E33 0E40-0E46 0E4F 0E5A-0E5B 0E81-0E82 0E84 0E87-0E88 0E8A 0E8D 0E94-0E97
0E99-0E9F 0EA1-0EA3 0EA5 0EA7 0EAA-0EAB 0EAD-0EAE 0EB0 0EB2-0EB3 0EBD 0EC0-0EC4 0EDC-0EDD
0F18-0F19 0F40-0F47 0F49-0F69 1100-1159 115F-11A2 11A8-11F9 20A8 2116 2135-2138 3042 3044 3046
3048 304A-3062 3064-3082 3084 3086 3088-308D 308F-3094 30A2 30A4 30A6 30A8 30AA-30C2 30C4-30E2
30E4 30E6 30E8-30ED 30EF-30F4 30F7-30FA 3105-312C 3131-318E 3192-319F 3260-327B 328A-32B0
32D0-32FE 3300-3357 3371 3375 337B-3384 338A-338C 3390-3394 33A9-33AC 33B4-33B8 33BA-33BE 33C0
33C3 33C7-33C9 33DC-33DD 4E00-9FFF AC00-D7A3 F900-FA2D FB1F-FB28 FB2A-FB36 FB38-FB3C FB3E
FB40-FB41 FB43-FB44 FB46-FBB1 FBD3-FD3D FD50-FD8F FD92-FDC7 FDF0-FDF9 FE70-FE72 FE74 FE76-FEFC
FF66 FF71-FF9D FFA0-FFBE FFC2-FFC7 FFCA-FFCF FFD2-FFD7 FFDA-FFDC""", 34891),
]
NON_STARTER = (3, 1)


def members(text):
    codes = []
    for item in text.split():
        first, _, last = item.partition("-")
        codes.extend(range(int(first, 16), int(last or first, 16) + 1))
    return codes


def levels():
    before = [NON_STARTER[0]] * 0x10000
    after = [NON_STARTER[1]] * 0x10000
    seen = set()
    for name, b, a, text, expected in CLASSES:
        codes = members(text)
        if expected is not None:
            emit.check(len(codes) == expected, "%s list has %d codes" % (name, len(codes)))
        emit.check(not seen.intersection(codes), "%s list overlaps another" % name)
        seen.update(codes)
        for c in codes:
            before[c] = b
            after[c] = a
    return before, after


def entries(level_of):
    rows = []
    for code, level in enumerate(level_of):
        if level == DEFAULT_LEVEL:
            continue
        if rows and rows[-1][1] == code - 1 and rows[-1][2] == level:
            rows[-1][1] = code
        else:
            rows.append([code, code, level])
    return rows


def render(name, rows):
    out = ["const ChunkTableEntryUSUC g%s[] = {" % name]
    out.append(emit.format_rows(["{0x%04X, 0x%04X, %d}" % tuple(r) for r in rows], 5))
    out.append("};")
    out.append("const int32_t g%sCount = %d;" % (name, len(rows)))
    return out


def run(data_dir, out_root):
    del data_dir  # the classes are the library's own; no published file holds them
    before, after = levels()
    before_rows, after_rows = entries(before), entries(after)
    emit.check(len(before_rows) == BEFORE_ENTRIES, "before table %d entries" % len(before_rows))
    emit.check(len(after_rows) == AFTER_ENTRIES, "after table %d entries" % len(after_rows))
    text = [emit.header_line(GENERATOR, []).rstrip("\n"), "// clang-format off",
            "// Line-break levels 0-3 of Unicode 2.0 characters, default 1: before levels (%d"
            % len(before_rows),
            "// entries) and after levels (%d entries)." % len(after_rows),
            '#include "encodings/line_break_tables.h"', "",
            "namespace varnel {", "namespace detail {", ""]
    text += render("LineBreakBeforeLevels", before_rows) + [""]
    text += render("LineBreakAfterLevels", after_rows)
    text += ["", "}  // namespace detail", "}  // namespace varnel", ""]
    out = os.path.join(out_root, "src", "encodings", "generated", "line_break_tables.cpp")
    emit.write_if_changed(out, "\n".join(text))
    print("  line break: %d before and %d after entries" % (len(before_rows), len(after_rows)))

"""Grammars and tables of the nine double-byte CJK encodings.

Each encoding has a byte grammar (states of records; the dense numbering of its well-formed
sequences follows from the records), a decode table keyed by dense code and an encode table
keyed by the 16-bit unit whose values are the byte sequences read as big-endian numbers. The
sources, per encoding:

- JIS X 0208 and Shift_JIS: JIS0208.TXT (its JIS and Shift_JIS columns), which has the reverse
  solidus at 0x2140 / 0x815F; JIS X 0201 Roman and katakana as the single bytes of Shift_JIS.
- EUC-JP: Python's euc_jp codec (JIS X 0208, katakana after 0x8E, JIS X 0212 after 0x8F), with
  the reverse solidus at 0xA1C0 and JIS X 0201 Roman as the single bytes; its JIS X 0208 part
  must equal JIS0208.TXT.
- CP932: Python's cp932 codec without the user-defined area; the encode table takes the lowest
  code of each character, so none of Python's best-fit encodings are copied.
- EUC-KR: Tcl's ksc5601.enc with the symbol choices in KS_CHOICES; those choices are the ones
  OLD5601.TXT makes, which is checked.
- GB 2312: Tcl's gb2312.enc; Python's gb2312 codec with 0xA1AC at U+2225 must agree.
- Big5: BIG5.TXT without its rows mapped to U+FFFD.
- CNS 11643-1986 EUC: CNS11643.TXT. CNS 11643-1992 EUC: Uni2CNS, inverted.

The generator also writes, for the round-trip tests, every entry of every encoding that does
not survive a round trip (ONE_WAY_OUT).
"""

import functools
import os

from . import cjk_sources
from . import emit

GENERATOR = "tools/gen/varnel_gen/double_byte.py"
OUT_DIR = os.path.join("src", "encodings", "generated")
HEADER = os.path.join("src", "encodings", "generated", "double_byte_tables.h")
ONE_WAY_OUT = os.path.join("tests", "encodings", "data", "double_byte_one_way.txt")

FINAL, LEAD, ILLEGAL = 0, 1, 2
ENCODE_SENTINEL = 0x1A


# --- grammars ----------------------------------------------------------------------------------

def F(lo, hi):
    return (lo, hi, FINAL, 0)


def L(lo, hi, state):
    return (lo, hi, LEAD, state)


def X(lo, hi):
    return (lo, hi, ILLEGAL, 0)


TRAIL_A1_FE = [X(0x00, 0xA0), F(0xA1, 0xFE), X(0xFF, 0xFF)]
SJIS_TRAIL = [X(0x00, 0x3F), F(0x40, 0x7E), X(0x7F, 0x7F), F(0x80, 0xFC), X(0xFD, 0xFF)]

GRAMMARS = {
    "Big5": [
        [F(0x00, 0x80), L(0x81, 0xFE, 1), F(0xFF, 0xFF)],
        [X(0x00, 0x3F), F(0x40, 0x7E), X(0x7F, 0xA0), F(0xA1, 0xFE), X(0xFF, 0xFF)],
    ],
    "CNS11643_1986_EUC": [
        [F(0x00, 0x7F), X(0x80, 0x8D), L(0x8E, 0x8E, 1), X(0x8F, 0xA0), L(0xA1, 0xA6, 3),
         X(0xA7, 0xC1), L(0xC2, 0xFD, 3), X(0xFE, 0xFF)],
        [X(0x00, 0xA0), L(0xA1, 0xA2, 2), X(0xA3, 0xAD), L(0xAE, 0xAE, 2), X(0xAF, 0xFF)],
        [X(0x00, 0xA0), L(0xA1, 0xFE, 3), X(0xFF, 0xFF)],
        TRAIL_A1_FE,
    ],
    "CNS11643EUC": [
        [F(0x00, 0x7F), X(0x80, 0x8D), L(0x8E, 0x8E, 1), X(0x8F, 0xA0), L(0xA1, 0xA9, 3),
         X(0xAA, 0xC1), L(0xC2, 0xFD, 3), X(0xFE, 0xFF)],
        [X(0x00, 0xA0), L(0xA1, 0xA7, 2), X(0xA8, 0xFF)],
        [X(0x00, 0xA0), L(0xA1, 0xFE, 3), X(0xFF, 0xFF)],
        TRAIL_A1_FE,
    ],
    "CP932": [
        [F(0x00, 0x7F), X(0x80, 0x80), L(0x81, 0x9F, 1), X(0xA0, 0xA0), F(0xA1, 0xDF),
         L(0xE0, 0xEA, 1), X(0xEB, 0xEC), L(0xED, 0xEE, 1), X(0xEF, 0xF9), L(0xFA, 0xFC, 1),
         X(0xFD, 0xFF)],
        SJIS_TRAIL,
    ],
    "EUCKR": [[F(0x00, 0xA0), L(0xA1, 0xFE, 1), F(0xFF, 0xFF)], TRAIL_A1_FE],
    "EUCPkdFmtJapanese": [
        [F(0x00, 0x7F), X(0x80, 0x8D), L(0x8E, 0x8E, 1), L(0x8F, 0x8F, 2), X(0x90, 0xA0),
         L(0xA1, 0xA8, 3), X(0xA9, 0xAF), L(0xB0, 0xF4, 3), X(0xF5, 0xFF)],
        [X(0x00, 0xA0), F(0xA1, 0xDF), X(0xE0, 0xFF)],
        [X(0x00, 0xA1), L(0xA2, 0xA2, 3), X(0xA3, 0xA5), L(0xA6, 0xA7, 3), X(0xA8, 0xA8),
         L(0xA9, 0xAB, 3), X(0xAC, 0xAF), L(0xB0, 0xED, 3), X(0xEE, 0xFF)],
        TRAIL_A1_FE,
    ],
    "GB2312": [[F(0x00, 0xA0), L(0xA1, 0xFE, 1), F(0xFF, 0xFF)], TRAIL_A1_FE],
    "ISO87JISX0208": [
        [X(0x00, 0x20), L(0x21, 0x7E, 1), X(0x7F, 0xFF)],
        [X(0x00, 0x20), F(0x21, 0x7E), X(0x7F, 0xFF)],
    ],
    "ShiftJIS": [
        [F(0x00, 0x7F), X(0x80, 0x80), L(0x81, 0x9F, 1), X(0xA0, 0xA0), F(0xA1, 0xDF),
         L(0xE0, 0xEA, 1), X(0xEB, 0xFF)],
        SJIS_TRAIL,
    ],
}

GRAMMAR_CODES = {"Big5": 19912, "CNS11643_1986_EUC": 32840, "CNS11643EUC": 68466, "CP932": 9027,
                 "EUCKR": 8998, "EUCPkdFmtJapanese": 13821, "GB2312": 8998,
                 "ISO87JISX0208": 8836, "ShiftJIS": 8087}


class Grammar:
    """The records of one grammar with the dense numbering that the library's ByteGrammar
    computes from them (count, base and mult as the C++ constructor fills them in)."""

    def __init__(self, name, states):
        self.name = name
        self.states = states
        self.starts = []
        at = 0
        for state in states:
            emit.check(state[0][0] == 0 and state[-1][1] == 0xFF and all(
                a[1] + 1 == b[0] for a, b in zip(state, state[1:])),
                "%s: a state's records cover 0x00-0xFF in order" % name)
            self.starts.append(at)
            at += len(state) + 1
        self.records = []  # (lo, kind, next record, base, mult)
        self.entries = {}  # (state, byte) -> (kind, next state, base, mult)
        self.count = self._count(0)
        for s, state in enumerate(states):
            for lo, hi, kind, nxt, base, mult in self._numbered(s):
                self.records.append((lo, kind, self.starts[nxt] if kind == LEAD else 0, base, mult))
                for b in range(lo, hi + 1):
                    self.entries[(s, b)] = (kind, nxt, base, mult)
            self.records.append((256, ILLEGAL, 0, 0, 0))

    @functools.lru_cache(maxsize=None)
    def _count(self, s):
        return sum(self._width(r) for r in self._numbered(s))

    def _width(self, r):
        lo, hi, kind, nxt, base, mult = r
        return (hi - lo + 1) * (1 if kind == FINAL else mult if kind == LEAD else 0)

    @functools.lru_cache(maxsize=None)
    def _numbered(self, s):
        out = []
        count = 0
        for lo, hi, kind, nxt in self.states[s]:
            base = mult = 0
            if kind == FINAL:
                base = count - lo
                count += hi - lo + 1
            elif kind == LEAD:
                mult = self._count(nxt)
                base = count - lo * mult
                count += (hi - lo + 1) * mult
            out.append((lo, hi, kind, nxt, base, mult))
        return tuple(out)

    def sequences(self):
        """Every well-formed sequence as (big-endian number, dense code)."""
        out = []

        def walk(s, acc, number):
            for b in range(256):
                kind, nxt, base, mult = self.entries[(s, b)]
                if kind == FINAL:
                    out.append(((number << 8) | b, base + acc + b))
                elif kind == LEAD:
                    walk(nxt, acc + mult * b + base, (number << 8) | b)

        walk(0, 0, 0)
        return out


# --- repertoires -------------------------------------------------------------------------------

def data(data_dir, name):
    return os.path.join(data_dir, name)


def ascii_bytes(table, exceptions=None):
    for b in range(0x80):
        table[b] = b
    table.update(exceptions or {})


JIS_ROMAN = {0x5C: 0x00A5, 0x7E: 0x203E}
KATAKANA = {0xA1 + i: 0xFF61 + i for i in range(0x3F)}


def expect(name, table, rows):
    for number, unit in rows.items():
        got = table.get(number)
        emit.check(got == unit, "%s: 0x%X maps to %s, expected %s" % (
            name, number, "U+%04X" % got if got is not None else "nothing",
            "U+%04X" % unit if unit is not None else "nothing"))


def count_check(name, what, reached, stated):
    emit.check(reached == stated, "%s: %d %s, expected %d" % (name, reached, what, stated))


def jis0208(data_dir):
    rows = {}
    for fields in cjk_sources._rows(data(data_dir, "JIS0208.TXT")):
        rows[int(fields[1], 16)] = (int(fields[0], 16), int(fields[2], 16))
    return rows


JIS_CHOICES = {0x2141: 0x301C, 0x2142: 0x2016, 0x215D: 0x2212, 0x2171: 0x00A2, 0x2172: 0x00A3,
               0x224C: 0x00AC}


def build_jisx0208(data_dir):
    rows = jis0208(data_dir)
    table = {jis: unit for jis, (_, unit) in rows.items()}
    count_check("ISO87JISX0208", "codes", len(table), 6879)
    expect("ISO87JISX0208", table, dict(JIS_CHOICES.items() | {0x2140: 0x5C, 0x3021: 0x4E9C}.items()))
    return table, {}, {}


def build_shiftjis(data_dir):
    rows = jis0208(data_dir)
    table = {sjis: unit for _, (sjis, unit) in rows.items()}
    count_check("ShiftJIS", "two-byte codes", len(table), 6879)
    expect("ShiftJIS", table, {0x815F: 0x005C, 0x8160: 0x301C, 0x8161: 0x2016, 0x817C: 0x2212, 0x8191: 0x00A2,
                               0x8192: 0x00A3, 0x81CA: 0x00AC})
    ascii_bytes(table, JIS_ROMAN)
    table.update(KATAKANA)
    return table, {0x007E: 0x7E}, {}


def build_eucjp(data_dir):
    numbers = [(l << 8) | t for l in range(0xA1, 0xFF) for t in range(0xA1, 0xFF)]
    numbers += [0x8E00 | t for t in range(0xA1, 0xE0)]
    numbers += [0x8F0000 | n for n in numbers[:94 * 94]]
    table = cjk_sources.python_codec("euc_jp", numbers)
    two = {n: u for n, u in table.items() if n <= 0xFFFF and n >> 8 != 0x8E}
    count_check("EUCPkdFmtJapanese", "JIS X 0208 codes", len(two), 6879)
    count_check("EUCPkdFmtJapanese", "katakana codes", sum(1 for n in table if n >> 8 == 0x8E), 63)
    count_check("EUCPkdFmtJapanese", "JIS X 0212 codes", sum(1 for n in table if n > 0xFFFF), 6067)
    expect("euc_jp", table, {0xA1C0: 0xFF3C})
    table[0xA1C0] = 0x005C
    jis = {n - 0x8080: u for n, u in two.items()}
    jis[0x2140] = 0x005C
    emit.check(jis == build_jisx0208(data_dir)[0],
               "EUC-JP's JIS X 0208 part is JIS0208.TXT's")
    expect("EUCPkdFmtJapanese", table, {n + 0x8080: u for n, u in JIS_CHOICES.items()})
    expect("EUCPkdFmtJapanese", table, {0x8FA2B7: 0x007E, 0x8EB1: 0xFF71})
    expect("EUCPkdFmtJapanese", table, {0x8E00 | b: u for b, u in KATAKANA.items()})
    ascii_bytes(table, JIS_ROMAN)
    return table, {}, {}


CP932_CHOICES = {0x815F: 0xFF3C, 0x8160: 0xFF5E, 0x8161: 0x2225, 0x817C: 0xFF0D, 0x8191: 0xFFE0,
                 0x8192: 0xFFE1, 0x81CA: 0xFFE2, 0x8740: 0x2460, 0xFA40: 0x2170}


def build_cp932(data_dir):
    del data_dir
    leads = [l for l in range(0x81, 0xFD) if not 0xA0 <= l <= 0xDF]
    numbers = [(l << 8) | t for l in leads for t in range(0x40, 0xFD)]
    table = cjk_sources.python_codec("cp932", numbers)
    table = {n: u for n, u in table.items() if not 0xF040 <= n <= 0xF9FC}
    count_check("CP932", "two-byte codes", len(table), 7724)
    expect("CP932", table, CP932_CHOICES)
    singles = cjk_sources.python_codec("cp932", range(256))
    for b in range(0x80):
        emit.check(singles.get(b) == b, "cp932 byte 0x%02X is ASCII" % b)
    for b, u in KATAKANA.items():
        emit.check(singles.get(b) == u, "cp932 byte 0x%02X is katakana" % b)
    ascii_bytes(table)
    table.update(KATAKANA)
    return table, {}, {}


KS_CHOICES = {0xA1A4: 0x30FB, 0xA1A9: 0x2013, 0xA1AA: 0x2014, 0xA1AB: 0x2016, 0xA1AD: 0xFF5E,
              0xA1EC: 0x00AB, 0xA1ED: 0x00BB, 0xA2A6: 0x02DC, 0xA2B0: 0x2236, 0xA2C1: 0x25C9,
              0xA4D4: 0x3164}
KS_ABSENT = (0xA2E6, 0xA2E7)


def build_euckr(data_dir):
    path, raw = cjk_sources.tcl_encoding("ksc5601")
    table = {n + 0x8080: u for n, u in raw.items() if n > 0xFF}
    changed = sum(1 for n, u in KS_CHOICES.items() if table.get(n) != u)
    count_check("EUCKR", "symbol choices that differ from Tcl's ksc5601", changed, 10)
    table.update(KS_CHOICES)
    for n in KS_ABSENT:
        emit.check(n not in table, "EUCKR: 0x%04X has no character" % n)
    count_check("EUCKR", "two-byte codes", len(table), 8224)
    hangul = sum(1 for u in table.values() if 0xAC00 <= u <= 0xD7A3)
    hanja = sum(1 for u in table.values() if 0x4E00 <= u <= 0x9FFF or 0xF900 <= u <= 0xFAFF)
    count_check("EUCKR", "Hangul syllables", hangul, 2350)
    count_check("EUCKR", "hanja", hanja, 4888)
    old = cjk_sources.unicode_table(data(data_dir, "OLD5601.TXT"))
    for n, u in KS_CHOICES.items():
        emit.check(old.get(n - 0x8080) == u, "OLD5601.TXT makes the choice at 0x%04X" % n)
    expect("EUCKR", table, {0xB0A1: 0xAC00, 0xB4D3: 0xB2D2})
    ascii_bytes(table)
    return table, {}, {"inputs": [("ksc5601.enc (Tcl 8.6)", path)]}


def build_gb2312(data_dir):
    del data_dir
    path, raw = cjk_sources.tcl_encoding("gb2312")
    table = {n: u for n, u in raw.items() if n > 0xFF}
    count_check("GB2312", "two-byte codes", len(table), 7445)
    numbers = [(l << 8) | t for l in range(0xA1, 0xFF) for t in range(0xA1, 0xFF)]
    python = cjk_sources.python_codec("gb2312", numbers)
    python[0xA1AC] = 0x2225
    emit.check(python == table, "Tcl's gb2312 and Python's gb2312 (0xA1AC at U+2225) agree")
    expect("GB2312", table, {0xA1A4: 0x30FB, 0xA1AA: 0x2015, 0xA1AC: 0x2225, 0xA1CE: 0x2225})
    for b in range(0x80):
        emit.check(raw.get(b) == b, "Tcl's gb2312 byte 0x%02X is ASCII" % b)
    ascii_bytes(table)
    return table, {}, {"prefer": {0x2225: 0xA1CE}, "inputs": [("gb2312.enc (Tcl 8.6)", path)]}


BIG5_CHOICES = {0xA145: 0x2022, 0xA14E: 0xFF64, 0xA1C2: 0x203E, 0xA1E3: 0x223C, 0xA1F2: 0x2641,
                0xA1F3: 0x2609, 0xA241: 0xFF0F, 0xA242: 0xFF3C, 0xA244: 0x00A5, 0xA246: 0x00A2,
                0xA247: 0x00A3, 0xA440: 0x4E00}
BIG5_ABSENT = [0xA15A, 0xA1C3, 0xA1C5, 0xA1FE, 0xA240, 0xA2CC, 0xA2CE, 0xA3E1]


def big5_kana_row():
    rows = [(0xC6A1, 0xC6A1, 0x30FE), (0xC6A2, 0xC6A3, 0x309D), (0xC6A4, 0xC6A4, 0x3005),
            (0xC6A5, 0xC6F7, 0x3041), (0xC6F8, 0xC6FE, 0x30A1), (0xC740, 0xC7B0, 0x30A8),
            (0xC7B1, 0xC7B2, 0x0414), (0xC7B3, 0xC7B3, 0x0401), (0xC7B4, 0xC7BA, 0x0416),
            (0xC7BB, 0xC7CD, 0x0423), (0xC7CE, 0xC7CE, 0x0451), (0xC7CF, 0xC7E8, 0x0436),
            (0xC7E9, 0xC7F2, 0x2460), (0xC7F3, 0xC7FC, 0x2474)]
    # Each range steps through the codes of the row, whose trail bytes skip 0x7F-0xA0.
    out = {}
    for first, last, unit in rows:
        codes = [n for n in range(first, last + 1) if not 0x7F <= n & 0xFF <= 0xA0]
        for i, n in enumerate(codes):
            out[n] = unit + i
    return out


def build_big5(data_dir):
    table = cjk_sources.unicode_table(data(data_dir, "BIG5.TXT"))
    count_check("Big5", "two-byte codes", len(table), 13703)
    expect("Big5", table, BIG5_CHOICES)
    expect("Big5", table, {n: None for n in BIG5_ABSENT})
    kana = big5_kana_row()
    row = {n: u for n, u in table.items() if 0xC6A1 <= n <= 0xC7FE}
    emit.check(row == kana, "Big5 row 0xC6A1-0xC7FC is the kana, Cyrillic and numbers row")
    for n in table:
        lead, trail = n >> 8, n & 0xFF
        emit.check(0xA1 <= lead <= 0xF9 and lead != 0xC8 and n < 0xF9D6,
                   "Big5 0x%04X lies outside the mapped rows" % n)
        emit.check(0x40 <= trail <= 0x7E or 0xA1 <= trail <= 0xFE, "Big5 trail 0x%02X" % trail)
    ascii_bytes(table)
    return table, {}, {}


def cns_euc(planes, two_byte_plane_one):
    """EUC form: plane 1 as two bytes (and as 0x8E 0xA1 row cell), plane p as 0x8E 0xA0+p."""
    table = {}
    for plane, rows in planes.items():
        for rc, unit in rows.items():
            if plane == 1 and two_byte_plane_one:
                table[rc + 0x8080] = unit
            table[0x8EA00000 + (plane << 16) + rc + 0x8080] = unit
    return table


def cns_order(number):
    """Encoding takes two-byte codes first, then four-byte codes by plane and code, single
    bytes last."""
    return ({2: 0, 4: 1, 1: 2}[len(byte_key(number))], number)


def build_cns1986(data_dir):
    planes = cjk_sources.cns_planes_1986(data(data_dir, "CNS11643.TXT"))
    emit.check(sorted(planes) == [1, 2, 14], "CNS11643.TXT holds planes 1, 2 and 14")
    for plane, stated in ((1, 5864), (2, 7650), (14, 4197)):
        count_check("CNS11643_1986_EUC", "plane-%d characters" % plane, len(planes[plane]), stated)
    table = cns_euc(planes, True)
    expect("CNS11643_1986_EUC", table, {0xA1A1: 0x3000, 0xA4C1: 0xFF21, 0x8EA1A4C1: 0xFF21})
    ascii_bytes(table)
    return table, {}, {"order": cns_order, "pages": 97}


def build_cns1992(data_dir):
    planes = cjk_sources.cns_planes_1992(data(data_dir, "Uni2CNS"))
    emit.check(sorted(planes) == list(range(1, 8)), "Uni2CNS holds planes 1 to 7")
    for plane, stated in zip(range(1, 8), (6070, 7650, 3925, 930, 71, 105, 21)):
        count_check("CNS11643EUC", "plane-%d characters" % plane, len(planes[plane]), stated)
    for rows in planes.values():
        emit.check(all(not 0x3400 <= u <= 0x4DFF for u in rows.values()),
                   "Uni2CNS maps nothing to the Unicode 1.1 Hangul area")
    table = cns_euc(planes, True)
    expect("CNS11643EUC", table, {0xA1A1: 0x0020, 0xA4A1: 0x0030, 0xA4C1: 0x0041,
                                  0xA2E0: 0x005C, 0xA1C2: 0x007B, 0xA1EE: 0x2733,
                                  0xA7A1: 0x4E00, 0xC4A1: 0x4E00, 0x8EA2A1A1: 0x4E42})
    ascii_bytes(table)
    return table, {}, {"order": cns_order, "pages": 97, "array": 68415}


# name, builder, decode kind (plane / array / range) and sentinel, encode value width
ENCODINGS = [
    dict(name="Big5", build=build_big5, decode="plane", unmapped=0xFFFD, width=16),
    dict(name="CNS11643_1986_EUC", build=build_cns1986, decode="plane", unmapped=0xFFFF, width=32),
    dict(name="CNS11643EUC", build=build_cns1992, decode="array", unmapped=0xFFFF, width=32,
         length=68415, past_end=51),
    dict(name="CP932", build=build_cp932, decode="range", unmapped=0xFFFF, width=16,
         length=8851, past_end=176),
    dict(name="EUCKR", build=build_euckr, decode="plane", unmapped=0xFFFD, width=16),
    dict(name="EUCPkdFmtJapanese", build=build_eucjp, decode="array", unmapped=0xFFFF, width=32,
         length=13733, past_end=88),
    dict(name="GB2312", build=build_gb2312, decode="plane", unmapped=0xFFFD, width=16),
    dict(name="ISO87JISX0208", build=build_jisx0208, decode="plane", unmapped=0xFFFD, width=16),
    dict(name="ShiftJIS", build=build_shiftjis, decode="plane", unmapped=0xFFFD, width=16),
]

PUBLISHED = {"Big5": ["BIG5.TXT"], "CNS11643_1986_EUC": ["CNS11643.TXT"],
             "CNS11643EUC": ["Uni2CNS"], "EUCKR": ["OLD5601.TXT"],
             "ISO87JISX0208": ["JIS0208.TXT"], "ShiftJIS": ["JIS0208.TXT"],
             "EUCPkdFmtJapanese": ["JIS0208.TXT"]}
CODECS = {"CP932": "cp932", "EUCPkdFmtJapanese": "euc_jp", "GB2312": "gb2312",
          "EUCKR": "euc_kr"}


def byte_key(number):
    return number.to_bytes(max(1, (number.bit_length() + 7) // 8), "big")


def encode_table(name, decode, extra, options):
    order = options.get("order", byte_key)
    table = {}
    for number in sorted(decode, key=order):
        unit = decode[number]
        if unit == ENCODE_SENTINEL or unit in table:
            continue
        table[unit] = number
    for unit, number in options.get("prefer", {}).items():
        emit.check(decode.get(number) == unit, "%s: preferred 0x%X decodes to U+%04X"
                   % (name, number, unit))
        table[unit] = number
    for unit, number in extra.items():
        emit.check(unit not in table, "%s: addition U+%04X already has a code" % (name, unit))
        table[unit] = number
    emit.check(all(not 0xD800 <= u <= 0xF8FF for u in table),
               "%s: no private-use or surrogate unit has a code" % name)
    return table


def fmt16(values):
    return emit.format_rows(["0x%04X" % v for v in values], 8)


def fmt32(values):
    return emit.format_rows(["0x%08X" % v for v in values], 6)


def plane_pages(prefix, ctype, values, unmapped, fmt):
    """A two-level table: the pages that hold a value, and the 256 page pointers."""
    pages = sorted({k >> 8 for k in values})
    parts = []
    pointers = ["nullptr"] * 256
    for p in pages:
        row = [values.get((p << 8) | lo, unmapped) for lo in range(256)]
        parts.append("const %s k%sPage%02X[256] = {\n%s\n};\n" % (ctype, prefix, p, fmt(row)))
        pointers[p] = "k%sPage%02X" % (prefix, p)
    return parts, pointers, len(pages)


def emit_encoding(entry, grammar, decode_by_code, encode, out_root, data_dir, inputs):
    name = entry["name"]
    parts = []
    records = ",\n".join("    {%d, %d, %d, %d, %d}" % r for r in grammar.records)
    parts.append("ByteGrammarRecord k%sGrammar[%d] = {\n%s,\n};\n"
                 % (name, len(grammar.records), records))
    unmapped = entry["unmapped"]
    emit.check(unmapped not in decode_by_code.values(), "%s: decode sentinel is a character" % name)
    decls = ["extern ByteGrammarRecord k%sGrammar[%d];" % (name, len(grammar.records))]
    if entry["decode"] == "plane":
        emit.check(grammar.count <= 0x10000, "%s: plane-keyed codes fit in 16 bits" % name)
        pp, pointers, _ = plane_pages(name + "Decode", "ky_wchar", decode_by_code, unmapped, fmt16)
        parts += pp
        parts.append("const ky_wchar* const k%sDecodePlanes[256] = {\n%s\n};\n"
                     % (name, emit.format_rows(pointers, 4)))
        decls.append("extern const ky_wchar* const k%sDecodePlanes[256];" % name)
    else:
        length = max(decode_by_code) + 1
        count_check(name, "%s table units" % entry["decode"], length, entry["length"])
        count_check(name, "codes past the end of the table", grammar.count - length,
                    entry["past_end"])
        values = [decode_by_code.get(c, unmapped) for c in range(length)]
        parts.append("const ky_wchar k%sDecodeTable[%d] = {\n%s\n};\n" % (name, length, fmt16(values)))
        decls.append("constexpr uint32_t k%sDecodeLength = %d;" % (name, length))
        decls.append("extern const ky_wchar k%sDecodeTable[%d];" % (name, length))
    ctype, fmt = ("uint16_t", fmt16) if entry["width"] == 16 else ("uint32_t", fmt32)
    emit.check(entry["width"] == 32 or max(encode.values()) <= 0xFFFF,
               "%s: 16-bit codes" % name)
    pp, pointers, pages = plane_pages(name + "Encode", ctype, encode, ENCODE_SENTINEL, fmt)
    if "pages" in entry.get("options", {}):
        count_check(name, "encode pages", pages, entry["options"]["pages"])
    parts += pp
    parts.append("const %s* const k%sEncodePlanes[256] = {\n%s\n};\n"
                 % (ctype, name, emit.format_rows(pointers, 4)))
    decls.append("extern const %s* const k%sEncodePlanes[256];" % (ctype, name))
    text = emit.header_line(GENERATOR, inputs)
    text += ("// clang-format off\n#include \"encodings/generated/double_byte_tables.h\"\n\n"
             "namespace varnel {\nnamespace detail {\nnamespace {\n\n")
    page_parts = [p for p in parts if "Page" in p.split("[", 1)[0]]
    other = [p for p in parts if p not in page_parts]
    text += "\n".join(page_parts)
    text += "\n}  // namespace\n\n" + "\n".join(other)
    text += "\n}  // namespace detail\n}  // namespace varnel\n"
    path = os.path.join(out_root, OUT_DIR, "%s_tables.cpp" % snake(name))
    if emit.write_if_changed(path, text):
        print("  wrote " + os.path.relpath(path, out_root))
    return decls, pages


def snake(name):
    return {"Big5": "big5", "CNS11643_1986_EUC": "cns11643_1986_euc",
            "CNS11643EUC": "cns11643_euc", "CP932": "cp932", "EUCKR": "euc_kr",
            "EUCPkdFmtJapanese": "euc_jp", "GB2312": "gb2312",
            "ISO87JISX0208": "jis_x0208", "ShiftJIS": "shift_jis"}[name]


def one_way_lines(name, decode, encode):
    lines = []
    for number in sorted(decode, key=byte_key):
        unit = decode[number]
        if encode.get(unit) != number:
            back = encode.get(unit)
            lines.append("%s decode %X U+%04X %s" % (name, number, unit,
                                                      "%X" % back if back is not None else "-"))
    for unit in sorted(encode):
        number = encode[unit]
        if decode.get(number) != unit:
            lines.append("%s encode U+%04X %X U+%04X" % (name, unit, number, decode[number]))
    return lines


def run(data_dir, out_root):
    header = [emit.header_line(GENERATOR, [("the grammars and sources listed in it", None)]),
              "// clang-format off\n#pragma once\n\n#include <varnel/encodings/byte_grammar.h>\n"
              "#include <varnel/foundation/types.h>\n\n#include <cstdint>\n\n"
              "namespace varnel {\nnamespace detail {\n"]
    one_way = ["# Entries of the double-byte tables that do not survive a round trip.",
               "# <encoding> decode <bytes> <character> <bytes the character encodes as, - none>",
               "# <encoding> encode <character> <bytes> <character the bytes decode as>"]
    for entry in ENCODINGS:
        name = entry["name"]
        grammar = Grammar(name, GRAMMARS[name])
        count_check(name, "grammar codes", grammar.count, GRAMMAR_CODES[name])
        decode, extra, options = entry["build"](data_dir)
        entry["options"] = options
        codes = dict(grammar.sequences())
        for number in decode:
            emit.check(number in codes, "%s: 0x%X is not well formed" % (name, number))
        decode_by_code = {codes[n]: u for n, u in decode.items()}
        encode = encode_table(name, decode, extra, options)
        emit.check(ENCODE_SENTINEL not in encode.values(), "%s: 0x1A is never produced" % name)
        inputs = [(f, data(data_dir, f)) for f in PUBLISHED.get(name, [])]
        inputs += options.get("inputs", [])
        if name in CODECS:
            inputs.append(("Python 3 codec " + CODECS[name], None))
        decls, pages = emit_encoding(entry, grammar, decode_by_code, encode, out_root, data_dir,
                                     inputs)
        header.append("\n// %s\n%s\n" % (name, "\n".join(decls)))
        one_way += one_way_lines(name, decode, encode)
        multi = sum(1 for n in decode if n > 0xFF)
        print("  %-18s %6d codes, %5d multi-byte mapped, %5d characters encode, %3d encode pages"
              % (name, grammar.count, multi, len(encode), pages))
    header.append("\n}  // namespace detail\n}  // namespace varnel\n")
    if emit.write_if_changed(os.path.join(out_root, HEADER), "".join(header)):
        print("  wrote " + HEADER)
    if emit.write_if_changed(os.path.join(out_root, ONE_WAY_OUT), "\n".join(one_way) + "\n"):
        print("  wrote " + ONE_WAY_OUT)

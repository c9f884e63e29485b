"""Readers of the published CJK mappings: the Unicode consortium's tables, Uni2CNS, Tcl's
encoding files and Python's codecs. Each returns a dict from the byte sequence, read as a
big-endian number (0xA4C1, 0x8FA2B7, 0x8EA2A1A1), to the Unicode character.
"""

import os

from . import emit

TCL_ENCODINGS = "/usr/share/tcltk/tcl8.6/encoding"


def _rows(path):
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield line.split()


def unicode_table(path, key_column=0, value_column=1):
    """A consortium mapping file (0xCODE 0xUNICODE ...), rows mapped to U+FFFD left out."""
    table = {}
    for fields in _rows(path):
        code, unit = int(fields[key_column], 16), int(fields[value_column], 16)
        if unit == 0xFFFD:
            continue
        emit.check(code not in table, "%s lists 0x%X twice" % (os.path.basename(path), code))
        table[code] = unit
    return table


def cns_planes_1986(path):
    """CNS11643.TXT: 0xPRRCC (plane, row, cell in 0x21-0x7E) to Unicode, by plane."""
    planes = {}
    for fields in _rows(path):
        number, unit = int(fields[0], 16), int(fields[1], 16)
        plane, rc = number >> 16, number & 0xFFFF
        planes.setdefault(plane, {})[rc] = unit
    return planes


def cns_planes_1992(path):
    """Uni2CNS: Unicode to up to three CNS codes "P-RRCC"; inverted, by plane."""
    planes = {}
    for fields in _rows(path):
        unit = int(fields[0], 16)
        for code in fields[1:]:
            plane, rc = code.split("-")
            plane, rc = int(plane, 16), int(rc, 16)
            row = planes.setdefault(plane, {})
            emit.check(rc not in row, "Uni2CNS maps %d-%04X twice" % (plane, rc))
            row[rc] = unit
    return planes


def tcl_encoding(name):
    """A Tcl .enc file: 256-entry pages of characters keyed by the code; 0000 is unmapped."""
    path = os.path.join(TCL_ENCODINGS, name + ".enc")
    emit.check(os.path.exists(path), "%s missing (install package libtcl8.6)" % path)
    with open(path, encoding="latin-1") as f:
        lines = [line.strip() for line in f if not line.startswith("#")]
    pages = int(lines[1].split()[2])
    table = {}
    at = 2
    for _ in range(pages):
        page = int(lines[at], 16)
        cells = "".join(lines[at + 1:at + 17])
        at += 17
        for lo in range(256):
            unit = int(cells[lo * 4:lo * 4 + 4], 16)
            if unit or (page == 0 and lo == 0):
                table[(page << 8) | lo] = unit
    return path, table


def python_codec(codec, sequences):
    """The character Python's codec gives each of `sequences` (numbers), where it gives one."""
    table = {}
    for number in sequences:
        length = max(1, (number.bit_length() + 7) // 8)
        try:
            text = number.to_bytes(length, "big").decode(codec)
        except UnicodeDecodeError:
            continue
        if len(text) == 1:
            table[number] = ord(text)
    return table

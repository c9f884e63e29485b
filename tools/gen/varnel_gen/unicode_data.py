"""Reader of the UnicodeData.txt format shared by the character families.

Each line is `code;name;category;combining;bidi;decomposition;...`. A pair of lines whose names
end in ", First>" and ", Last>" stands for every code between them, with the first line's fields.
"""

from collections import namedtuple

Record = namedtuple("Record", "code name category decomposition")


def read_records(path):
    """Returns {code: Record} for every code the file assigns, ranges expanded."""
    with open(path, "r", encoding="ascii") as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    records = {}
    i = 0
    while i < len(lines):
        fields = lines[i].split(";")
        code = int(fields[0], 16)
        name = fields[1]
        if name.endswith(", First>"):
            last_fields = lines[i + 1].split(";")
            if not last_fields[1].endswith(", Last>"):
                raise SystemExit("%s: range at %04X has no Last line" % (path, code))
            last = int(last_fields[0], 16)
            for c in range(code, last + 1):
                records[c] = Record(c, name, fields[2], fields[5])
            i += 2
            continue
        records[code] = Record(code, name, fields[2], fields[5])
        i += 1
    return records


def decomposition_tag(record):
    """The compatibility tag of a decomposition ("<wide>") and its code list, or (None, [])."""
    parts = record.decomposition.split()
    if not parts:
        return None, []
    if parts[0].startswith("<"):
        return parts[0], [int(p, 16) for p in parts[1:]]
    return None, [int(p, 16) for p in parts]


def runs(values):
    """Collapses {code: value} into sorted [first, last, value] runs of consecutive codes."""
    out = []
    for code in sorted(values):
        v = values[code]
        if out and out[-1][1] == code - 1 and out[-1][2] == v:
            out[-1][1] = code
        else:
            out.append([code, code, v])
    return out

"""The simplified/traditional Chinese tables.

Input: Unihan_Variants.txt from Debian's unicode-data package (kTraditionalVariant and
kSimplifiedVariant).

- Traditional: each simplified character in U+4E07-U+9F9F maps to the first of its
  kTraditionalVariant values that is a Unicode 2.0 ideograph (U+4E00-U+9FA5) other than itself,
  with the pairs of PAIRS and SHARED_TARGETS on top; UNMAPPED stays out of both tables.
- Simplified: the inverse of the traditional table. Where several simplified characters share
  a traditional one, SHARED_TARGETS names the one it simplifies to; for the others the first of
  its kSimplifiedVariant values among them is taken.

Writes src/transforms/generated/chinese_tables.cpp.
"""

import bz2
import os

from . import emit

GENERATOR = "tools/gen/varnel_gen/chinese.py"
UNIHAN_DIRS = ["/usr/share/unicode"]
INPUT = "Unihan_Variants.txt"

TRAD_RANGE = (0x4E07, 0x9F9F)
SIMP_RANGE = (0x4E1F, 0x9F9C)
IDEOGRAPHS = (0x4E00, 0x9FA5)
TRAD_PAIRS = 2244
SIMP_PAIRS = 2237

# Traditional characters with two simplified sources: (sources, the one it simplifies to).
SHARED_TARGETS = {
    0x9EBC: ((0x4E48, 0x9EBD), 0x9EBD),
    0x9918: ((0x4F59, 0x9980), 0x9980),
    0x53C3: ((0x53C1, 0x53C2), 0x53C1),
    0x555E: ((0x54D1, 0x75D6), 0x75D6),
    0x58DF: ((0x5784, 0x5785), 0x5785),
    0x935B: ((0x7145, 0x953B), 0x7145),
    0x9E7C: ((0x7877, 0x78B1), 0x7877),
}
# Pairs the table must hold (simplified, traditional).
PAIRS = [(0x95E8, 0x9580), (0x56FD, 0x570B), (0x4E07, 0x842C), (0x4E22, 0x4E1F),
         (0x540E, 0x5F8C), (0x53D1, 0x767C)]
# Characters whose variants depend on the word: no mapping either way.
UNMAPPED = [0x5E72, 0x4E7E, 0x5E79, 0x9AEE]


def find_input():
    for d in UNIHAN_DIRS:
        for name in (INPUT, INPUT + ".bz2"):
            path = os.path.join(d, name)
            if os.path.exists(path):
                return path
    return None


def read_variants(path):
    opener = bz2.open if path.endswith(".bz2") else open
    trad, simp = {}, {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t")
            targets = [int(v[2:].split("<")[0], 16) for v in value.split()]
            if field == "kTraditionalVariant":
                trad[int(code[2:], 16)] = targets
            elif field == "kSimplifiedVariant":
                simp[int(code[2:], 16)] = targets
    return trad, simp


def ideograph(code):
    return IDEOGRAPHS[0] <= code <= IDEOGRAPHS[1]


def derive(trad, simp):
    chosen = {}
    for traditional, (sources, _) in SHARED_TARGETS.items():
        for s in sources:
            chosen[s] = traditional
    for s, t in PAIRS:
        chosen[s] = t
    to_trad = {}
    for code, targets in trad.items():
        if not TRAD_RANGE[0] <= code <= TRAD_RANGE[1] or code in UNMAPPED:
            continue
        usable = [t for t in targets if ideograph(t) and t != code and t not in UNMAPPED]
        if usable:
            to_trad[code] = usable[0]
    to_trad.update(chosen)
    sources = {}
    for s, t in sorted(to_trad.items()):
        sources.setdefault(t, []).append(s)
    to_simp = {}
    extra_shared = []
    for t, ss in sources.items():
        if t in SHARED_TARGETS:
            to_simp[t] = SHARED_TARGETS[t][1]
            continue
        if len(ss) > 1:
            extra_shared.append(t)
            named = [s for s in simp.get(t, []) if s in ss]
            to_simp[t] = named[0] if named else ss[0]
        else:
            to_simp[t] = ss[0]
    return to_trad, to_simp, sorted(extra_shared)


def check(to_trad, to_simp):
    for t, (sources, target) in SHARED_TARGETS.items():
        emit.check(all(to_trad.get(s) == t for s in sources), "sources of %04X" % t)
        emit.check(to_simp.get(t) == target, "simplified of %04X" % t)
    for s, t in PAIRS:
        emit.check(to_trad.get(s) == t and to_simp.get(t) == s, "pair %04X %04X" % (s, t))
    for code in UNMAPPED:
        emit.check(code not in to_trad and code not in to_simp, "%04X unmapped" % code)
    for table, bounds in ((to_trad, TRAD_RANGE), (to_simp, SIMP_RANGE)):
        emit.check(min(table) == bounds[0] and max(table) == bounds[1], "key range")
        emit.check(all(ideograph(v) and v != k for k, v in table.items()), "targets")


def render(name, table, bounds):
    length = bounds[1] - bounds[0] + 1
    values = [table.get(bounds[0] + i, 0) for i in range(length)]
    out = ["const uint16_t g%sBase = 0x%04X;" % (name, bounds[0]),
           "const int32_t g%sLength = %d;" % (name, length),
           "const uint16_t g%s[] = {" % name]
    out.append(emit.format_rows(["0x%04X" % v for v in values], 12))
    out.append("};")
    return out


def run(data_dir, out_root):
    del data_dir  # Unihan comes from the unicode-data package
    path = find_input()
    if path is None:
        raise SystemExit("Unihan not found in %s (apt-get install -y unicode-data)" % UNIHAN_DIRS)
    trad, simp = read_variants(path)
    to_trad, to_simp, extra_shared = derive(trad, simp)
    check(to_trad, to_simp)
    emit.report(TRAD_PAIRS, len(to_trad), "simplified-to-traditional pairs")
    emit.report(SIMP_PAIRS, len(to_simp), "traditional-to-simplified pairs")
    emit.report(len(SHARED_TARGETS), len(SHARED_TARGETS) + len(extra_shared),
                "traditional characters with two sources")
    with open(path, "rb") as f:
        raw = f.read()
    import hashlib
    digest = hashlib.sha256(bz2.decompress(raw) if path.endswith(".bz2") else raw).hexdigest()
    first = "// Generated by %s from %s sha256:%s (unicode-data); do not edit." % (
        GENERATOR, INPUT, digest)
    text = [first, "// clang-format off",
            "// Simplified to traditional (%d pairs) and traditional to simplified (%d pairs)"
            % (len(to_trad), len(to_simp)),
            "// ideographs as range tables (0: unmapped).",
            '#include "transforms/chinese_tables.h"', "",
            "namespace varnel {", "namespace detail {", ""]
    text += render("TraditionalOf", to_trad, TRAD_RANGE) + [""]
    text += render("SimplifiedOf", to_simp, SIMP_RANGE)
    text += ["", "}  // namespace detail", "}  // namespace varnel", ""]
    out = os.path.join(out_root, "src", "transforms", "generated", "chinese_tables.cpp")
    emit.write_if_changed(out, "\n".join(text))

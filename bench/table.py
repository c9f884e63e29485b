#!/usr/bin/env python3
"""Turns the JSON output of the benchmark's rounds into the tables printed by bench/run.

Each round is one run of the benchmark pinned to one CPU; within a round, every row's
libraries run one after the other. A row's ratio (Varnel over the faster peer) is taken within
each round, and printed as the median with the lowest and highest over the rounds, so that load
on the machine that slows a whole round cancels out.

Usage: table.py ROUND.json...
"""

import json
import statistics
import sys

PEERS = ("iconv", "icu", "icu-str", "icu-units", "icu-coll", "python", "glibc", "uchardet")


def load(paths):
    """{(group, row, direction): {library: [MB/s of each round]}} in the order first seen,
    and {(group, row, direction): [conversions/s of Varnel in each round]}."""
    rows, conversions = {}, {}
    for path in paths:
        with open(path) as f:
            results = json.load(f)["benchmarks"]
        for r in results:
            if r.get("error_occurred"):
                continue  # a peer that could not run; its note is on standard error
            group, row, direction, library = r["name"].split("|")
            library = library.split("/")[0]  # without the "/manual_time" of timed peers
            key = (group, row, direction)
            rows.setdefault(key, {}).setdefault(library, []).append(r["bytes_per_second"] / 1e6)
            if library == "varnel":
                conversions.setdefault(key, []).append(r.get("conversions", 0))
    return rows, conversions


def ratios(libraries):
    """Varnel over the faster peer, round by round."""
    varnel = libraries.get("varnel", [])
    peers = [libraries[p] for p in PEERS if p in libraries]
    out = []
    for i, v in enumerate(varnel):
        best = max((p[i] for p in peers if i < len(p)), default=None)
        if best:
            out.append(v / best)
    return out


def spread(values, digits=2):
    if not values:
        return "-"
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def mbs(values):
    return f"{statistics.median(values):9.0f}" if values else f"{'-':>9}"


# Peers without a column of their own: printed by name in the last column.
OTHER_PEERS = ("icu-units", "icu-coll", "python")
# Peers that do a different job and are timed as a reference point, with no aim.
REFERENCE_PEERS = ("icu-coll",)


def other(libs):
    return ", ".join(f"{p} {statistics.median(libs[p]):.0f}" for p in OTHER_PEERS if p in libs)


def aimed(libs):
    return any(p in libs for p in PEERS if p not in REFERENCE_PEERS)


def print_heading(title, header):
    print(f"\n{title}")
    print(header)
    print("-" * len(header))


def print_group(title, keys, rows, conversions, short):
    has_other = any(other(rows[k]) for k in keys)
    header = (f"{'encoding (text)':<26} {'dir':<6} {'Varnel':>9} {'iconv':>9} {'ICU':>9} "
              f"{'ICU str':>9}  {'Varnel/faster peer':<20}")
    if title.startswith("short"):
        header += f" {'Varnel ns/conv':>14}"
    if has_other:
        header += f" {'other peers (MB/s)':<24}"
    print_heading(title, header)
    for key in keys:
        _, row, direction = key
        libs = rows[key]
        line = (f"{row:<26} {direction:<6} {mbs(libs.get('varnel'))} {mbs(libs.get('iconv'))} "
                f"{mbs(libs.get('icu'))} {mbs(libs.get('icu-str'))}  {spread(ratios(libs)):<20}")
        if title.startswith("short") and conversions.get(key):
            line += f" {1e9 / statistics.median(conversions[key]):14.0f}"
        if has_other:
            line += f" {other(libs):<24}"
        print(line)
        r = ratios(libs)
        if r and statistics.median(r) < 2 and aimed(libs):
            short.append(f"{title}: {row} {direction}")


def print_wide(keys, rows, short):
    """The 16-bit runtime against glibc's wchar_t functions: MB/s of text at two bytes a
    character for both, so the ratio is the speed per character."""
    print_heading("16-bit runtime against glibc's wide functions (wchar_t)",
                  f"{'function (text)':<26} {'Varnel':>9} {'glibc':>9}  {'Varnel/glibc':<20}")
    for key in keys:
        libs = rows[key]
        r = ratios(libs)
        print(f"{key[1]:<26} {mbs(libs.get('varnel'))} {mbs(libs.get('glibc'))}  {spread(r):<20}")
        # The string functions aim at twice glibc's speed, the rest at glibc's.
        goal = 2 if key[1].startswith(("wcslen", "wcschr", "wcscmp", "wmemcpy")) else 1
        if r and statistics.median(r) < goal:
            short.append(f"16-bit runtime: {key[1]} (aim {goal}x glibc)")


def print_detect(keys, rows, short):
    """Detection of whole buffers against uchardet on the same bytes."""
    print_heading("detection of whole buffers (DetectEncoding against uchardet)",
                  f"{'input':<40} {'lang':<6} {'Varnel':>9} {'uchardet':>9}  {'Varnel/uchardet':<20}")
    for key in keys:
        libs = rows[key]
        r = ratios(libs)
        print(f"{key[1]:<40} {key[2]:<6} {mbs(libs.get('varnel'))} {mbs(libs.get('uchardet'))}  "
              f"{spread(r):<20}")
        if r and statistics.median(r) < 2:
            short.append(f"detection: {key[1]} ({key[2]})")


def main(paths):
    rows, conversions = load(paths)
    groups = {}
    for key in rows:
        groups.setdefault(key[0], []).append(key)
    print(f"MB/s of input (medians over {len(paths)} rounds; encode input is 16-bit text, "
          f"2 bytes a unit). Ratio: median (min-max) of the rounds.")
    short = []
    order = ["text"] + sorted((g for g in groups if g.startswith("short ")),
                              key=lambda g: int(g.split()[1])) + ["invalid", "transform", "compare", "wide", "detect"]
    titles = {"text": "whole texts",
              "invalid": "invalid and unencodable input, default substitution",
              "transform": "transforms on whole texts (ICU: u_strTo*, unorm2, transliterators; "
                        "Python: html.unescape)",
              "compare": "comparators on Japanese lines (ICU: u_strCompare; ucol ja as a "
                         "reference point)"}
    for group in order:
        if group in groups:
            title = titles.get(group, f"{group} bytes, each a complete conversion")
            if group == "wide":
                print_wide(groups[group], rows, short)
            elif group == "detect":
                print_detect(groups[group], rows, short)
            else:
                print_group(title, groups[group], rows, conversions, short)
    for bad, good in (("UTF-8 (bytes 0x80-0xFF)", "UTF-8 (de)"),
                      ("Shift_JIS (random high)", "Shift_JIS (ja)"),
                      ("EUC-KR (random high)", "EUC-KR (ko)")):
        invalid = rows.get(("invalid", bad, "decode"), {}).get("varnel")
        valid = rows.get(("text", good, "decode"), {}).get("varnel")
        if invalid and valid:
            slow = [v / i for v, i in zip(valid, invalid)]
            print(f"\nVarnel on {bad} is {spread(slow, 1)} times slower than on {good} text")
    copy = rows.get(("copy", "memcpy (en)", "encode"), {}).get("memcpy")
    if copy:
        for row in ("ASCII (en)", "ISO-8859-1 (de)"):
            v = rows.get(("text", row, "encode"), {}).get("varnel")
            if v:
                share = [a / b for a, b in zip(v, copy)]
                print(f"{row} encode runs at {spread(share)} of memcpy "
                      f"({statistics.median(copy):.0f} MB/s)")
    missing = [f"{k[1]} {k[2]}" for k in groups.get("text", []) if "varnel" not in rows[k]]
    if missing:
        print(f"\nnot timed for Varnel (not in the library, or its output differs): {', '.join(missing)}")
    if short:
        print("\nbelow the aim (2x the faster peer; for the 16-bit runtime as given) (median):\n  "
              + "\n  ".join(short))


if __name__ == "__main__":
    main(sys.argv[1:])

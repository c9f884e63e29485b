#!/usr/bin/env python3
"""Turns the benchmark's JSON output into the comparison table printed by bench/run."""

import json
import sys


def main(path):
    with open(path) as f:
        results = json.load(f)["benchmarks"]
    rows = {}
    order = []
    for r in results:
        direction, label, library = r["name"].split("/")
        key = (label, direction)
        if key not in rows:
            rows[key] = {}
            order.append(key)
        rows[key][library] = r["bytes_per_second"] / 1e6

    def cell(value):
        return f"{value:9.0f}" if value is not None else f"{'-':>9}"

    def ratio(a, b):
        return f"{a / b:6.2f}" if a is not None and b else f"{'-':>6}"

    header = (f"{'encoding':<22} {'dir':<6} {'Varnel':>9} {'iconv':>9} {'ICU':>9} "
              f"{'/iconv':>6} {'/ICU':>6} {'/best':>6}")
    print("MB/s of input (encode: 16-bit text, 2 bytes a unit)")
    print(header)
    print("-" * len(header))
    short = []
    missing = []
    for key in order:
        label, direction = key
        r = rows[key]
        v, i, u = r.get("varnel"), r.get("iconv"), r.get("icu")
        others = [x for x in (i, u) if x is not None]
        best = max(others) if others else None
        print(f"{label:<22} {direction:<6} {cell(v)} {cell(i)} {cell(u)} "
              f"{ratio(v, i)} {ratio(v, u)} {ratio(v, best)}")
        if v is None and direction == "decode":
            missing.append(label)
        if v is not None and best is not None and v < 2 * best:
            short.append(f"{label} {direction}")
    if missing:
        print(f"\nnot timed for Varnel (not in the library, or its output differs): "
              f"{', '.join(missing)}")
    if short:
        print(f"\nbelow 2x the faster of iconv and ICU: {', '.join(short)}")


if __name__ == "__main__":
    main(sys.argv[1])

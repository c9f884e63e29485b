#!/usr/bin/env python3
"""Times Python's html.unescape on an HTML file for the benchmark, in the benchmark's own
process tree (so on its CPU): prints the seconds one call takes, averaged over calls for at
least MIN_TIME seconds, or "differs" when the result is not the text of EXPECTED.

Usage: unescape_time.py HTML EXPECTED MIN_TIME
"""

import html
import sys
import time


def main(escaped_path, expected_path, min_time):
    with open(escaped_path, encoding="utf-8") as f:
        escaped = f.read()
    with open(expected_path, encoding="utf-8") as f:
        expected = f.read()
    if html.unescape(escaped) != expected:
        print("differs")
        return
    calls = 0
    start = time.perf_counter()
    while True:
        html.unescape(escaped)
        calls += 1
        elapsed = time.perf_counter() - start
        if elapsed >= min_time and calls >= 3:
            break
    print(f"{elapsed / calls:.9g}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]))

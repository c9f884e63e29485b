#!/usr/bin/env python3
"""Accuracy of detection on short samples: Varnel (through `varnel detect --json`) against
uchardet (libuchardet, through ctypes) on the same bytes.

For each language, the benchmark's text (bench/texts.py) is written in every candidate
encoding with Python's codecs, and samples of at most 16, 32, 64 and 256 bytes are cut from
it between characters, starting at lines spread evenly over the text. A sample whose text is
plain ASCII is left out: every candidate reads it alike. Each sample is one whole input for
both detectors; the table gives the share of samples each names correctly.

A uchardet answer counts as correct when it names the encoding or a superset that reads the
sample the same way (GB18030 for GB2312, UHC for EUC-KR, UTF-16 forms for UCS-2 with a
byte-order mark).

Usage: detect_accuracy.py [--varnel PATH] [--texts DIR] [--samples N]
  --varnel   the varnel tool (default build/tools/cli/varnel, built with -DVARNEL_TOOLS=ON)
  --texts    a directory written by bench/texts.py (default: written afresh to a temporary one)
  --samples  samples per encoding and size (default 200)
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import subprocess
import sys
import tempfile

SIZES = (16, 32, 64, 256)

# language of the tool, text, [(label, Python codec, Varnel's name, uchardet's names)]
LANGUAGES = [
    ("ja", "ja", [
        ("Shift_JIS", "shift_jis", "Shift-JIS", ("SHIFT_JIS",)),
        ("EUC-JP", "euc_jp", "EUC-J", ("EUC-JP",)),
        ("UTF-8", "utf-8", "UTF8", ("UTF-8",)),
        ("ISO-2022-JP", "iso2022_jp", "ISO-2022-JP", ("ISO-2022-JP",)),
        ("UCS-2 (BOM)", "utf-16", "UCS2", ("UTF-16", "UTF-16LE", "UTF-16BE")),
    ]),
    ("zh", "zh_CN", [
        ("HZ", "hz", "HZ", ("HZ-GB-2312",)),
        ("GB2312", "gb2312", "GB2312", ("GB2312", "GB18030")),
        ("UTF-8", "utf-8", "UTF8", ("UTF-8",)),
        ("UCS-2 (BOM)", "utf-16", "UCS2", ("UTF-16", "UTF-16LE", "UTF-16BE")),
    ]),
    ("zh", "zh_TW", [
        ("Big5", "big5", "Big5", ("BIG5",)),
    ]),
    ("ko", "ko", [
        ("ISO-2022-KR", "iso2022_kr", "ISO-2022-KR", ("ISO-2022-KR",)),
        ("EUC-KR", "euc_kr", "EUC-KR", ("EUC-KR", "UHC")),
    ]),
]


class Uchardet:
    def __init__(self):
        path = ctypes.util.find_library("uchardet")
        if path is None:
            sys.exit("libuchardet is not installed (apt-get install libuchardet-dev)")
        lib = ctypes.CDLL(path)
        lib.uchardet_new.restype = ctypes.c_void_p
        lib.uchardet_reset.argtypes = [ctypes.c_void_p]
        lib.uchardet_handle_data.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        lib.uchardet_data_end.argtypes = [ctypes.c_void_p]
        lib.uchardet_get_charset.argtypes = [ctypes.c_void_p]
        lib.uchardet_get_charset.restype = ctypes.c_char_p
        lib.uchardet_delete.argtypes = [ctypes.c_void_p]
        self.lib = lib
        self.handle = lib.uchardet_new()

    def detect(self, data):
        self.lib.uchardet_reset(self.handle)
        self.lib.uchardet_handle_data(self.handle, data, len(data))
        self.lib.uchardet_data_end(self.handle)
        return self.lib.uchardet_get_charset(self.handle).decode().upper()


def encodable(text, codec):
    """The text without the characters the codec cannot write."""
    out = []
    for ch in text:
        try:
            ch.encode(codec)
            out.append(ch)
        except UnicodeEncodeError:
            pass
    return "".join(out)


def cut(text, start, codec, size):
    """The longest run of characters from `start` whose encoding fits in `size` bytes."""
    lo, hi = 0, min(len(text) - start, size)
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if len(text[start:start + mid].encode(codec)) <= size:
            lo = mid
        else:
            hi = mid - 1
    return text[start:start + lo]


def samples(text, codec, size, count):
    text = encodable(text, codec)
    starts = [0] + [i + 1 for i, ch in enumerate(text) if ch == "\n"]
    step = max(1, len(starts) // (count * 3))
    out = []
    for start in starts[::step]:
        piece = cut(text, start, codec, size)
        if piece and not piece.isascii():
            out.append(piece.encode(codec))
        if len(out) == count:
            break
    return out


def varnel_detect(tool, language, blobs, work):
    paths = []
    for i, blob in enumerate(blobs):
        path = os.path.join(work, f"s{i}")
        with open(path, "wb") as f:
            f.write(blob)
        paths.append(path)
    out = subprocess.run([tool, "detect", "--lang", language, "--json", *paths],
                         check=True, capture_output=True, text=True).stdout
    return [entry["encoding"] for entry in json.loads(out)]


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--varnel", default=os.path.join(here, "..", "build", "tools", "cli",
                                                          "varnel"))
    parser.add_argument("--texts")
    parser.add_argument("--samples", type=int, default=200)
    args = parser.parse_args()
    if not os.access(args.varnel, os.X_OK):
        sys.exit(f"no varnel tool at {args.varnel} (build with -DVARNEL_TOOLS=ON, or --varnel)")
    uchardet = Uchardet()
    with tempfile.TemporaryDirectory() as work:
        texts = args.texts
        if texts is None:
            texts = os.path.join(work, "texts")
            subprocess.run([sys.executable, os.path.join(here, "texts.py"), texts], check=True,
                           stdout=subprocess.DEVNULL)
        print("Share of samples detected correctly (samples of at most N bytes cut between "
              "characters; n = samples per cell)")
        header = (f"{'lang':<6} {'encoding':<13} " +
                  " ".join(f"{f'{n} B Varnel':>12} {'uchardet':>9}" for n in SIZES) +
                  f" {'n':>5}")
        print(header)
        print("-" * len(header))
        for language, name, candidates in LANGUAGES:
            with open(os.path.join(texts, name + ".txt"), encoding="utf-8") as f:
                text = f.read()
            for label, codec, varnel_name, uchardet_names in candidates:
                cells, count = [], 0
                for size in SIZES:
                    blobs = samples(text, codec, size, args.samples)
                    count = len(blobs)
                    if not blobs:
                        cells.append(f"{'-':>12} {'-':>9}")
                        continue
                    ours = varnel_detect(args.varnel, language, blobs, work)
                    v = sum(o == varnel_name for o in ours) / len(blobs)
                    u = sum(uchardet.detect(b) in uchardet_names for b in blobs) / len(blobs)
                    cells.append(f"{v:>12.0%} {u:>9.0%}")
                print(f"{language:<6} {label:<13} " + " ".join(cells) + f" {count:>5}")


if __name__ == "__main__":
    main()

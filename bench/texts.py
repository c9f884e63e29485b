#!/usr/bin/env python3
"""Writes the benchmark's texts: for each language, the translated messages of the message
catalogs that Debian's packages install under /usr/share/locale, in the order of CATALOGS,
up to LIMIT bytes of UTF-8 (cut at a line end). English is the catalogs' own message ids.
For the languages of ESCAPED it also writes the text as HTML, the input of entity decoding.

Usage: bench/texts.py OUTDIR    (writes OUTDIR/<language>.txt and OUTDIR/<language>.html.txt,
                                 prints what each is made of)
"""

import gettext
import html
import html.entities
import os
import sys

LOCALE = "/usr/share/locale"
LIMIT = 512 * 1024

# Catalogs with running text first (messages, help, manual-like descriptions); the package
# that installs each is in bench/README.md and installed by bench/run.
CATALOGS = [
    "coreutils", "dpkg", "bash", "glib20", "gtk20-properties", "gtk20", "libc", "gnupg2", "tar",
    "wget", "gettext-tools", "apt", "libapt-pkg6.0", "shadow", "diffutils", "findutils", "grep",
    "sed", "shared-mime-info", "xkeyboard-config", "Linux-PAM", "gdk-pixbuf", "at-spi2-core",
    "xdg-user-dirs", "iso_3166-1", "iso_639-3",
]

LANGUAGES = [
    "ar", "bg", "cs", "de", "el", "eo", "es", "fr", "he", "is", "it", "ja", "ko", "lt", "pt",
    "ru", "th", "tr", "uk", "zh_CN", "zh_TW",
]

# Written again as HTML for the entity-decoding rows: Latin text with many accents and Greek,
# whose letters HTML writes as numeric references.
ESCAPED = ["fr", "de", "el"]

# Names Varnel spells its own way; these characters are written as numbers so that Varnel
# and html.unescape read the same text.
OWN_SPELLING = {0xB7, 0xBD, 0xBE}


def reference(ch):
    """How an HTML writer escapes one non-ASCII character: the HTML 4 name for U+00A0-U+00FF,
    a decimal reference for the rest of the 16-bit range. Control characters, noncharacters and
    characters above U+FFFF stay as they are, since html.unescape drops or replaces those."""
    cp = ord(ch)
    if cp < 0xA0 or cp > 0xFFFF or 0xFDD0 <= cp <= 0xFDEF or cp >= 0xFFFE:
        return ch
    if cp <= 0xFF and cp not in OWN_SPELLING:
        return "&" + html.entities.codepoint2name[cp] + ";"
    return f"&#{cp};"


def escape(text):
    """The text as HTML: markup characters escaped by html.escape, then every other character
    that is not ASCII as a reference."""
    return "".join(reference(ch) for ch in html.escape(text))


def messages(path, ids):
    with open(path, "rb") as f:
        catalog = gettext.GNUTranslations(f)._catalog
    for key, value in catalog.items():
        if key == "" or key == ("", 0):
            continue  # the catalog's header
        text = (key[0] if isinstance(key, tuple) else key) if ids else value
        if text:
            yield text


def build(language, ids):
    lines, size, used = [], 0, []
    for name in CATALOGS:
        path = os.path.join(LOCALE, language, "LC_MESSAGES", name + ".mo")
        if not os.path.exists(path):
            continue
        try:
            texts = list(messages(path, ids))
        except (UnicodeDecodeError, OSError, IndexError):
            continue
        used.append(name)
        for text in texts:
            line = text.rstrip("\n") + "\n"
            n = len(line.encode("utf-8"))
            if size + n > LIMIT:
                return "".join(lines), used
            lines.append(line)
            size += n
    return "".join(lines), used


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    # English: the message ids of the German catalogs, which are the programs' own text.
    plan = [("en", "de", True)] + [(lang, lang, False) for lang in LANGUAGES]
    for name, language, ids in plan:
        text, used = build(language, ids)
        if not text:
            print(f"{name}: no catalogs under {LOCALE}/{language}", file=sys.stderr)
            continue
        with open(os.path.join(outdir, name + ".txt"), "w", encoding="utf-8") as f:
            f.write(text)
        size = len(text.encode("utf-8"))
        print(f"{name}: {size} bytes from {', '.join(used)}")
        if name in ESCAPED:
            escaped = escape(text)
            assert html.unescape(escaped) == text, f"{name}: the escaped text does not read back"
            with open(os.path.join(outdir, name + ".html.txt"), "w", encoding="utf-8") as f:
                f.write(escaped)
            print(f"{name}.html: {len(escaped)} bytes, {escaped.count('&')} references")


if __name__ == "__main__":
    main(sys.argv[1])

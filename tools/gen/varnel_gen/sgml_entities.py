"""The entity names of the SGML entity transform.

Input: the names below, and Python 3's html.entities (the HTML 4 entity set) as the check.

The transform knows the four markup entities and the names of U+00A0-U+00FF. Each name must
name the same character in HTML 4, except SPELLINGS: Varnel reads those three characters under
its own spellings only, and HTML's names for them are not recognised.

Writes src/transforms/generated/sgml_entity_tables.cpp.
"""

import html.entities
import os

from . import emit

GENERATOR = "tools/gen/varnel_gen/sgml_entities.py"
NAME_COUNT = 100

MARKUP = [("quot", 0x22), ("amp", 0x26), ("lt", 0x3C), ("gt", 0x3E)]
# The names of U+00A0 to U+00FF, one after another.
LATIN1 = """nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg
plusmn sup2 sup3 acute micro para midot cedil sup1 ordm raquo frac14 fraq12 fraq34 iquest Agrave
Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH
Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig
agrave aacute acirc atilde auml aring aelig ccedil egrave eacute ecirc euml igrave iacute icirc
iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn
yuml""".split()
# Varnel's spelling: HTML's name for the same character.
SPELLINGS = {"midot": "middot", "fraq12": "frac12", "fraq34": "frac34"}


def names():
    out = list(MARKUP)
    out += [(name, 0xA0 + i) for i, name in enumerate(LATIN1)]
    return out


def check(table):
    emit.check(len(table) == NAME_COUNT, "%d names, not %d" % (len(table), NAME_COUNT))
    emit.check(len({n for n, _ in table}) == NAME_COUNT, "names are not distinct")
    emit.check(table[-1] == ("yuml", 0xFF), "the last name is yuml for U+00FF")
    html4 = html.entities.name2codepoint
    for name, code in table:
        emit.check(html4.get(SPELLINGS.get(name, name)) == code,
                   "%s is U+%04X in HTML 4" % (name, code))
        if name in SPELLINGS:
            emit.check(name not in html4, "%s must not be an HTML 4 name" % name)


def run(data_dir, out_root):
    del data_dir  # the names are the module's own; html.entities is the check
    table = names()
    check(table)
    text = [emit.header_line(GENERATOR, [("Python 3 html.entities", None)]).rstrip(),
            "// clang-format off",
            '#include "transforms/sgml_entity_tables.h"', "",
            "namespace varnel {", "namespace detail {", "",
            "// Sorted by name (byte order), for a binary search.",
            "const SGMLEntity kSGMLEntities[%d] = {" % len(table)]
    for name, code in sorted(table, key=lambda e: e[0].encode("ascii")):
        text.append('    {"%s", %d, 0x%04X},' % (name, len(name), code))
    text += ["};", "", "}  // namespace detail", "}  // namespace varnel", ""]
    out = os.path.join(out_root, "src", "transforms", "generated", "sgml_entity_tables.cpp")
    emit.write_if_changed(out, "\n".join(text))

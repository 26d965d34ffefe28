"""Checks a drawing the way a CAD user's reader sees it.

Loads Twall.dxf with ezdxf (cp932), audits it, and looks for any number
that is not finite in the DXF and in the command script. Returns a list of
problems; an empty list means the drawing is sound.
"""

import math
import re
import sys

import ezdxf

_NON_FINITE = re.compile(rb"(?i)\b(nan|inf|infinity)\b")


def _finite_values(entity):
    for value in entity.dxf.all_existing_dxf_attribs().values():
        if isinstance(value, (int, float)):
            yield float(value)
        elif hasattr(value, "__iter__") and not isinstance(value, (str, bytes)):
            for v in value:
                if isinstance(v, (int, float)):
                    yield float(v)


def check_drawing(dxf_path, script_path=None, require_layers=True):
    problems = []
    raw = open(dxf_path, "rb").read()
    if _NON_FINITE.search(raw):
        problems.append("non-finite number in the DXF text")
    if b"\n" in raw.replace(b"\r\n", b""):
        problems.append("a DXF line does not end with CR LF")
    if script_path is not None:
        script = open(script_path, "rb").read()
        if _NON_FINITE.search(script):
            problems.append("non-finite number in the script")
        if b"\n" in script.replace(b"\r\n", b""):
            problems.append("a script line does not end with CR LF")
    try:
        doc = ezdxf.readfile(dxf_path, encoding="cp932")
    except Exception as exc:  # any load error fails the drawing
        return problems + ["load error: %r" % (exc,)]
    auditor = doc.audit()
    for error in auditor.errors:
        problems.append("audit error: %s" % error.message)
    defined = {layer.dxf.name for layer in doc.layers}
    for entity in doc.modelspace():
        for value in _finite_values(entity):
            if not math.isfinite(value):
                problems.append("non-finite value in %s" % entity.dxftype())
                break
        if require_layers and entity.dxf.layer not in defined:
            problems.append("layer %r of a %s is not defined" % (entity.dxf.layer, entity.dxftype()))
    return problems


def main(argv):
    if len(argv) < 2:
        print("usage: dxf_check.py Twall.dxf [tempoT.scr]")
        return 2
    problems = check_drawing(argv[1], argv[2] if len(argv) > 2 else None)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

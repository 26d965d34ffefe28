#!/usr/bin/python3
"""Checks the two files of one twall run in a folder.

    check_dxf.py DIR [--status N] [--limit width|height|values|output]

Twall.dxf must load with ezdxf (cp932) and audit without errors, and no
number of it or of tempoT.scr may be nan or inf (tests/e2e/dxf_check.py);
every group code must be an integer, and every layer an entity is drawn
on must be listed in the file's own LAYER table (ezdxf adds "0" and
"Defpoints" to its list when it loads a file, so its list is not enough). With a
design refused by the width, height or value limits (status 1) the DXF file
stops right after the opening of the entity section and the script is
empty; with a run refused by the output bound both files are empty.

Also imported by random_walls.py: check_run() returns a list of problems.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "tests", "e2e"))
import cross_check  # noqa: E402
import dxf_check  # noqa: E402

WIDTH_MESSAGE = "幅の制限を超えています。\r\n".encode("cp932")
HEIGHT_MESSAGE = "高さの制限を超えています。\r\n".encode("cp932")
VALUES_MESSAGE = "入力値の制限を超えています。\r\n".encode("cp932")
OUTPUT_MESSAGE = "出力の制限を超えています。\r\n".encode("cp932")
MESSAGES = {"width": WIDTH_MESSAGE, "height": HEIGHT_MESSAGE, "values": VALUES_MESSAGE,
            "output": OUTPUT_MESSAGE}


def dxf_tags(data):
    """The (group code, value) pairs of a DXF file, values as bytes."""
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)], len(lines)


NONFINITE = {b"nan", b"inf"}


def nonfinite_word(text):
    for word in text.replace(b",", b" ").split():
        if word.lstrip(b"+-").lower() in NONFINITE:
            return word
    return None


def check_tags(data, complete=True):
    """Problems found in the raw DXF text: group codes, reals, layers. Only
    a complete file has an even number of lines."""
    problems = []
    tags, line_count = dxf_tags(data)
    if complete and line_count % 2:
        problems.append("DXF has an odd number of lines (%d)" % line_count)
    defined = set()
    used = set()
    in_layer_table = False
    in_entities = False
    previous = None
    for index, (code_text, value) in enumerate(tags):
        line = 2 * index + 1
        try:
            code = int(code_text.strip())
        except ValueError:
            problems.append("line %d: group code %r is not an integer" % (line, code_text[:40]))
            break
        if 10 <= code <= 59:
            try:
                v = float(value)
            except ValueError:
                problems.append("line %d: real %r is not a number" % (line + 1, value[:40]))
                continue
            if not math.isfinite(v):
                problems.append("line %d: real %r is not finite" % (line + 1, value))
        elif code == 1 and nonfinite_word(value):
            problems.append("line %d: text %r holds a non-finite number" % (line + 1, value[:60]))
        if code == 2 and previous == (0, b"TABLE"):
            in_layer_table = value == b"LAYER"
        if code == 0 and value == b"ENDTAB":
            in_layer_table = False
        if code == 2 and previous == (0, b"SECTION"):
            in_entities = value == b"ENTITIES"
        if in_layer_table and code == 2 and previous == (0, b"LAYER"):
            defined.add(value)
        if in_entities and code == 8:
            used.add(value)
        previous = (code, value)
    for name in sorted(used - defined):
        problems.append("layer %r is drawn on but not defined in the LAYER table"
                        % name.decode("cp932", "replace"))
    return problems


def check_run(folder, status, stdout, limit):
    """Everything a finished run must satisfy. limit is None, "width",
    "height", "values" or "output" as the design demands; status and stdout
    are what the run gave."""
    problems = []
    dxf_path = os.path.join(folder, "Twall.dxf")
    with open(dxf_path, "rb") as f:
        dxf = f.read()
    with open(os.path.join(folder, "tempoT.scr"), "rb") as f:
        script = f.read()
    expected = 1 if limit else 0
    if status != expected:
        problems.append("exit status %s, expected %d" % (status, expected))
    if limit:
        if stdout != MESSAGES[limit]:
            problems.append("console %r, expected the %s message" % (stdout[:80], limit))
        if limit == "output":
            # Nothing of a sheet that would not fit stays behind.
            if dxf or script:
                problems.append("an output refusal left %d DXF and %d script bytes"
                                % (len(dxf), len(script)))
            return problems
        if not dxf.endswith(b"ENTITIES\r\n0\r\n"):
            problems.append("a refused design's DXF does not stop after the ENTITIES opening")
        if script:
            problems.append("a refused design wrote %d script bytes" % len(script))
        return problems + check_tags(dxf, complete=False)
    if stdout:
        problems.append("a complete run printed %r" % stdout[:80])
    if not dxf.endswith(b"ENDSEC\r\n0\r\nEOF\r\n"):
        problems.append("the DXF does not end with ENDSEC and EOF")
    problems += check_tags(dxf)
    # Loading, auditing, non-finite values and line ends: the end-to-end
    # tests' reader check.
    problems += dxf_check.check_drawing(dxf_path, os.path.join(folder, "tempoT.scr"))
    # Every script command has its DXF entities, in the same order.
    problems += cross_check.cross_check(dxf, script)
    return problems


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("folder")
    p.add_argument("--status", type=int, default=0, help="the exit status the run gave")
    p.add_argument("--limit", choices=sorted(MESSAGES), help="the limit the run exceeds")
    p.add_argument("--stdout", default="", help="file holding what the run printed")
    args = p.parse_args(argv)
    stdout = b""
    if args.stdout:
        with open(args.stdout, "rb") as f:
            stdout = f.read()
    problems = check_run(args.folder, args.status, stdout, args.limit)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

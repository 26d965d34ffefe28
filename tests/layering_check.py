#!/usr/bin/env python3
"""Fails when an include climbs up the layers of the program.

Bottom to top: output/, design/, the three pictures side by side (section/,
arrangement/, details/) with the paper sink beside them (paper/), the model of
the wall (model/) with the whole sheet's drawing pass beside it (sheet/), the
checker (checker/), driver/. A file may include its own folder and the folders
below it; no picture includes another picture.

    layering_check.py SOURCE_DIR
"""
import os
import re
import sys

RANK = {"output": 0, "design": 1, "section": 2, "arrangement": 2, "details": 2, "paper": 2, "model": 3,
        "sheet": 3, "checker": 4, "driver": 5}
# Folders around the program, which it never includes.
OUTSIDE = ("tests", "tools", "web", "examples", "docs")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def violations(root):
    for folder, rank in RANK.items():
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    here = os.path.relpath(path, root)
                    other = target.split("/", 1)[0]
                    if ".." in target.split("/") or other in OUTSIDE:
                        yield f"{here} includes {target}, outside the program"
                    elif other not in RANK:
                        yield f"{here}: \"{target}\" names no folder of the program"
                    elif other != folder and RANK[other] >= rank:
                        yield f"{here} includes {target}"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bad = list(violations(root))
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("layer order holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())

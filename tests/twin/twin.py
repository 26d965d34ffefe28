#!/usr/bin/python3
"""Second, independent writer of the retaining-wall drawing: the driver.

  twin.py run DIR [--scale S]     writes Twall.dxf and tempoT.scr into DIR from its
                                  tempoT.dat and GasouT.dat
  twin.py compare --twall PATH DIR... [--seeds A:B [--wild]] [--tall A:B] [--corners]
                  [--scale S] [--road]
                                  runs the built program and this writer on the same
                                  inputs and reports the first difference of each file

S is 1:50, 1:100 or fit. Without --scale the program runs bare (no arguments),
which draws at 1:50; with it the program runs as `twall draw DIR --scale S`.
--tall draws random walls up to the limits of 1:100 and --corners the corners
of that range (and the walls just past them). --road draws all the walls once
more in one run of the program over their folders, where fit decides for each
wall on its own.
"""

import argparse
import importlib
import os
import shutil
import subprocess
import sys
import tempfile
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import twin_output as out  # noqa: E402

DRAWINGS = [
    ("twin_section", "drawCrossSection"),
    ("twin_arrangement", "drawRebarArrangement"),
    ("twin_details", "drawBarDetailsAndTables"),
]


# Neither output file may grow past 64 MiB.
OUTPUT_LIMIT = 64 << 20


def _design_values(design):
    """Every number of the design file, as read."""
    for names in out.HEADER_LINES:
        for name in names:
            yield getattr(design, name)
    for g in design.groups():
        yield g.zoneCount
        for k in range(1, 6):
            yield g.diameter[k]
            yield g.pitch[k]
            yield g.count[k]
    for name in ("s1Diameter", "s2Diameter", "s1Count", "lastSpare"):
        yield getattr(design, name)


def _console(text):
    return text.encode("cp932").replace(b"\n", b"\r\n")


def _drawing(module, function):
    """The drawing routine, or None while its module does not exist yet."""
    try:
        mod = importlib.import_module(module)
    except ModuleNotFoundError as e:
        if e.name == module:
            return None
        raise
    return getattr(mod, function, None)


def run(design_bytes, layer_bytes, missing_modules=None, scale="1:50"):
    """One run over the two input files' bytes (None for a missing file) at
    a scale. Returns (status, console bytes, DXF bytes, script bytes)."""
    if design_bytes is None:
        return 3, _console("can't create %s\n" % "tempoT.dat"), b"", b""
    if layer_bytes is None:
        return 4, _console("can't create %s\n" % "GasouT.dat"), b"", b""
    table = out.readLayerTable(layer_bytes)
    sheet = out.Sheet(table)
    sheet._lines("0", "SECTION")
    sheet.writeLinetypeTable()
    sheet.writeLayerTable()
    sheet.writeStyleTable()
    sheet._lines("0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0")
    design = out.readDesign(design_bytes)
    sheet.paper = out.paperFor(scale, design)
    widest, highest = out.SIZE_LIMITS[sheet.paper]
    if design.toeLength + design.stemThickness + design.heelLength > widest:
        return 1, _console("幅の制限を超えています。\n"), bytes(sheet.dxf), bytes(sheet.scr)
    if design.footingThickness + design.stemHeight > highest:
        return 1, _console("高さの制限を超えています。\n"), bytes(sheet.dxf), bytes(sheet.scr)
    if any(not -1000000 <= v <= 1000000 for v in _design_values(design)):
        return 1, _console("入力値の制限を超えています。\n"), bytes(sheet.dxf), bytes(sheet.scr)
    bars = out.newBarList()
    for module, function in DRAWINGS:
        f = _drawing(module, function)
        if f is None:
            if missing_modules is not None:
                missing_modules.append(module)
            continue
        f(sheet, design, bars)
    sheet._lines("ENDSEC", "0", "EOF")
    if len(sheet.dxf) > OUTPUT_LIMIT or len(sheet.scr) > OUTPUT_LIMIT:
        return 1, _console("出力の制限を超えています。\n"), b"", b""
    return 0, b"", bytes(sheet.dxf), bytes(sheet.scr)


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def run_dir(folder, scale="1:50"):
    status, console, dxf, scr = run(_read(os.path.join(folder, "tempoT.dat")),
                                    _read(os.path.join(folder, "GasouT.dat")), scale=scale)
    with open(os.path.join(folder, "Twall.dxf"), "wb") as f:
        f.write(dxf)
    with open(os.path.join(folder, "tempoT.scr"), "wb") as f:
        f.write(scr)
    sys.stdout.buffer.write(console)
    return status


def run_program(twall, design_bytes, layer_bytes, scale=None):
    """The program over the two files: bare, or `draw --scale` when a scale
    is given."""
    with tempfile.TemporaryDirectory(prefix="twin-") as tmp:
        if design_bytes is not None:
            with open(os.path.join(tmp, "tempoT.dat"), "wb") as f:
                f.write(design_bytes)
        if layer_bytes is not None:
            with open(os.path.join(tmp, "GasouT.dat"), "wb") as f:
                f.write(layer_bytes)
        argv = [os.path.abspath(twall)]
        if scale is not None:
            argv += ["draw", tmp, "--scale", scale]
        p = subprocess.run(argv, cwd=tmp, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=600)
        dxf = _read(os.path.join(tmp, "Twall.dxf")) or b""
        scr = _read(os.path.join(tmp, "tempoT.scr")) or b""
        return p.returncode, p.stdout, dxf, scr


def _first_difference(a, b, context=3):
    la = a.split(b"\n")
    lb = b.split(b"\n")
    n = min(len(la), len(lb))
    i = 0
    while i < n and la[i] == lb[i]:
        i += 1
    lo = max(0, i - context)
    show = []
    show.append("    first difference at line %d (program has %d lines, twin %d)"
                % (i + 1, len(la), len(lb)))
    for name, lines in (("program", la), ("twin", lb)):
        show.append("    --- %s:" % name)
        for k in range(lo, min(len(lines), i + context + 1)):
            mark = ">" if k == i else " "
            show.append("    %s%6d: %r" % (mark, k + 1, lines[k]))
    return "\n".join(show)


QUIET = [False]


def run_road(twall, designs, scale):
    """The program over all the designs' folders in one run (`draw DIR... --scale S`):
    for each, its files as the run left them. The status and the console of a
    folder are those a run of that folder alone gives (checked by the single runs),
    so they are taken from the twin here."""
    with tempfile.TemporaryDirectory(prefix="twin-road-") as tmp:
        folders = []
        for i, (_label, design, layers) in enumerate(designs):
            d = os.path.join(tmp, "wall%03d" % i)
            os.mkdir(d)
            for name, data in (("tempoT.dat", design), ("GasouT.dat", layers)):
                if data is not None:
                    with open(os.path.join(d, name), "wb") as f:
                        f.write(data)
            folders.append(d)
        argv = [os.path.abspath(twall), "draw"] + folders
        if scale is not None:
            argv += ["--scale", scale]
        subprocess.run(argv, cwd=tmp, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=600)
        result = []
        for (_label, design, layers), d in zip(designs, folders):
            status, console, _dxf, _scr = run(design, layers, None, scale or "1:50")
            result.append((status, console, _read(os.path.join(d, "Twall.dxf")) or b"",
                           _read(os.path.join(d, "tempoT.scr")) or b""))
        return result


def compare_one(twall, label, design_bytes, layer_bytes, scale=None, prog=None):
    """Compares one design; prints the result and returns True when all is identical.
    `prog` is the program's (status, console, DXF, script) when it has been run."""
    if prog is None:
        prog = run_program(twall, design_bytes, layer_bytes, scale)
    missing = []
    try:
        twin = run(design_bytes, layer_bytes, missing, scale or "1:50")
    except Exception:
        print("%s: twin failed\n%s" % (label, traceback.format_exc()))
        return False
    ok = True
    lines = []
    if prog[0] != twin[0]:
        ok = False
        lines.append("  status: program %d, twin %d" % (prog[0], twin[0]))
    if prog[1] != twin[1]:
        ok = False
        lines.append("  console: program %r, twin %r" % (prog[1], twin[1]))
    for idx, name in ((2, "Twall.dxf"), (3, "tempoT.scr")):
        a, b = prog[idx], twin[idx]
        if missing and idx == 2:
            # only the part up to the entity section can be compared
            cut = a.find(b"ENTITIES\r\n0\r\n")
            cutb = b.find(b"ENTITIES\r\n0\r\n")
            if cut >= 0 and cutb >= 0:
                a = a[:cut]
                b = b[:cutb]
        elif missing and idx == 3:
            continue
        if a == b:
            lines.append("  %s: identical (%d bytes)" % (name, len(a)))
        else:
            ok = False
            lines.append("  %s: DIFFERENT" % name)
            lines.append(_first_difference(a, b))
    head = "%s: %s" % (label, "identical" if ok else "DIFFERENT")
    if missing:
        head += " (twin has no %s yet: DXF compared up to the entities, script not compared)" \
                % ", ".join(missing)
    if ok and QUIET[0]:
        return ok
    print(head)
    for l in lines:
        print(l)
    sys.stdout.flush()
    return ok


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    scales = ("1:50", "1:100", "fit")
    r = sub.add_parser("run")
    r.add_argument("dir")
    r.add_argument("--scale", choices=scales, default="1:50")
    c = sub.add_parser("compare")
    c.add_argument("--twall", required=True)
    c.add_argument("--scale", choices=scales,
                   help="run the program as `draw --scale S` (default: the bare run)")
    c.add_argument("--seeds", help="A:B, random walls with seeds A to B-1")
    c.add_argument("--wild", action="store_true", help="random walls drawn with --wild")
    c.add_argument("--tall", help="A:B, random walls up to the limits of 1:100")
    c.add_argument("--corners", action="store_true",
                   help="the corners of the range of 1:100 and the walls just past them")
    c.add_argument("--road", action="store_true",
                   help="also draw all the walls in one run of the program over their folders")
    c.add_argument("--quiet", action="store_true", help="print only walls that differ")
    c.add_argument("dirs", nargs="*")
    args = ap.parse_args(argv)
    if args.cmd == "run":
        return run_dir(args.dir, args.scale)
    QUIET[0] = args.quiet
    designs = []  # (label, design bytes, layer bytes)
    for d in args.dirs:
        designs.append((d, _read(os.path.join(d, "tempoT.dat")),
                        _read(os.path.join(d, "GasouT.dat"))))
    import twin_walls
    walls = []
    if args.corners:
        walls += twin_walls.corner_walls()
    if args.tall:
        a, b = (int(v) for v in args.tall.split(":"))
        walls += [("tall seed %d" % seed, twin_walls.tall_wall(seed)) for seed in range(a, b)]
    for label, wall in walls:
        designs.append(("%s (%s)" % (label, wall.describe()), wall.text().encode("ascii"),
                        twin_walls.layer_bytes(wall)))
    if args.seeds:
        a, b = (int(v) for v in args.seeds.split(":"))
        gen = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "random_wall.py")
        for seed in range(a, b):
            with tempfile.TemporaryDirectory(prefix="twin-seed-") as tmp:
                cmd = [sys.executable, gen, "--seed", str(seed), "--out", tmp]
                if args.wild:
                    cmd.append("--wild")
                subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
                designs.append(("seed %d%s" % (seed, " (wild)" if args.wild else ""),
                                _read(os.path.join(tmp, "tempoT.dat")),
                                _read(os.path.join(tmp, "GasouT.dat"))))
    total = 0
    bad = 0
    for label, design, layers in designs:
        total += 1
        if not compare_one(args.twall, label, design, layers, args.scale):
            bad += 1
    if args.road:
        road = run_road(args.twall, designs, args.scale)
        for (label, design, layers), prog in zip(designs, road):
            total += 1
            if not compare_one(args.twall, "%s, on the road" % label, design, layers,
                               args.scale, prog):
                bad += 1
    print("%d of %d designs differ" % (bad, total))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
